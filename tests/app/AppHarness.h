#pragma once
// Runs the whole application on the headless port for tests: a temporary preferences folder, an
// optional theme file written by the resource writer, optional loopback servers for analytics and
// registration, and helpers that act as a person does (picking, typing, pressing, rotating).
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/Bandora.h"
#include "app/free/Bandora.h"
#include "app/free/BandoraStub.h"
#include "kit/port/HeadlessPort.h"
#include "tests/services/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "tools/ResourceRecords.h"

namespace apptest {

/// An image record of a file in the tests' data folder, stored with its size.
restool::EncodedImageRecord testImage(const std::string& file, int width, int height);

/// Writes the test theme file: a theme entry naming the main form's UIIDs, the picker icon and the
/// promotion image.
void writeThemeFile(const std::filesystem::path& path);

struct HarnessOptions {
    bool withTheme = true;
    bool recordVisits = true;
    int width = 480;
    int height = 800;
    /// Preferences folder to use instead of a fresh one (for a second launch of one installation).
    std::optional<std::filesystem::path> preferencesDir;
    /// Base address of the registration service; unset leaves the setting empty.
    std::optional<std::string> registrationUrl;
};

class AppHarness {
public:
    explicit AppHarness(HarnessOptions options = {});
    ~AppHarness();

    kit::HeadlessPort& port() { return *port_; }
    const std::filesystem::path& preferencesDir() const { return preferencesDir_; }
    const std::filesystem::path& resourceDir() const { return resources_.path(); }

    /// Starts the application through its start-up class and waits until the EDT is idle.
    void launch();
    /// launch(), then the "Frequency" page selected and the visits start-up sent taken.
    void launchOnFrequencyPage();
    std::shared_ptr<bandorafree::BandoraStub> stub() const;
    std::shared_ptr<bandorafree::Bandora> app() const;
    /// The main form object.
    bandora::Bandora& main() const;

    /// Page names of the visits sent since the last call (waits until every earlier visit has arrived).
    std::vector<std::string> takeVisits();
    /// Waits until start-up's preference work is done and every request queued on the kit's network
    /// thread so far has finished.
    void drainNetwork();

    /// A person's actions.
    void pick(const std::shared_ptr<kit::Picker>& picker, const std::string& entry);
    void cancelPicker(const std::shared_ptr<kit::Picker>& picker);
    /// The field's text becoming text in one change (as setText does).
    void setText(const std::shared_ptr<kit::TextField>& field, const std::string& text);
    /// Types characters into a field one by one and ends the editing.
    void type(const std::shared_ptr<kit::TextField>& field, const std::string& text);
    void pressButton(const std::shared_ptr<kit::Component>& button);
    /// The "Search" button of a search row.
    std::shared_ptr<kit::Component> searchButton(const std::shared_ptr<kit::Container>& row);

    /// The dialog shown ({title, body}), or nothing.
    std::optional<std::pair<std::string, std::string>> dialog();
    void pressOk();

    /// Texts of the labels inside a container, depth first.
    std::vector<std::string> texts(const std::shared_ptr<kit::Component>& root);
    /// Texts and UIIDs of a result table's cells, in order.
    std::vector<std::pair<std::string, std::string>> cells(const std::shared_ptr<kit::Container>& table);

private:
    HarnessOptions options_;
    testsupport::TempDir preferences_;
    testsupport::TempDir resources_;
    std::filesystem::path preferencesDir_;
    std::unique_ptr<servicetest::LoopbackServer> visitServer_;
    std::size_t visitsSeen_ = 0;
    int markers_ = 0;
    std::unique_ptr<kit::HeadlessPort> port_;
};

}  // namespace apptest
