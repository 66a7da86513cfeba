#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Wayfernlink {

// The server set a manager works with; only TESSARO_STAGING selects anything of its own.
enum class WayfernNetworkType : int {
    SKELDER_PROD = 0,
    SKELDER_STAGING,
    TESSARO_PROD,
    TESSARO_STAGING,
    TOLVA_PROD,
    TOLVA_STAGING,
};

// An absolute address broken into what requests and origin checks need.
struct Url {
    std::string text;    // as given
    std::string scheme;  // lower case
    std::string host;    // lower case, no brackets
    int port = -1;       // the scheme's default when the address names none
    std::string path;
    std::string query;  // without "?"
    bool hasQuery = false;

    static std::optional<Url> parse(const std::string& text);
    bool sameOrigin(const Url& other) const {
        return scheme == other.scheme && host == other.host && port == other.port;
    }
};

// The process-wide endpoint table. The four base addresses are settings
// (WAYFERNLINK_ACCOUNT_SERVER, WAYFERNLINK_API_SERVER and their _STAGING_
// twins), read once on first use; anything but an https address counts as
// unset, so an unset server gives addresses that cannot be reached.
struct Endpoints {
    std::string GRANT_TYPE_DEFAULT;
    std::string SIGNIN_URL_STRING, SIGNIN_URL_STRING_STAGING;
    std::string SIGNOUT_URL_STRING, SIGNOUT_URL_STRING_STAGING;
    std::string EDIT_USER_PROFIL_URL, EDIT_USER_PROFIL_URL_STAGING;
    std::string FILES_URL, FILES_URL_STAGING;
    std::string FILES_LIST_URL, FILES_LIST_URL_STAGING;

    // Parsed once, on first use; none when the text does not parse.
    const std::optional<Url>& TOKEN_VALIDITY_URL();
    const std::optional<Url>& GET_TOKEN_URL();
    const std::optional<Url>& GET_USER_PROFILES();
    const std::optional<Url>& GET_TOKEN_FROM_REFRESH_TOKEN_URL();
    const std::optional<Url>& TOKEN_VALIDITY_URL_STAGING();
    const std::optional<Url>& GET_TOKEN_URL_STAGING();
    const std::optional<Url>& GET_USER_PROFILES_STAGING();
    const std::optional<Url>& GET_TOKEN_FROM_REFRESH_TOKEN_URL_STAGING();

    // Switches every entry to its staging twin, for the rest of the process.
    void useStaging();
    bool staging() const { return m_staging; }

    // The API server's base address in force, for the bearer-token origin check.
    const std::string& apiServer() const;

    static Endpoints& shared();

private:
    Endpoints();
    const std::optional<Url>& lazy(int which);
    std::string m_account, m_api, m_accountStaging, m_apiStaging;
    bool m_staging = false;
};

// Settings read from the environment; an unset or empty one is the empty text.
std::string setting(const char* name);
// A server base address: https only, without a trailing slash; else the empty text.
std::string serverSetting(const char* name);
// WAYFERNLINK_CONFIG_DIR, else $XDG_CONFIG_HOME/Wayfernlink, else ~/.config/Wayfernlink.
std::string configFolder();

}  // namespace Wayfernlink
