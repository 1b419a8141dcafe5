#include "kit/services/CurlLibrary.h"

#include <dlfcn.h>
#include <openssl/crypto.h>

#include <atomic>
#include <mutex>
#include <string>

#include "kit/services/NetworkException.h"

namespace kit {

namespace {

// The run-time name of the library the headers describe (soname version 4 since libcurl 7.16).
constexpr const char* LIBRARY_NAME = "libcurl.so.4";

struct Loaded {
    std::once_flag once;
    std::atomic<bool> ok{false};
    const CurlLibrary* library = nullptr;
    std::string failure;
};

Loaded& loaded() {
    // Never destroyed: the library stays loaded while any thread may still call into it at exit.
    static Loaded* instance = new Loaded();
    return *instance;
}

template <typename Function>
bool resolve(void* handle, const char* name, Function& slot, std::string& failure) {
    void* symbol = ::dlsym(handle, name);
    if (symbol == nullptr) {
        if (failure.empty()) failure = std::string(LIBRARY_NAME) + " has no " + name;
        return false;
    }
    slot = reinterpret_cast<Function>(symbol);
    return true;
}

}  // namespace

const CurlLibrary& CurlLibrary::get() {
    Loaded& state = loaded();
    std::call_once(state.once, [&state] {
        void* handle = ::dlopen(LIBRARY_NAME, RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr) {
            const char* reason = ::dlerror();
            state.failure =
                std::string("the network library cannot be loaded: ") + (reason ? reason : LIBRARY_NAME);
            return;
        }
        auto* library = new CurlLibrary();
        std::string failure;
        bool complete = resolve(handle, "curl_global_init", library->global_init, failure) &&
                        resolve(handle, "curl_easy_init", library->easy_init, failure) &&
                        resolve(handle, "curl_easy_setopt", library->easy_setopt, failure) &&
                        resolve(handle, "curl_easy_getinfo", library->easy_getinfo, failure) &&
                        resolve(handle, "curl_easy_cleanup", library->easy_cleanup, failure) &&
                        resolve(handle, "curl_easy_strerror", library->easy_strerror, failure) &&
                        resolve(handle, "curl_multi_init", library->multi_init, failure) &&
                        resolve(handle, "curl_multi_add_handle", library->multi_add_handle, failure) &&
                        resolve(handle, "curl_multi_remove_handle", library->multi_remove_handle, failure) &&
                        resolve(handle, "curl_multi_perform", library->multi_perform, failure) &&
                        resolve(handle, "curl_multi_info_read", library->multi_info_read, failure) &&
                        resolve(handle, "curl_multi_poll", library->multi_poll, failure) &&
                        resolve(handle, "curl_multi_wakeup", library->multi_wakeup, failure) &&
                        resolve(handle, "curl_multi_cleanup", library->multi_cleanup, failure) &&
                        resolve(handle, "curl_url", library->url, failure) &&
                        resolve(handle, "curl_url_set", library->url_set, failure) &&
                        resolve(handle, "curl_url_get", library->url_get, failure) &&
                        resolve(handle, "curl_url_cleanup", library->url_cleanup, failure) &&
                        resolve(handle, "curl_free", library->free, failure);
        if (!complete) {
            // Too old or not libcurl at all: keep it loaded (unloading a library that may have started
            // threads is unsafe) but never call into it.
            delete library;
            state.failure = "the network library cannot be used: " + failure;
            return;
        }
        // The library is started by the first request, on the network thread. The program ends by
        // Shutdown, which runs no exit handler; a process that ends by returning from main does run
        // them, possibly while that start is under way. OpenSSL, under libcurl, registers an exit handler
        // while it starts; run by the exiting thread in the middle of that start, it frees locks the
        // start then takes. Asked first, it registers none: the process's end frees its memory all the
        // same. Looked up by name, since the library is only there when libcurl brought it.
        if (auto startCrypto =
                reinterpret_cast<decltype(&::OPENSSL_init_crypto)>(::dlsym(handle, "OPENSSL_init_crypto")))
            startCrypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        CURLcode initialised = library->global_init(CURL_GLOBAL_DEFAULT);
        if (initialised != CURLE_OK) {
            state.failure =
                std::string("the network library cannot start: ") + library->easy_strerror(initialised);
            delete library;
            return;
        }
        state.library = library;
        state.ok = true;
    });
    if (!state.ok) throw NetworkException(state.failure);
    return *state.library;
}

bool CurlLibrary::isLoaded() {
    return loaded().ok;
}

}  // namespace kit
