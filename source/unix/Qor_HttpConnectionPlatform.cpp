#include "Qor_HttpConnectionPlatform.h"

#include <mutex>

namespace {

struct DefaultStore {
    std::string caFile;
    std::string caPath;
};

DefaultStore& defaultStore() {
    static DefaultStore* const store = new DefaultStore;
    return *store;
}

std::once_flag globalOnce;

}  // namespace

void Qor_HttpConnectionPlatform::initializeGlobally() {
    std::call_once(globalOnce, [] {
        curl_global_init(CURL_GLOBAL_ALL);
        if (CURL* probe = curl_easy_init()) {
            char* value = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAINFO, &value) == CURLE_OK && value)
                defaultStore().caFile = value;
            value = nullptr;
            if (curl_easy_getinfo(probe, CURLINFO_CAPATH, &value) == CURLE_OK && value)
                defaultStore().caPath = value;
            curl_easy_cleanup(probe);
        }
    });
}

const std::string& Qor_HttpConnectionPlatform::defaultCaFile() { return defaultStore().caFile; }

const std::string& Qor_HttpConnectionPlatform::defaultCaPath() { return defaultStore().caPath; }

Qor_HttpConnectionPlatform::Qor_HttpConnectionPlatform() {
    initializeGlobally();
    _curl = curl_easy_init();
}

Qor_HttpConnectionPlatform::~Qor_HttpConnectionPlatform() {
    if (_curl) curl_easy_cleanup(_curl);
}
