/*
 * Builds the whole application on a headless port for tests and acts on it as a person would. The
 * constructor must run before launch: it sets process-wide environment variables (preferences
 * folder, analytics address, registration address), writes the theme file into a temporary
 * resource folder, starts the loopback analytics server, and only then creates the port pointed at
 * that folder. takeVisits fences the analytics stream with numbered marker visits and keeps a
 * cursor into the server's requests, so each call returns only what arrived since the last one.
 * Helpers that read or change components do so on the EDT through the port's runOnEdtAndWait and
 * callOnEdt.
 */
#include "tests/app/AppHarness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>

#include "kit/platform/Display.h"
#include "kit/services/AnalyticsService.h"
#include "kit/services/NetworkManager.h"
#include "kit/services/Preferences.h"
#include "kit/ui/Button.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Label.h"
#include "kit/ui/Picker.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/Tabs.h"
#include "kit/ui/TextField.h"
#include "tests/services/RecordingRequest.h"
#include "tools/ResourceWriter.h"

namespace apptest {

namespace {

// Prefix of the marker page names; takeVisits leaves out every page beginning with it, including
// any the application itself might send.
constexpr const char* MARKER = "test-marker-";

// Percent-decodes a form value; for example "Type%3A%20PMR" becomes "Type: PMR". A '%' with fewer
// than two characters after it is copied as it is, and '+' stays '+'.
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            out.push_back(static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16)));
            i += 2;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

// Splits a form body on '&' and each pair at its first '='. Both names and values are decoded, and
// the first matching pair wins. A pair with no '=' gives "", and so does an absent name, so absent
// and empty cannot be told apart. For example, body "v=1&cd=Foo" with name "cd" gives "Foo".
std::string field(const std::string& body, const std::string& name) {
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        std::string pair = body.substr(start, end - start);
        std::size_t eq = pair.find('=');
        if (decode(pair.substr(0, eq)) == name)
            return eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        // When no '&' was left, end equals the body size, so start moves past the end and the loop
        // stops.
        start = end + 1;
    }
    return {};
}

// Depth-first and parent-first: a component's own text comes before its children's. A Label is
// tested before a SpanLabel.
void collectTexts(const kit::Component& component, std::vector<std::string>& out) {
    if (auto* label = dynamic_cast<const kit::Label*>(&component)) {
        out.push_back(label->getText());
    } else if (auto* span = dynamic_cast<const kit::SpanLabel*>(&component)) {
        out.push_back(span->getText());
    }
    if (auto* container = dynamic_cast<const kit::Container*>(&component)) {
        for (const auto& child : container->getChildren()) collectTexts(*child, out);
    }
}

}  // namespace

restool::EncodedImageRecord testImage(const std::string& file, int width, int height) {
    restool::EncodedImageRecord record;
    record.data = testsupport::readFileBytes(testsupport::dataDir() / file);
    record.size = restool::EncodedImageRecord::Size{width, height, true};
    return record;
}

// The six colours are the main form's UIIDs that a test can check, for example SmallLabel and
// ChannelLabel in the result blocks.
void writeThemeFile(const std::filesystem::path& path) {
    restool::ThemeRecord theme;
    theme.color("SmallLabel.fgColor", 0x555555)
        .color("ChannelLabel.fgColor", 0x000080)
        .color("ExactFrequencyLabel.fgColor", 0x008000)
        .color("NotExactFrequencyLabel.fgColor", 0x800000)
        .color("TypeContainer.bgColor", 0xeeeeee)
        .color("TabLeft.fgColor", 0x202020);
    restool::ResourceWriter writer;
    writer.header(1, 6)
        .image("pickericon.png", testImage("pickericon.png", 4, 3))
        .image("kelvaro.jpg", testImage("kelvaro.jpg", 10, 20))
        .theme("Theme", theme);
    writer.writeTo(path);
}

AppHarness::AppHarness(HarnessOptions options) : options_(std::move(options)) {
    // Uses the given folder for a second launch of one installation, else the fresh temporary one.
    preferencesDir_ = options_.preferencesDir.value_or(preferences_.path());
    ::setenv("BANDORA_PREFS_DIR", preferencesDir_.c_str(), 1);
    if (options_.withTheme) writeThemeFile(resources_.path() / "theme.res");
    // Unsetting the variable when visits are off matters because the environment is process-wide:
    // a URL left by an earlier harness would still be set.
    if (options_.recordVisits) {
        visitServer_ =
            std::make_unique<servicetest::LoopbackServer>(servicetest::LoopbackServer::reply(200, "OK", ""));
        ::setenv("BANDORA_ANALYTICS_URL", visitServer_->url("/collect").c_str(), 1);
    } else {
        ::unsetenv("BANDORA_ANALYTICS_URL");
    }
    if (options_.registrationUrl) {
        ::setenv("BANDORA_REGISTRATION_URL", options_.registrationUrl->c_str(), 1);
    } else {
        ::unsetenv("BANDORA_REGISTRATION_URL");
    }
    // The port reads resources from the folder the theme file was just written to.
    kit::HeadlessPort::Options portOptions;
    portOptions.width = options_.width;
    portOptions.height = options_.height;
    portOptions.resourceDirectory = resources_.path().string();
    port_ = std::make_unique<kit::HeadlessPort>(portOptions);
}

AppHarness::~AppHarness() = default;

