/*
 * Exercises kit::Resources as a container, using files built with ResourceWriter. It covers the
 * header's version and metadata, the stored type of each entry kind, localisation maps, ids
 * repeated across entries, trailing bytes, streams that cannot seek, and the per-file memory cap
 * set through the environment. Each test first installs a test port in SetUp, and reads bytes
 * either through a string stream or through the non-seeking Pipe.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Image.h"
#include "tests/resources/ResourceTestSupport.h"
#include "tools/ResourceWriter.h"

using kit::Resources;
using restest::readResources;
using restool::EncodedImageRecord;
using restool::ResourceWriter;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

namespace {

class ResourcesContainer : public testing::Test {
protected:
    void SetUp() override { port = restest::installTestPort(); }
    std::shared_ptr<kit::TestPort> port;
};

// Returns null both when the id is absent and when the entry holds another alternative. Using
// get_if means a kind mismatch yields null instead of throwing.
template <class T>
std::shared_ptr<T> entry(const Resources& r, const std::string& id) {
    const Resources::Entry* e = r.getResource(id);
    if (!e) return nullptr;
    const auto* p = std::get_if<std::shared_ptr<T>>(e);
    return p ? *p : nullptr;
}

// An unsized encoded image. It is usable only in unversioned files or under headers the writer
// accepts unsized images for, such as 1.3 below.
restool::ImageRecord encoded(restool::Bytes data) {
    return EncodedImageRecord{std::move(data), 0xF1, {}};
}

// A stream over a file's bytes that cannot seek, as a pipe is.
struct Pipe : std::streambuf {
    explicit Pipe(std::string s) : data(std::move(s)) {
        setg(data.data(), data.data(), data.data() + data.size());
    }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(-1);
    }
    std::string data;
};

}  // namespace

TEST_F(ResourcesContainer, EmptyFileHasNoEntriesAndVersionZero) {
    auto r = readResources(ResourceWriter().bytes());
    EXPECT_THAT(r->getResourceNames(), IsEmpty());
    EXPECT_THAT(r->getThemeResourceNames(), IsEmpty());
    EXPECT_EQ(r->getMajorVersion(), 0);
    EXPECT_EQ(r->getMinorVersion(), 0);
    EXPECT_EQ(r->getImage("anything"), nullptr);
}

TEST_F(ResourcesContainer, HeaderSetsVersionAndMetadata) {
    auto r = readResources(ResourceWriter().header(1, 7, {"made by", "tests"}).bytes());
    EXPECT_EQ(r->getMajorVersion(), 1);
    EXPECT_EQ(r->getMinorVersion(), 7);
    EXPECT_THAT(r->getMetaData(), ElementsAre("made by", "tests"));
    EXPECT_THAT(r->getResourceNames(), IsEmpty());

    auto none = readResources(ResourceWriter().header(1, 2, {}).bytes());
    EXPECT_THAT(none->getMetaData(), IsEmpty());
}

TEST_F(ResourcesContainer, HeaderGovernsOnlyTheEntriesAfterIt) {
    // The first image has the unversioned layout (no kind byte), the second the versioned one; a header
    // saying 0.0 keeps the file unversioned.
    ResourceWriter w;
    w.image("before", encoded({1, 2, 3}));
    // Although this header is written, version 0.0 leaves the next image in the unversioned
    // layout.
    w.header(0, 0);
    w.image("still before", encoded({4}));
    w.header(1, 3);
    w.image("after", encoded({5, 6}));
    auto r = readResources(w.bytes());
    auto data = [&](const char* id) {
        // Each image returns exactly the bytes it was written with, whichever layout stored it.
        return std::dynamic_pointer_cast<kit::EncodedImage>(r->getImage(id))->getImageData();
    };
    EXPECT_EQ(data("before"), (restool::Bytes{1, 2, 3}));
    EXPECT_EQ(data("still before"), (restool::Bytes{4}));
    EXPECT_EQ(data("after"), (restool::Bytes{5, 6}));
}

TEST_F(ResourcesContainer, StoresEachEntryKindUnderItsStoredType) {
    restool::VersionedFontRecord font;
    font.fallback = 0x29;
    ResourceWriter w;
    w.image("legacy", encoded({9}), ResourceWriter::ENTRY_LEGACY_IMAGE);
    w.indexedImage("packed", restool::IndexedImageRecord{{0x11223344}, 1, 1, {0}});
    w.theme("old", restool::ThemeRecord{}, ResourceWriter::ENTRY_LEGACY_THEME);
    // The entries written before this header use the unversioned layouts. The entries after it use
    // the 1.4 ones.
    w.header(1, 4);
    w.image("named", EncodedImageRecord{{7}, 0xF1, EncodedImageRecord::Size{1, 1, true}});
    w.font("f", font);
    w.font("g", font, ResourceWriter::ENTRY_LEGACY_FONT);
    w.data("d", {1, 2});
    w.data("u", {3}, ResourceWriter::ENTRY_UI_DATA);
    w.l10n("l", restool::L10NRecord{{"k"}, {{"en", {"v"}}}});
    w.theme("t", restool::ThemeRecord{});
    auto r = readResources(w.bytes());

    // Masks the type to its low byte, so each check compares the stored byte itself. Legacy,
    // indexed and sized images all land on 0xFD, and both font kinds land on 0xFC.
    auto type = [&](const char* id) { return static_cast<int>(*r->getResourceType(id)) & 0xFF; };
    EXPECT_EQ(type("legacy"), 0xFD);
    EXPECT_EQ(type("packed"), 0xFD);
    EXPECT_EQ(type("named"), 0xFD);
    EXPECT_EQ(type("f"), 0xFC);
    EXPECT_EQ(type("g"), 0xFC);
    EXPECT_EQ(type("d"), 0xFA);
    EXPECT_EQ(type("u"), 0xEE);
    EXPECT_EQ(type("l"), 0xF9);
    EXPECT_EQ(type("old"), 0xF2);
    EXPECT_EQ(type("t"), 0xF2);
    EXPECT_FALSE(r->getResourceType("missing").has_value());

    // Only image entries take their id as the image's name.
    EXPECT_EQ(r->getImage("named")->getImageName(), "named");
    EXPECT_EQ(r->getImage("legacy")->getImageName(), "");
    EXPECT_EQ(r->getImage("packed")->getImageName(), "");

    EXPECT_THAT(r->getThemeResourceNames(), UnorderedElementsAre("old", "t"));
    EXPECT_TRUE(r->isTheme("old"));
    EXPECT_FALSE(r->isTheme("d"));
    EXPECT_FALSE(r->isTheme("missing"));
    EXPECT_EQ(*entry<Resources::Data>(*r, "d"), (restool::Bytes{1, 2}));
    EXPECT_EQ(*entry<Resources::Data>(*r, "u"), (restool::Bytes{3}));
    // The fallback byte 0x29 yields the monospace face.
    EXPECT_EQ(entry<kit::Font>(*r, "f")->getFace(), kit::Font::FACE_MONOSPACE);
    // getImage answers images only.
    EXPECT_EQ(r->getImage("d"), nullptr);
}

TEST_F(ResourcesContainer, LocalisationEntries) {
    ResourceWriter w;
    w.l10n("keysOnly", restool::L10NRecord{{"a", "b"}, {}});
    // One language with no keys gives a language mapped to an empty table. Keys with no languages
    // give an empty map.
    w.l10n("languageOnly", restool::L10NRecord{{}, {{"en", {}}}});
    w.l10n("repeats",
           restool::L10NRecord{{"k", "j", "k"},
                               {{"en", {"1", "2", "3"}}, {"de", {"x", "y", "z"}}, {"en", {"4", "5", "6"}}}});
    auto r = readResources(w.bytes());

    EXPECT_TRUE(entry<Resources::L10N>(*r, "keysOnly")->empty());
    auto one = entry<Resources::L10N>(*r, "languageOnly");
    ASSERT_EQ(one->size(), 1u);
    EXPECT_TRUE(one->at("en").empty());
    auto repeats = entry<Resources::L10N>(*r, "repeats");
    ASSERT_EQ(repeats->size(), 2u);
    // A repeated language replaces the earlier one; a repeated key keeps the value read last.
    EXPECT_EQ(repeats->at("en"), (std::unordered_map<std::string, std::string>{{"k", "6"}, {"j", "5"}}));
    EXPECT_EQ(repeats->at("de").at("k"), "z");
}

TEST_F(ResourcesContainer, LaterEntryOfTheSameIdReplacesTheEarlier) {
    ResourceWriter w;
    // Ids are reused across kinds in both orders. The later entry wins whatever its kind.
    w.image("x", encoded({1}));
    w.data("x", {2});
    w.data("y", {3});
    w.image("y", encoded({4}));
    auto r = readResources(w.bytes());
    EXPECT_EQ(r->getImage("x"), nullptr);
    EXPECT_EQ(*r->getResourceType("x"), Resources::ENTRY_DATA);
    EXPECT_NE(r->getImage("y"), nullptr);
    EXPECT_EQ(*r->getResourceType("y"), Resources::ENTRY_IMAGE);
}

TEST_F(ResourcesContainer, DataBehindTheLastEntryIsIgnored) {
    restool::Bytes file = ResourceWriter().data("d", {1}).bytes();
    // The count at the file's start bounds the reading, so these four trailing bytes are never
    // parsed.
    file.insert(file.end(), {0xDE, 0xAD, 0xBE, 0xEF});
    auto r = readResources(file);
    EXPECT_EQ(r->getResourceNames(), std::vector<std::string>{"d"});
}

TEST_F(ResourcesContainer, ReadsFromStreamsThatCannotSeek) {
    // A stream that cannot tell its size still reads a whole file, large blocks included.
    restool::Bytes big(3 * 1024 * 1024 + 17, 0x5A);
    restool::Bytes file = ResourceWriter().data("big", big).image("i", encoded({1, 2})).bytes();
    Pipe pipe(restest::asString(file));
    std::istream in(&pipe);
    Resources r(in, -1);
    EXPECT_EQ(*entry<Resources::Data>(r, "big"), big);
    EXPECT_NE(r.getImage("i"), nullptr);
}

TEST_F(ResourcesContainer, MemoryCapCountsEverythingReadFromOneFile) {
    // Caps the memory one file may take at 100000 bytes. A single 60000-byte block fits under it,
    // but two do not.
    setenv("BANDORA_RESOURCE_MAX_BYTES", "100000", 1);
    const restool::Bytes block(60000, 0x5A);
    auto pipe = [](const restool::Bytes& file) -> std::shared_ptr<Resources> {
        Pipe buffer(restest::asString(file));
        std::istream in(&buffer);
        return std::make_shared<Resources>(in, -1);
    };
    // Small files whose entries each fit, but which together ask for more than the cap.
    restool::L10NRecord grid;
    // A 100 x 100 grid of empty texts. Each language fits, but the whole grid tips past the cap.
    for (int i = 0; i < 100; ++i) grid.keys.push_back("k" + std::to_string(i));
    for (int i = 0; i < 100; ++i)
        grid.languages.push_back({"l" + std::to_string(i), std::vector<std::string>(100)});
    restool::ThemeRecord manyKeys;
    for (int i = 0; i < 2000; ++i) manyKeys.color("k" + std::to_string(i) + ".fgColor", i);
    struct Case {
        const char* what;
        std::function<std::shared_ptr<Resources>()> read;
        const char* failingPart;
    };
    // Each case reports which part pushed the total over the cap, and the expected message names
    // that part.
    const Case cases[] = {
        {"two data entries",
         [&] { return readResources(ResourceWriter().data("a", block).data("b", block).bytes()); },
         "data length"},
        {"an image after a data entry",
         [&] { return readResources(ResourceWriter().data("a", block).image("i", encoded(block)).bytes()); },
         "image length"},
        {"two data entries from a pipe",
         [&] { return pipe(ResourceWriter().data("a", block).data("b", block).bytes()); }, "data length"},
        {"localisation grid of empty texts",
         [&] { return readResources(ResourceWriter().l10n("l", grid).bytes()); }, "localisation language"},
        {"theme of many keys",
         [&] { return readResources(ResourceWriter().header(1, 5).theme("t", manyKeys).bytes()); },
         ""},  // its key texts or its properties, whichever tips the total
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_THAT(c.read, testing::ThrowsMessage<kit::IOException>(testing::AllOf(
                                testing::StartsWith(std::string("Resource file too large: ") + c.failingPart),
                                testing::EndsWith("past the 100000 bytes of memory one file may take "
                                                  "(BANDORA_RESOURCE_MAX_BYTES)"))));
    }
    // A file with one block stays under the cap and reads in full.
    EXPECT_EQ(entry<Resources::Data>(*readResources(ResourceWriter().data("a", block).bytes()), "a")->size(),
              block.size());

    // A malformed setting is reported and the default cap, far above these files, holds.
    setenv("BANDORA_RESOURCE_MAX_BYTES", "lots", 1);
    testing::internal::CaptureStderr();
    auto r = readResources(ResourceWriter().data("a", block).data("b", block).l10n("l", grid).bytes());
    EXPECT_THAT(testing::internal::GetCapturedStderr(),
                testing::HasSubstr("BANDORA_RESOURCE_MAX_BYTES=\"lots\" is not a number of bytes"));
    EXPECT_EQ(r->getResourceNames().size(), 3u);
}
