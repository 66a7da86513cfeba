#pragma once

#include <curl/curl.h>

#include <string>

// The libcurl easy handle of one connection: every request of the connection transfers
// through it, so they share libcurl's live connections and its in-memory cookies.
class Qor_HttpConnectionPlatform {
public:
    Qor_HttpConnectionPlatform();
    Qor_HttpConnectionPlatform(const Qor_HttpConnectionPlatform&) = delete;
    Qor_HttpConnectionPlatform& operator=(const Qor_HttpConnectionPlatform&) = delete;
    ~Qor_HttpConnectionPlatform();

    CURL* getCurlHandle() const { return _curl; }

    // libcurl's global set-up, once per process; never undone.
    static void initializeGlobally();
    // The certificate store libcurl was built with, restored when no CA file is configured.
    static const std::string& defaultCaFile();
    static const std::string& defaultCaPath();

private:
    CURL* _curl = nullptr;
};
