#pragma once
#include <mutex>
#include <string>
#include <vector>

#include "kit/platform/Port.h"

namespace kit {

/// A port whose every answer the test sets; it records the URLs handed to the browser instead of
/// opening them. Defaults: 320 x 480 pixels at medium density, platform "linux", overrides
/// "desktop" then "linux", no SVG, no fonts by lookup text, no native theme.
class TestPort : public Port {
public:
    int density = 30;
    double pixelsPerMillimetre = 160.0 / 25.4;
    int width = 320;
    int height = 480;
    std::string resourceDirectory = ".";
    std::string platformName = "linux";
    std::vector<std::string> overrides{"desktop", "linux"};
    bool svgSupported = false;
    bool creationByStringSupported = false;
    bool nativeTheme = false;
    std::string nativeThemeResourceName;

    int getDeviceDensity() override { return density; }
    double getPixelsPerMillimetre() override { return pixelsPerMillimetre; }
    int getDisplayWidth() override { return width; }
    int getDisplayHeight() override { return height; }
    std::string getResourceDirectory() override { return resourceDirectory; }
    std::string getPlatformName() override { return platformName; }
    std::vector<std::string> getPlatformOverrides() override { return overrides; }
    bool isSVGSupported() override { return svgSupported; }
    bool isCreationByStringSupported() override { return creationByStringSupported; }
    bool hasNativeTheme() override { return nativeTheme; }
    std::string getNativeThemeResourceName() override { return nativeThemeResourceName; }

    void execute(const std::string& url) override {
        std::lock_guard<std::mutex> lock(mutex_);
        openedUrls_.push_back(url);
    }

    std::vector<std::string> openedUrls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return openedUrls_;
    }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> openedUrls_;
};

}  // namespace kit
