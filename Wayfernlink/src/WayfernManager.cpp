#include "Wayfernlink/WayfernManager.h"

#include <cstdio>

#include "HttpSession.h"
#include "Platform/DispatchQueue.h"
#include "Wayfernlink/Answers.h"
#include "Wayfernlink/JSONHelper.h"

namespace Wayfernlink {
namespace {

// Diagnostic lines; never a token, a token answer or a request body.
void say(const std::string& line) {
    std::fputs((line + "\n").c_str(), stdout);
    std::fflush(stdout);
}

std::string failureLine(const char* prefix, int line, const std::string& detail) {
    return std::string(prefix) + std::to_string(line) + detail;
}

std::string text(const nlohmann::json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

const char* kLoginPrefix = "🏮getAccessTokenAfterLogin(answerUrl:completion:)-";
const char* kRefreshPrefix =
    "🏮getANewAccessTokenWithRefreshToken(currentRefreshToken:completion:)-";
const char* kIntrospectPrefix = "🏮checkIfAccessTokenIsValid(token:completion:)-";
const char* kUploadPrefix = "🏮uploadFile(accessToken:fileName:fileType:data:completion:)-";
const char* kListPrefix = "🏮getListOfFiles(accessToken:fileType:completion:)-";
const char* kUpdatePrefix = "🏮updateFile(accessToken:fileUID:name:data:fileType:completion:)-";
const char* kInfoPrefix = "🏮getInfoFile(accessToken:fileUID:completion:)-";

// The bearer token goes to the API server's own origin only.
bool mayCarryToken(const std::string& address) {
    auto target = Url::parse(address);
    auto api = Url::parse(Endpoints::shared().apiServer());
    return target && api && target->scheme == "https" && target->sameOrigin(*api);
}

// The token server's own refusal of the tokens it was shown. A server error, a
// time-out or no network says nothing about them.
bool refusedByServer(const HttpAnswer& answer) {
    return answer.transported &&
           (answer.status == 400 || answer.status == 401 || answer.status == 403);
}

bool acceptedAnswer(const HttpAnswer& answer, std::string* error) {
    if (!answer.transported) {
        *error = answer.error;
        return false;
    }
    if (!answer.accepted()) {
        *error = "Response status code was unacceptable: " + std::to_string(answer.status) + ".";
        return false;
    }
    return true;
}

std::optional<nlohmann::json> acceptedJson(const HttpAnswer& answer, std::string* error) {
    if (!acceptedAnswer(answer, error)) return std::nullopt;
    auto json = parseAnswer(answer.body);
    if (!json) *error = "Response could not be serialized: not JSON.";
    return json;
}

using MainWork = HttpSession::MainWork;

// The completion's call with values read on the worker; none without a completion. The
// completion moves into the call, so whatever it holds is let go on the main queue.
template <class Completion, class... Values>
MainWork later(Completion completion, Values... values) {
    if (!completion) return {};
    return [completion = std::move(completion), ... values = std::move(values)] {
        completion(values...);
    };
}

// A large value the completion has seen goes back to a worker to be freed there.
template <class Value>
void freeOffMain(Value& value) {
    Platform::DispatchQueue::globalBackground()->async(
        [held = std::make_shared<Value>(std::move(value))]() mutable { held.reset(); });
}

}  // namespace

std::shared_ptr<WayfernManager> WayfernManager::wayfernManager;

WayfernManager::WayfernManager() : httpSession(std::make_shared<HttpSession>()) {}
WayfernManager::~WayfernManager() = default;

std::shared_ptr<WayfernManager> WayfernManager::instance() {
    if (!wayfernManager) wayfernManager = std::make_shared<WayfernManager>();
    return wayfernManager;
}

void WayfernManager::setWayfernCredentials(WayfernNetworkType credentialType) {
    if (credentialType == WayfernNetworkType::TESSARO_STAGING) {
        credentialsConfigFile = "stagingTessaroCredentials";
        useStagingAPI();
    }
    nlohmann::json file = JSONHelper::openFileAndReadJSON(credentialsConfigFile);
    nlohmann::json info = JSONHelper::openFileAndReadJSON("Info");
    std::string version = info.is_object() ? text(info, "CFBundleShortVersionString") : "";
    if (version.empty()) version = "0.0";
    WayfernlinkCredentials record;
    bool object = file.is_object();
    record.clientId = object ? text(file, "clientId") : "";
    record.clientSecret = object ? text(file, "clientSecret") : "";
    record.redirectURI = object ? text(file, "redirectURI") : "";
    record.stateCode = object ? text(file, "stateCode") : "";
    record.scopes = object ? text(file, "scopes") : "";
    record.redirectionHost = object ? text(file, "redirectionHost") : "";
    record.clientVersion = "0.0";
    record.version = version;
    wayfernCredentials = record;
}

void WayfernManager::useStagingAPI() { Endpoints::shared().useStaging(); }

void WayfernManager::setCredentialConfigFile(const std::string& file) {
    credentialsConfigFile = file;
}

std::string WayfernManager::getLoginURL() {
    const auto& c = wayfernCredentials;
    // A fresh state and verifier for every sign-in; the state is never the configured one.
    m_pending = Pending{randomHex(16), randomBase64url(32)};
    return Endpoints::shared().SIGNIN_URL_STRING + "client_id=" + percentEncode(c.clientId) +
           "&redirect_uri=" + percentEncode(c.redirectURI) + "&response_type=code" +
           "&scope=" + percentEncode(c.scopes) + "&state=" + m_pending->state +
           "&code_challenge=" + pkceChallenge(m_pending->verifier) + "&code_challenge_method=S256";
}

std::string WayfernManager::getLogoutURL(const std::string& accessToken) {
    const auto& c = wayfernCredentials;
    return Endpoints::shared().SIGNOUT_URL_STRING + "token=" + percentEncode(accessToken) +
           "&client_id=" + percentEncode(c.clientId) +
           "&redirect_uri=" + percentEncode(c.redirectURI) +
           "&response_type=code&scope=" + percentEncode(c.scopes) +
           "&state=" + percentEncode(c.stateCode) + "&goto";
}

namespace {

ListenerSlot<WayfernManager::UrlOpener>& urlOpeners() {
    static ListenerSlot<WayfernManager::UrlOpener> slot;
    return slot;
}

bool formsHttpsUrl(const std::string& text) {
    if (text.rfind("https://", 0) != 0 || text.size() == 8) return false;
    for (unsigned char c : text)
        if (c <= 0x20 || c == 0x7F) return false;
    return true;
}

void openOutside(const std::string& url) {
    if (auto* opener = urlOpeners().get(); opener && formsHttpsUrl(url)) opener->openURL(url);
}

}  // namespace

ListenerSlot<WayfernManager::UrlOpener>::Registration WayfernManager::attach(UrlOpener& opener) {
    return {urlOpeners(), opener};
}

namespace {

ListenerSlot<WayfernManager::TokenRefusalListener>& refusalListeners() {
    static ListenerSlot<WayfernManager::TokenRefusalListener> slot;
    return slot;
}

}  // namespace

ListenerSlot<WayfernManager::TokenRefusalListener>::Registration WayfernManager::attach(
    TokenRefusalListener& listener) {
    return {refusalListeners(), listener};
}

void WayfernManager::sendFileRequest(HttpRequest request, const std::string& accessToken,
                                     std::function<MainWork(HttpAnswer)> reader) {
    // A request the token does not go with (another origin) says nothing of it.
    const std::string carried = mayCarryToken(request.url) ? accessToken : std::string();
    httpSession->send(
        std::move(request),
        [reader = std::move(reader), accessToken = carried](HttpAnswer answer) -> MainWork {
            // Only the API server's own refusal: no answer, or another status, says nothing of
            // the token.
            const bool refused = answer.transported && answer.status == 401;
            MainWork work = reader(std::move(answer));
            if (!refused) return work;
            return [work = std::move(work), accessToken] {
                if (work) work();
                // Every call a token made is refused alike: the application hears of it once.
                static std::string toldOf;
                if (accessToken.empty() || accessToken == toldOf) return;
                toldOf = accessToken;
                if (auto* listener = refusalListeners().get()) listener->accessTokenRefused();
            };
        });
}

void WayfernManager::showLoginView() { openOutside(getLoginURL()); }

void WayfernManager::showLogoutView(const std::string& accessToken) {
    openOutside(getLogoutURL(accessToken));
}

void WayfernManager::logoutOfWayfern(const std::string& accessToken) {
    HttpRequest request{"GET",
                        getLogoutURL(accessToken),
                        {"client_secret: " + wayfernCredentials.clientVersion},
                        {}};
    httpSession->send(std::move(request), [](HttpAnswer) { return MainWork(); });
}

bool WayfernManager::getAccessTokenAfterLogin(const std::string& answerUrl,
                                              LoginCompletion completion) {
    if (!m_pending) return false;
    auto code = codeOfAnswerAddress(answerUrl, wayfernCredentials.redirectURI, m_pending->state);
    if (!code) return false;
    std::string verifier = m_pending->verifier;
    m_pending.reset();  // the state is used up
    const auto& c = wayfernCredentials;
    const auto& url = Endpoints::shared().GET_TOKEN_URL();
    HttpRequest request{"POST",
                        url ? url->text : std::string(),
                        {"client_secret: " + c.clientVersion,
                         "Content-Type: application/x-www-form-urlencoded; charset=utf-8"},
                        formBody({{"code", *code},
                                  {"client_id", c.clientId},
                                  {"grant_type", Endpoints::shared().GRANT_TYPE_DEFAULT},
                                  {"redirect_uri", c.redirectURI},
                                  {"client_secret", c.clientSecret},
                                  {"code_verifier", verifier}})};
    httpSession->send(std::move(request), [completion](HttpAnswer answer) mutable {
        std::string error;
        auto json = acceptedJson(answer, &error);
        if (!json) {
            say(failureLine(kLoginPrefix, 99, "-" + error));
            return later(std::move(completion), false, std::string(), std::string(), error);
        }
        say("✅ - login - Successful");
        static const int lines[4] = {76, 81, 87, 92};
        TokenAnswer tokens = decodeTokenAnswer(*json, lines, true);
        if (!tokens.ok) {
            say(failureLine(kLoginPrefix, tokens.line, tokens.detail));
            return later(std::move(completion), false, std::string(), std::string(), std::string());
        }
        return later(std::move(completion), true, tokens.accessToken, tokens.refreshToken,
                     std::string());
    });
    return true;
}

void WayfernManager::getANewAccessTokenWithRefreshToken(const std::string& currentRefreshToken,
                                                        RefreshCompletion completion) {
    const auto& c = wayfernCredentials;
    const auto& url = Endpoints::shared().GET_TOKEN_FROM_REFRESH_TOKEN_URL();
    HttpRequest request{"POST",
                        url ? url->text : std::string(),
                        {"client_secret: " + c.clientVersion,
                         "Content-Type: application/x-www-form-urlencoded; charset=utf-8"},
                        formBody({{"refresh_token", currentRefreshToken},
                                  {"client_id", c.clientId},
                                  {"grant_type", Endpoints::shared().GRANT_TYPE_DEFAULT},
                                  {"redirect_uri", c.redirectURI},
                                  {"client_secret", c.clientSecret}})};
    httpSession->send(std::move(request), [completion](HttpAnswer answer) mutable {
        std::string error;
        auto json = acceptedJson(answer, &error);
        if (!json) {
            say(failureLine(kRefreshPrefix, 144, "-" + error));
            return later(std::move(completion), false, std::string(), std::string(),
                         refusedByServer(answer));
        }
        say("✅ - AskToken - Successful");
        static const int lines[4] = {121, 127, 132, 137};
        // A new access token alone is a success: the stored refresh token stays.
        TokenAnswer tokens = decodeTokenAnswer(*json, lines, false);
        if (!tokens.ok) {
            say(failureLine(kRefreshPrefix, tokens.line, tokens.detail));
            // An accepted answer without tokens is no refusal either.
            return later(std::move(completion), false, std::string(), std::string(), false);
        }
        return later(std::move(completion), true, tokens.accessToken, tokens.refreshToken, false);
    });
}

void WayfernManager::checkIfAccessTokenIsValid(const std::string& token,
                                               IntrospectCompletion completion) {
    const auto& c = wayfernCredentials;
    const auto& url = Endpoints::shared().TOKEN_VALIDITY_URL();
    HttpRequest request{"POST",
                        url ? url->text : std::string(),
                        {"client_secret: " + c.clientVersion,
                         "Content-Type: application/x-www-form-urlencoded; charset=utf-8"},
                        formBody({{"token", token},
                                  {"token_type", "access_token"},
                                  {"client_id", c.clientId},
                                  {"client_secret", c.clientSecret}})};
    httpSession->send(std::move(request), [completion](HttpAnswer answer) mutable {
        std::string error;
        auto json = acceptedJson(answer, &error);
        if (!json) {
            say(failureLine(kIntrospectPrefix, 183, "-" + error));
            return later(std::move(completion), false, nlohmann::json::object());
        }
        say("✅ - introspect success - Successful");
        IntrospectionAnswer result = decodeIntrospection(*json);
        if (!result.ok) {
            say(result.inactive ? result.detail
                                : failureLine(kIntrospectPrefix, result.line, result.detail));
            return later(std::move(completion), false, nlohmann::json::object());
        }
        return later(std::move(completion), true, std::move(result.data));
    });
}

namespace {

HttpRequest fileRequest(const std::string& method, const std::string& url, const std::string& token,
                        const std::string& clientVersion, std::string body = {}) {
    HttpRequest request{method, url, {"client_secret: " + clientVersion}, std::move(body)};
    if (mayCarryToken(url)) request.headers.push_back("Authorization: Bearer " + token);
    if (!request.body.empty()) request.headers.push_back("Content-Type: application/json");
    return request;
}

// A file's own address. "." or ".." would name the folder of the files or the one above it once
// the address is made plain, so a delete would be sent there: such an identifier has none, and
// the request fails unsent.
std::string fileAddress(const std::string& fileUID) {
    if (fileUID == "." || fileUID == "..") return {};
    return Endpoints::shared().FILES_URL + percentEncode(fileUID);
}

void reportFileFailure(const char* prefix, const FileAnswer& result) {
    if (result.line == 0)
        say(result.detail);
    else
        say(failureLine(prefix, result.line, result.detail));
}

}  // namespace

void WayfernManager::uploadFile(const std::string& accessToken, const std::string& fileName,
                                const std::string& fileType, const std::string& data,
                                UploadCompletion completion) {
    auto request =
        fileRequest("POST", Endpoints::shared().FILES_URL, accessToken,
                    wayfernCredentials.clientVersion, uploadBody(fileName, fileType, data));
    sendFileRequest(std::move(request), accessToken, [completion](HttpAnswer answer) mutable {
        std::string error;
        auto json = acceptedJson(answer, &error);
        if (!json) {
            say(error);
            return later(std::move(completion), false, std::string(), std::string());
        }
        FileAnswer result = decodeFileAnswer(*json, FileAnswerKind::Upload);
        if (!result.ok) {
            reportFileFailure(kUploadPrefix, result);
            return later(std::move(completion), false, std::string(), std::string());
        }
        return later(std::move(completion), true, text(result.data, "uid"),
                     text(result.data, "updatedDate"));
    });
}

void WayfernManager::getListOfFiles(const std::string& accessToken, const std::string& fileType,
                                    ListCompletion completion) {
    auto request = fileRequest("GET", Endpoints::shared().FILES_LIST_URL + percentEncode(fileType),
                               accessToken, wayfernCredentials.clientVersion);
    sendFileRequest(
        std::move(request), accessToken, [completion](HttpAnswer answer) mutable -> MainWork {
            std::string error;
            bool tooMany = false;
            std::optional<nlohmann::json> json;
            if (acceptedAnswer(answer, &error) && !(json = parseListAnswer(answer.body, &tooMany)))
                error = tooMany ? "too many files" : "Response could not be serialized: not JSON.";
            answer.body = {};
            if (!json) {
                say(failureLine(kListPrefix, 93, "-" + error));
                return later(std::move(completion), false, nlohmann::json::array());
            }
            say("✅ get list of file success");
            FileAnswer result = decodeFileAnswer(*json, FileAnswerKind::List);
            json.reset();
            if (!result.ok || result.line) reportFileFailure(kListPrefix, result);
            if (!completion) return {};
            bool ok = result.ok;
            nlohmann::json list = ok ? std::move(result.data) : nlohmann::json::array();
            return [completion = std::move(completion), ok, list = std::move(list)]() mutable {
                completion(ok, list);
                freeOffMain(list);
            };
        });
}

void WayfernManager::loadFile(const std::string& accessToken, const std::string& directUrl,
                              LoadCompletion completion) {
    auto request = fileRequest("GET", directUrl, accessToken, wayfernCredentials.clientVersion);
    sendFileRequest(
        std::move(request), accessToken, [completion](HttpAnswer answer) mutable -> MainWork {
            std::string error = answer.error;
            std::optional<std::string> content;
            if (answer.transported && !answer.accepted())
                error =
                    "Response status code was unacceptable: " + std::to_string(answer.status) + ".";
            else if (answer.transported &&
                     !(content = textInCharset(answer.body, charsetOf(answer.contentType))))
                error = "Response could not be decoded as text.";
            answer.body = {};
            if (!content) {
                say("🏮 fail load file-" + error);
                return later(std::move(completion), false, std::string());
            }
            say("✅ Load file success");
            if (!completion) return {};
            return [completion = std::move(completion), content = std::move(*content)]() mutable {
                completion(true, content);
                freeOffMain(content);
            };
        });
}

void WayfernManager::updateFile(const std::string& accessToken, const std::string& fileUID,
                                const std::string& name, const std::optional<std::string>& data,
                                const std::string& fileType, UpdateCompletion completion) {
    auto request = fileRequest("PUT", fileAddress(fileUID), accessToken,
                               wayfernCredentials.clientVersion, updateBody(fileType, name, data));
    sendFileRequest(std::move(request), accessToken,
                    [completion, fileUID](HttpAnswer answer) mutable {
                        std::string error;
                        auto json = acceptedJson(answer, &error);
                        if (!json) {
                            say("🏮 fail update file-" + error);
                            return later(std::move(completion), false, std::string());
                        }
                        say("✅ Update file " + fileUID + " success");
                        FileAnswer result = decodeFileAnswer(*json, FileAnswerKind::Update);
                        if (!result.ok) {
                            reportFileFailure(kUpdatePrefix, result);
                            return later(std::move(completion), false, std::string());
                        }
                        return later(std::move(completion), true, text(result.data, "updatedDate"));
                    });
}

void WayfernManager::deleteFile(const std::string& accessToken, const std::string& fileUID,
                                bool permanently, DeleteCompletion completion) {
    std::string url = fileAddress(fileUID);
    if (permanently && !url.empty()) url += "?permanentlyDelete=true";
    auto request = fileRequest("DELETE", url, accessToken, wayfernCredentials.clientVersion);
    sendFileRequest(
        std::move(request), accessToken, [completion, fileUID](HttpAnswer answer) mutable {
            std::string error;
            auto json = acceptedJson(answer, &error);
            if (!json) {
                say("🏮 Fail delete file-" + error);
                return later(std::move(completion), false);
            }
            // Errors the server reports are a failure, whatever else the answer holds.
            auto errors = json->is_object() ? json->find("errors") : json->end();
            if (json->is_object() && errors != json->end() && errors->is_array() &&
                !errors->empty()) {
                say("🏮 error " +
                    errors->dump(-1, ' ', true, nlohmann::json::error_handler_t::replace));
                return later(std::move(completion), false);
            }
            say("✅ Delete file " + fileUID + " success ");
            return later(std::move(completion), true);
        });
}

void WayfernManager::getInfoFile(const std::string& accessToken, const std::string& fileUID,
                                 InfoCompletion completion) {
    auto request =
        fileRequest("GET", fileAddress(fileUID), accessToken, wayfernCredentials.clientVersion);
    sendFileRequest(std::move(request), accessToken, [completion](HttpAnswer answer) mutable {
        // The status only: the answer may carry the user's data.
        say("** " +
            (answer.transported ? std::to_string(answer.status) : std::string("no answer")));
        std::string error;
        auto json = acceptedJson(answer, &error);
        if (!json) {
            say(failureLine(kInfoPrefix, 213, "-" + error));
            return later(std::move(completion), false, nlohmann::json::object());
        }
        say("✅ get info file success");
        FileAnswer result = decodeFileAnswer(*json, FileAnswerKind::Info);
        if (!result.ok) {
            reportFileFailure(kInfoPrefix, result);
            return later(std::move(completion), false, nlohmann::json::object());
        }
        if (result.line)
            reportFileFailure(kInfoPrefix, result);
        else {
            std::string names = "[";
            for (auto it = json->begin(); it != json->end(); ++it)
                names += std::string(names.size() > 1 ? ", " : "") + "\"" + it.key() + "\"";
            say("**" + names + "]");
        }
        return later(std::move(completion), true, std::move(result.data));
    });
}

WayfernNetworkType requestedNetworkType() {
    std::string value = setting("PLENDRA_STAGING_API");
    bool staging =
        value == "1" || value == "true" || value == "TRUE" || value == "yes" || value == "YES";
    return staging ? WayfernNetworkType::TESSARO_STAGING : WayfernNetworkType::TESSARO_PROD;
}

}  // namespace Wayfernlink
