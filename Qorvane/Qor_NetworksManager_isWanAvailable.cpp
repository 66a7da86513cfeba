#include "Qorvane/Qor_NetworksManager_isWanAvailable.h"

#include <curl/curl.h>

#include <cstdlib>
#include <mutex>

#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {
namespace {

constexpr long ProbeTimeOutMs = 2000;

size_t dropBody(char*, size_t size, size_t count, void*) { return size * count; }

// A host a URL can carry as it stands: a name or IPv4 address, or an IPv6 address (put in
// brackets here). Anything that could add user information, a path or a query is refused.
bool hostPart(const std::string& host, std::string& out) {
    if (host.empty() || host.size() > 253) return false;
    std::string bare = host;
    if (bare.front() == '[' && bare.back() == ']') bare = bare.substr(1, bare.size() - 2);
    bool colon = false;
    for (const char c : bare) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (c == ':') {
            colon = true;
        } else if (!plain) {
            return false;
        }
    }
    if (bare.empty()) return false;
    out = colon ? "[" + bare + "]" : bare;
    return true;
}

bool portPart(const char* text, std::string& out) {
    if (!text || !*text) {
        out = "80";
        return true;
    }
    const std::string port(text);
    if (port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos) return false;
    const unsigned long number = std::strtoul(port.c_str(), nullptr, 10);
    if (number == 0 || number > 65535) return false;
    out = std::to_string(number);
    return true;
}

}  // namespace

std::string wanProbeUrl(const char* host, const char* port) {
    std::string hostText, portText;
    if (!host || !hostPart(host, hostText) || !portPart(port, portText)) return std::string();
    return "http://" + hostText + ":" + portText + "/";
}

bool Qor_NetworksManager_isWanAvailable() {
    return probeWanUrl(
        wanProbeUrl(std::getenv("QOR_WAN_PROBE_HOST"), std::getenv("QOR_WAN_PROBE_PORT")));
}

bool probeWanUrl(const std::string& url) {
    if (url.empty()) return false;
    static std::once_flag started;
    std::call_once(started, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    CURL* request = curl_easy_init();
    if (!request) return false;
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    curl_easy_setopt(request, CURLOPT_URL, url.c_str());
    curl_easy_setopt(request, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(request, CURLOPT_REDIR_PROTOCOLS_STR, "http");
    curl_easy_setopt(request, CURLOPT_FOLLOWLOCATION, 0L);
    // Straight to the host: no proxy from the environment, no connection kept or reused.
    curl_easy_setopt(request, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(request, CURLOPT_FRESH_CONNECT, 1L);
    curl_easy_setopt(request, CURLOPT_FORBID_REUSE, 1L);
    curl_easy_setopt(request, CURLOPT_TIMEOUT_MS, ProbeTimeOutMs);
    curl_easy_setopt(request, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(request, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(request, CURLOPT_WRITEFUNCTION, &dropBody);
    // Any status is an answer.
    curl_easy_setopt(request, CURLOPT_FAILONERROR, 0L);
    const CURLcode result = curl_easy_perform(request);
    curl_easy_cleanup(request);
    curl_slist_free_all(headers);
    return result == CURLE_OK;
}

}  // namespace Qorvane

// The library core asks by this exported name.
extern "C" uint8_t Qor_NetworksManager_isWanAvailable(void) {
    return Qorvane::Qor_NetworksManager_isWanAvailable() ? 1 : 0;
}
