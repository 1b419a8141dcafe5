#include "app/free/Bandora.h"

#include <exception>
#include <iostream>
#include <string>

#include "app/AppSettings.h"
#include "app/Bandora.h"
#include "kit/graphics/IOException.h"
#include "kit/platform/Display.h"
#include "kit/services/AnalyticsService.h"
#include "kit/ui/Form.h"
#include "resources/Resources.h"
#include "resources/UIManager.h"

namespace bandorafree {

void Bandora::init(const void* /*context*/) {
    try {
        auto theme = kit::Resources::openLayered("/theme");
        auto names = theme->getThemeResourceNames();
        if (names.empty()) throw std::runtime_error("the theme file holds no theme");
        auto table = theme->getTheme(names.front());
        if (!table) throw std::runtime_error("theme " + names.front() + " could not be read");
        kit::UIManager::getInstance().setThemeProps(*table);
    } catch (const std::exception& failure) {
        // Whatever went wrong (the base file, an overlay's records, the theme's own keys), the
        // application stays usable in the built-in theme: nothing was installed, or the manager put
        // the built-in theme back after a failed installation.
        // One line, its diagnosis (where the file was looked for) beside the failure's own text.
        std::string line = std::string("bandora-free: theme not installed, using the built-in theme: ") +
                           failure.what();
        if (const auto* io = dynamic_cast<const kit::IOException*>(&failure); io && !io->diagnosis().empty())
            line += " (" + io->diagnosis() + ")";
        std::cerr << line << '\n';
    }
}

void Bandora::start() {
    std::shared_ptr<kit::Form> kept = getCurrent();
    if (kept) {
        kept->show();
        return;
    }
    auto mainForm = std::make_shared<bandora::Bandora>();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        mainForm_ = mainForm;
    }
    kit::AnalyticsService::init(bandora::AppSettings::analyticsTrackingId(),
                                bandora::AppSettings::analyticsDomain());
    kit::AnalyticsService::setAppsMode(true);
    // The visit reads the preferences and starts the network queue, neither of which the first frame
    // needs: queued here, it runs right after that frame is painted, still ahead of anything queued
    // later. Analytics itself is set up already, so no visit of any kind can come before it.
    kit::Display::getInstance().callSerially(
        [] { kit::AnalyticsService::visit("BandoraFree Home page", ""); });
    mainForm->makeMainForm(true);
}

void Bandora::stop() {
    auto shown = kit::Display::getInstance().getCurrent();
    std::lock_guard<std::mutex> lock(mutex_);
    current = std::move(shown);
}

void Bandora::destroy() {}

std::shared_ptr<bandora::Bandora> Bandora::getMainForm() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return mainForm_;
}

std::shared_ptr<kit::Form> Bandora::getCurrent() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return current;
}

}  // namespace bandorafree