void AppHarness::launch() {
    bandorafree::BandoraStub::main({});
    port_->waitForIdle();
}

// Selects tab index 1, the Frequency page, and drops the visits sent so far. Like takeVisits, this
// throws when visits are not recorded.
void AppHarness::launchOnFrequencyPage() {
    launch();
    port_->runOnEdtAndWait([&] { main().getTabs()->setSelectedIndex(1); });
    takeVisits();
}

// Null before launch, or when the Display's lifecycle object is not a BandoraStub.
std::shared_ptr<bandorafree::BandoraStub> AppHarness::stub() const {
    return std::dynamic_pointer_cast<bandorafree::BandoraStub>(kit::Display::getInstance().getLifecycle());
}

std::shared_ptr<bandorafree::Bandora> AppHarness::app() const {
    auto s = stub();
    return s ? s->getApp() : nullptr;
}

bandora::Bandora& AppHarness::main() const {
    auto a = app();
    if (!a || !a->getMainForm()) throw std::logic_error("the application has not made its main form");
    return *a->getMainForm();
}

// Sends a fresh marker visit, then polls the server up to 2000 times, 5 ms apart (about ten
// seconds of sleeping). Each poll rescans from visitsSeen_, so pages gathered in a poll without
// the marker are cleared rather than counted twice. Once the marker is seen, the cursor moves past
// it and the pages before it are returned.
std::vector<std::string> AppHarness::takeVisits() {
    if (!visitServer_) throw std::logic_error("visits are not recorded");
    std::string marker = MARKER + std::to_string(++markers_);
    kit::AnalyticsService::visit(marker, "");
    std::vector<std::string> pages;
    for (int attempt = 0; attempt < 2000; ++attempt) {
        auto requests = visitServer_->requests();
        for (std::size_t i = visitsSeen_; i < requests.size(); ++i) {
            std::string page = field(requests[i].body, "cd");
            if (page == marker) {
                visitsSeen_ = i + 1;
                return pages;
            }
            if (page.rfind(MARKER, 0) != 0) pages.push_back(page);
        }
        pages.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    throw std::runtime_error("the analytics marker never arrived");
}

void AppHarness::drainNetwork() {
    // Start-up's preference step runs on the preferences' thread and queues its request from the EDT.
    kit::Preferences::flush();
    // Waiting for the EDT lets the request that flush hands to the EDT reach the network queue
    // before the fence is added.
    port_->waitForIdle();
    // The fence is queued behind every request already waiting, so its outcome shows that the
    // queue has reached it. A None outcome means it never ran.
    auto fence = std::make_shared<servicetest::RecordingRequest>("test-fence");
    fence->setFailSilently(true);
    kit::NetworkManager::getInstance().addToQueue(fence);
    if (fence->waitForOutcome() == servicetest::RecordingRequest::Outcome::None) {
        throw std::runtime_error("the network queue did not drain");
    }
}

void AppHarness::pick(const std::shared_ptr<kit::Picker>& picker, const std::string& entry) {
    port_->openPicker(picker);
    port_->choosePickerEntry(entry);
}

void AppHarness::cancelPicker(const std::shared_ptr<kit::Picker>& picker) {
    port_->openPicker(picker);
    port_->cancelPicker();
}

void AppHarness::setText(const std::shared_ptr<kit::TextField>& textField, const std::string& text) {
    port_->runOnEdtAndWait([&] { textField->setText(text); });
}

// Unlike setText, each typed character can set off its own change before endEditing finishes the
// edit.
void AppHarness::type(const std::shared_ptr<kit::TextField>& textField, const std::string& text) {
    port_->typeInto(textField, text);
    port_->endEditing();
}

void AppHarness::pressButton(const std::shared_ptr<kit::Component>& button) {
    port_->click(button);
}

// The row's first child is a cell container, and the Search button is that cell's second child.
// The result is null when the first child is not a container.
std::shared_ptr<kit::Component> AppHarness::searchButton(const std::shared_ptr<kit::Container>& row) {
    return port_->callOnEdt([&]() -> std::shared_ptr<kit::Component> {
        auto cell = std::dynamic_pointer_cast<kit::Container>(row->getComponentAt(0));
        return cell ? cell->getComponentAt(1) : nullptr;
    });
}

// The current dialog is fetched off the EDT; its title and body are read on it.
std::optional<std::pair<std::string, std::string>> AppHarness::dialog() {
    auto shown = port_->getCurrentDialog();
    if (!shown) return std::nullopt;
    return port_->callOnEdt([&] { return std::make_pair(shown->getTitle(), shown->getBodyText()); });
}

void AppHarness::pressOk() {
    port_->pressDialogButton("Ok");
}

std::vector<std::string> AppHarness::texts(const std::shared_ptr<kit::Component>& root) {
    return port_->callOnEdt([&] {
        std::vector<std::string> out;
        if (root) collectTexts(*root, out);
        return out;
    });
}

// A child that is not a Label is reported with the text "?" but still gives its UIID.
std::vector<std::pair<std::string, std::string>> AppHarness::cells(
    const std::shared_ptr<kit::Container>& table) {
    return port_->callOnEdt([&] {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& child : table->getChildren()) {
            auto* label = dynamic_cast<const kit::Label*>(child.get());
            out.emplace_back(label ? label->getText() : "?", child->getUIID());
        }
        return out;
    });
}

}  // namespace apptest
