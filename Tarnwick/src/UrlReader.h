#pragma once

#include <cstddef>
#include <string>

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick {

// One GET over http(s). Redirects are followed by hand, so that every hop is
// checked: never from https down to http, never to another scheme, and no
// more hops than allowed. The time-out covers the whole chain.
struct HttpRequest {
    std::string url;
    long timeoutMilliseconds = 10000;
    std::size_t sizeLimit = 0;
    int maxRedirects = 0;
    bool httpsOnly = false;  // the first address included
    std::string caFile;      // empty: the system's trusted authorities
};

struct HttpAnswer {
    bool answered = false;  // a final answer arrived, of any status
    bool tooLarge = false;
    long status = 0;
    std::string error;  // why no answer arrived
    Bytes body;
};

HttpAnswer httpGet(const HttpRequest& request);

// True for a well-formed absolute https address with a host.
bool isHttpsAddress(const std::string& url);

// Reads a whole resource named by a URL: "file://" paths and http(s) only,
// each read bounded by a time-out and a byte limit. False on any failure.
bool readUrl(const std::string& url, long timeoutSeconds, std::size_t sizeLimit, Bytes& out);

}  // namespace Tarnwick
