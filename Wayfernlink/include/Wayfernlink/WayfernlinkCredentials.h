#pragma once

#include <string>

namespace Wayfernlink {

// The client settings a manager sends. The client id, secret and state code
// have no built-in values: a build or a credentials file supplies them.
struct WayfernlinkCredentials {
    std::string clientId;
    std::string clientSecret;
    std::string redirectURI = "intent://tessaro";
    std::string stateCode;
    std::string scopes = "profile,files,sso,fyx";
    std::string redirectionHost = "tessaro";
    std::string clientVersion = "0.0";
    std::string version = "0.0";

    bool operator==(const WayfernlinkCredentials&) const = default;
};

}  // namespace Wayfernlink
