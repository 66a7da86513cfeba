#pragma once

#include <curl/curl.h>

#include <mutex>

#include "Platform/ExitGate.h"

namespace Platform {

// curl's transfers run on threads that the exit does not join, and the TLS library frees
// what they use in its own exit handler: they pass the process's exit gate and stop at exit.
// Header only, for the libraries that link curl.
class CurlExitGate {
public:
    // curl's global set-up, once; the gate's exit handler comes after the TLS library's, so
    // that it runs first.
    static void initOnce() {
        static std::once_flag once;
        std::call_once(once, [] {
            curl_global_init(CURL_GLOBAL_DEFAULT);
            ExitGate::closeProcessGateAtExit();
        });
    }
    // The transfer stops through curl's progress callback once the gate closes.
    static void stopAtExit(CURL* curl) {
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &CurlExitGate::progress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ExitGate::process());
    }

private:
    static int progress(void* gate, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<ExitGate*>(gate)->closing() ? 1 : 0;
    }
};

}  // namespace Platform
