/*
 * Checks Display services that go through the installed port: resource streams confined to the
 * port's resource directory, soft references, geometry and platform names, properties, and opening
 * URLs. installPort returns the port it puts on the Display, and the tests set its fields
 * directly. The geometry test shows that later Display calls see those changes without
 * reinstalling the port.
 */
#include "kit/platform/Display.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "kit/platform/TestPort.h"
#include "tests/support/InstallPort.h"
#include "tests/support/TestSupport.h"

using kit::Display;

namespace {

using testsupport::installPort;

// Reads the whole stream into a string; the braced {} is the end-of-stream iterator.
std::string slurp(std::istream& in) { return {std::istreambuf_iterator<char>(in), {}}; }

}  // namespace

// Only names that lead to a file inside the bundle may open. Parent steps fail, even ones that
// start inside a subdirectory. So do doubled or backslash separators, the empty name, the root, a
// directory and a missing file.
TEST(Display, ResourceStreamsStayInsideTheBundle) {
    testsupport::TempDir root;
    auto bundle = root.path() / "bundle";
    std::filesystem::create_directories(bundle / "sub");
    std::ofstream(bundle / "theme.res") << "inside";
    std::ofstream(bundle / "sub" / "a.png") << "nested";
    std::ofstream(root.path() / "secret") << "outside";
    auto port = installPort();
    port->resourceDirectory = bundle.string();
    auto& display = Display::getInstance();

    auto in = display.getResourceAsStream(nullptr, "/theme.res");
    ASSERT_TRUE(in);
    EXPECT_EQ(slurp(*in), "inside");
    auto nested = display.getResourceAsStream(nullptr, "/sub/a.png");
    ASSERT_TRUE(nested);
    EXPECT_EQ(slurp(*nested), "nested");

    for (const char* name : {"/../secret", "../secret", "/sub/../../secret", "//etc/passwd", "", "/",
                             "/missing.res", "/sub", "\\..\\secret"}) {
        EXPECT_FALSE(display.getResourceAsStream(nullptr, name)) << name;
    }
    // The 12-character name holds a null byte after "/theme.res". It must not be cut short to the
    // real file's name.
    EXPECT_FALSE(display.getResourceAsStream(nullptr, std::string("/theme.res\0x", 12)));
}

// Once the last strong reference is gone, the soft reference alone keeps the int alive.
// dropSoftReferences releases it, so the weak_ptr expires and extractHardRef returns empty, as it
// also does for a null reference.
TEST(Display, SoftReferencesHoldUntilDropped) {
    installPort();
    auto& display = Display::getInstance();
    auto object = std::make_shared<int>(42);
    std::weak_ptr<int> watch = object;
    auto ref = display.createSoftWeakRef(object);
    object.reset();
    ASSERT_TRUE(display.extractHardRef(ref));
    EXPECT_EQ(*std::static_pointer_cast<int>(display.extractHardRef(ref)), 42);

    display.dropSoftReferences();
    EXPECT_FALSE(display.extractHardRef(ref));
    EXPECT_TRUE(watch.expired());
    EXPECT_FALSE(display.extractHardRef(nullptr));
}

// At 10 pixels per millimetre, 9 millimetres is 90 pixels. Portrait follows the port's current
// size, so swapping width and height flips it.
TEST(Display, GeometryComesFromThePort) {
    auto port = installPort();
    port->width = 400;
    port->height = 720;
    port->pixelsPerMillimetre = 10.0;
    auto& display = Display::getInstance();
    EXPECT_TRUE(display.isPortrait());
    EXPECT_EQ(display.convertToPixels(9, true), 90);
    port->width = 720;
    port->height = 400;
    EXPECT_FALSE(display.isPortrait());
    EXPECT_EQ(display.getPlatformName(), "linux");
    EXPECT_EQ(display.getPlatformOverrides(), (std::vector<std::string>{"desktop", "linux"}));
}

// An unset property returns the given default. execute hands the URL to the port, which records
// it.
TEST(Display, PropertiesAndBrowser) {
    auto port = installPort();
    auto& display = Display::getInstance();
    EXPECT_EQ(display.getProperty("AppName", "none"), "none");
    display.setProperty("AppName", "Bandora Free");
    EXPECT_EQ(display.getProperty("AppName", "none"), "Bandora Free");
    display.execute("http://shop.example/");
    EXPECT_EQ(port->openedUrls(), std::vector<std::string>{"http://shop.example/"});
}
