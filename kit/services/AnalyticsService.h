#pragma once
#include <string>

namespace kit {

/// Page-visit analytics: each visit becomes one measurement-protocol hit, posted through the
/// NetworkManager queue to the address of the setting BANDORA_ANALYTICS_URL (https, or plain http only to
/// this machine; see KitSettings::address). Without that setting, with a refused one, or before init,
/// visits are dropped with no network activity. Every failure is silent. Safe from any thread.
///
/// Fields of a hit, in this order: "v" 1, "tid" the tracking id, "cid" the client id, "t", "an" and "av"
/// the display properties "AppName" and "AppVersion"; then in apps mode "t" is "screenview" and "cd" the
/// page, otherwise "t" is "pageview", "dh" the domain and "dp" the page; "dr" the referrer when not empty.
/// The client id is the preference "DeviceId__$" once the device is registered, until then an id made
/// at random once per process and never stored.
class AnalyticsService {
public:
    /// Starts analytics for the property trackingId of domain and reads the endpoint setting.
    static void init(const std::string& trackingId, const std::string& domain);

    /// Reports visits as application screen views (true) or web page views (false, the default).
    static void setAppsMode(bool appsMode);
    static bool isAppsMode();

    /// Whether visits are sent: init has run and an endpoint is configured.
    static bool isEnabled();

    /// Queues one hit for page; returns at once.
    static void visit(const std::string& page, const std::string& referrer);
};

}  // namespace kit
