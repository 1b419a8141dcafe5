#pragma once
#include <curl/curl.h>

namespace kit {

/// libcurl, loaded when the first request needs it rather than at start-up: the
/// library and the TLS, name-lookup and authentication libraries it pulls in cost more memory than the
/// rest of the kit, and a fresh install may never make a request. Only the types come from the curl
/// headers; every call goes through this table. Loaded at most once per process and never unloaded.
class CurlLibrary {
public:
    /// The loaded and globally initialised library, loading it on the first call (thread-safe). Raises
    /// NetworkException saying why when it cannot be loaded; every later call raises the same.
    static const CurlLibrary& get();

    /// Whether get() has loaded the library in this process.
    static bool isLoaded();

    decltype(&::curl_easy_init) easy_init = nullptr;
    /// Variadic: pass long, pointer or curl_off_t arguments exactly as the option asks for.
    decltype(&::curl_easy_setopt) easy_setopt = nullptr;
    decltype(&::curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&::curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&::curl_easy_strerror) easy_strerror = nullptr;
    decltype(&::curl_multi_init) multi_init = nullptr;
    decltype(&::curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&::curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&::curl_multi_perform) multi_perform = nullptr;
    decltype(&::curl_multi_info_read) multi_info_read = nullptr;
    decltype(&::curl_multi_poll) multi_poll = nullptr;
    decltype(&::curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&::curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&::curl_url) url = nullptr;
    decltype(&::curl_url_set) url_set = nullptr;
    decltype(&::curl_url_get) url_get = nullptr;
    decltype(&::curl_url_cleanup) url_cleanup = nullptr;
    decltype(&::curl_free) free = nullptr;

    CurlLibrary(const CurlLibrary&) = delete;
    CurlLibrary& operator=(const CurlLibrary&) = delete;

private:
    CurlLibrary() = default;
    decltype(&::curl_global_init) global_init = nullptr;
};

}  // namespace kit
