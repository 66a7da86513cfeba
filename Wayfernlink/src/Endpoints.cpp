#include "Wayfernlink/Endpoints.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "Platform/Folders.h"

namespace Wayfernlink {
namespace {

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

struct UrlHandle {
    CURLU* handle = curl_url();
    ~UrlHandle() { curl_url_cleanup(handle); }
    std::optional<std::string> get(CURLUPart part, unsigned flags = 0) const {
        char* value = nullptr;
        if (curl_url_get(handle, part, &value, flags) != CURLUE_OK || !value) return std::nullopt;
        std::string text(value);
        curl_free(value);
        return text;
    }
};

enum Entry { Validity, Token, Profiles, Refresh, Count };

}  // namespace

std::optional<Url> Url::parse(const std::string& text) {
    if (text.empty() || text.size() > 8192) return std::nullopt;
    for (unsigned char c : text)
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;  // no blanks, controls or raw UTF-8
    UrlHandle url;
    if (!url.handle || curl_url_set(url.handle, CURLUPART_URL, text.c_str(),
                                    CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK)
        return std::nullopt;
    Url result;
    result.text = text;
    auto scheme = url.get(CURLUPART_SCHEME);
    auto host = url.get(CURLUPART_HOST);
    if (!scheme || !host || host->empty()) return std::nullopt;
    result.scheme = lower(*scheme);
    result.host = lower(*host);
    if (result.host.size() > 2 && result.host.front() == '[')
        result.host = result.host.substr(1, result.host.size() - 2);
    if (auto port = url.get(CURLUPART_PORT, CURLU_DEFAULT_PORT))
        result.port = std::atoi(port->c_str());
    result.path = url.get(CURLUPART_PATH).value_or("");
    if (auto query = url.get(CURLUPART_QUERY)) {
        result.query = *query;
        result.hasQuery = true;
    } else if (text.find('?') != std::string::npos) {
        result.hasQuery = true;
    }
    return result;
}

std::string setting(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string serverSetting(const char* name) {
    std::string value = setting(name);
    while (!value.empty() && value.back() == '/') value.pop_back();
    if (lower(value.substr(0, 8)) != "https://") return {};
    auto url = Url::parse(value);
    if (!url || url->scheme != "https") return {};
    return value;
}

std::string configFolder() {
    std::string folder = setting("WAYFERNLINK_CONFIG_DIR");
    if (!folder.empty()) return folder;
    std::string xdg = setting("XDG_CONFIG_HOME");
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/Wayfernlink";
    const std::string home = Platform::Folders::home();
    if (home.empty()) return {};
    return (home == "/" ? std::string() : home) + "/.config/Wayfernlink";
}

namespace {
struct LazyTable {
    std::array<std::once_flag, Count * 2> once;
    std::array<std::optional<Url>, Count * 2> value;
    std::array<std::string, Count * 2> text;
};
LazyTable& lazyTable() {
    static LazyTable table;
    return table;
}
}  // namespace

Endpoints::Endpoints()
    : m_account(serverSetting("WAYFERNLINK_ACCOUNT_SERVER")),
      m_api(serverSetting("WAYFERNLINK_API_SERVER")),
      m_accountStaging(serverSetting("WAYFERNLINK_STAGING_ACCOUNT_SERVER")),
      m_apiStaging(serverSetting("WAYFERNLINK_STAGING_API_SERVER")) {
    GRANT_TYPE_DEFAULT = "authorization_code";
    SIGNIN_URL_STRING = m_account + "/oauth2/authorize/?";
    SIGNIN_URL_STRING_STAGING = m_accountStaging + "/oauth2/authorize/?";
    SIGNOUT_URL_STRING = m_account + "/oauth2/token/signout/?";
    SIGNOUT_URL_STRING_STAGING = m_accountStaging + "/oauth2/token/signout/?";
    EDIT_USER_PROFIL_URL = m_api + "/V2/Users/";
    EDIT_USER_PROFIL_URL_STAGING = m_apiStaging + "/V2/Users/";
    FILES_URL = m_api + "/V2/CFS/Files/";
    FILES_URL_STAGING = m_apiStaging + "/V2/CFS/Files/";
    FILES_LIST_URL = m_api + "/V2/CFS/Files/?deepField=type.typeName&deepValue=";
    FILES_LIST_URL_STAGING = m_apiStaging + "/V2/CFS/Files/?deepField=type.typeName&deepValue=";

    LazyTable& table = lazyTable();
    const std::string* bases[2] = {&m_account, &m_accountStaging};
    const std::string* apis[2] = {&m_api, &m_apiStaging};
    for (int set = 0; set < 2; ++set) {
        table.text[set * Count + Validity] = *bases[set] + "/oauth2/token/introspect/";
        table.text[set * Count + Token] = *bases[set] + "/oauth2/token/";
        table.text[set * Count + Profiles] = *apis[set] + "/V2/ProfileLibraries/?";
        table.text[set * Count + Refresh] = *bases[set] + "/oauth2/token/refresh/";
    }
}

Endpoints& Endpoints::shared() {
    static Endpoints endpoints;
    return endpoints;
}

const std::optional<Url>& Endpoints::lazy(int which) {
    LazyTable& table = lazyTable();
    std::call_once(table.once[which], [&] { table.value[which] = Url::parse(table.text[which]); });
    return table.value[which];
}

// An entry in force reads its staging twin once the switch was made.
const std::optional<Url>& Endpoints::TOKEN_VALIDITY_URL() {
    return lazy(Validity + (m_staging ? Count : 0));
}
const std::optional<Url>& Endpoints::GET_TOKEN_URL() {
    return lazy(Token + (m_staging ? Count : 0));
}
const std::optional<Url>& Endpoints::GET_USER_PROFILES() {
    return lazy(Profiles + (m_staging ? Count : 0));
}
const std::optional<Url>& Endpoints::GET_TOKEN_FROM_REFRESH_TOKEN_URL() {
    return lazy(Refresh + (m_staging ? Count : 0));
}
const std::optional<Url>& Endpoints::TOKEN_VALIDITY_URL_STAGING() { return lazy(Count + Validity); }
const std::optional<Url>& Endpoints::GET_TOKEN_URL_STAGING() { return lazy(Count + Token); }
const std::optional<Url>& Endpoints::GET_USER_PROFILES_STAGING() { return lazy(Count + Profiles); }
const std::optional<Url>& Endpoints::GET_TOKEN_FROM_REFRESH_TOKEN_URL_STAGING() {
    return lazy(Count + Refresh);
}

void Endpoints::useStaging() {
    if (m_staging) return;
    SIGNIN_URL_STRING = SIGNIN_URL_STRING_STAGING;
    SIGNOUT_URL_STRING = SIGNOUT_URL_STRING_STAGING;
    EDIT_USER_PROFIL_URL = EDIT_USER_PROFIL_URL_STAGING;
    FILES_URL = FILES_URL_STAGING;
    FILES_LIST_URL = FILES_LIST_URL_STAGING;
    for (int which : {Validity, Token, Profiles, Refresh}) lazy(Count + which);
    m_staging = true;
}

const std::string& Endpoints::apiServer() const { return m_staging ? m_apiStaging : m_api; }

}  // namespace Wayfernlink
