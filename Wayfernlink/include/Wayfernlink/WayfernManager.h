#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "Platform/ListenerSlot.h"
#include "Wayfernlink/Endpoints.h"
#include "Wayfernlink/WayfernlinkCredentials.h"

namespace Wayfernlink {

using Platform::ListenerSlot;

class HttpSession;
struct HttpRequest;
struct HttpAnswer;

// Talks to the account server and the API server. Operations return at once;
// each completion runs once on the main queue (Platform::DispatchQueue::main()),
// given values already read: answers are parsed and decoded on a worker.
class WayfernManager {
public:
    using LoginCompletion =
        std::function<void(bool success, const std::string& accessToken,
                           const std::string& refreshToken, const std::string& error)>;
    // `refused` is true when the account server refused the refresh token (400, 401 or 403),
    // false when it failed otherwise (a server error, a time-out, no network).
    using RefreshCompletion = std::function<void(bool success, const std::string& accessToken,
                                                 const std::string& refreshToken, bool refused)>;
    using IntrospectCompletion = std::function<void(bool success, const nlohmann::json& userInfo)>;
    using UploadCompletion = std::function<void(bool success, const std::string& fileUid,
                                                const std::string& updatedDate)>;
    using ListCompletion = std::function<void(bool success, const nlohmann::json& list)>;
    using LoadCompletion = std::function<void(bool success, const std::string& data)>;
    using UpdateCompletion = std::function<void(bool success, const std::string& updatedDate)>;
    using DeleteCompletion = std::function<void(bool success)>;
    using InfoCompletion = std::function<void(bool success, const nlohmann::json& record)>;

    WayfernManager();
    ~WayfernManager();
    WayfernManager(const WayfernManager&) = delete;
    WayfernManager& operator=(const WayfernManager&) = delete;

    // The shared manager (none at start); instance() makes and stores one when none is.
    static std::shared_ptr<WayfernManager> wayfernManager;
    static std::shared_ptr<WayfernManager> instance();

    WayfernlinkCredentials wayfernCredentials;
    std::string credentialsConfigFile = "productionTessaroCredentials";

    void setWayfernCredentials(WayfernNetworkType credentialType);
    void useStagingAPI();
    void setCredentialConfigFile(const std::string& file);

    // The sign-in address. Each call starts a new sign-in: a new random state and
    // PKCE verifier, of which the next matching answer address uses up both.
    std::string getLoginURL();
    std::string getLogoutURL(const std::string& accessToken);
    void logoutOfWayfern(const std::string& accessToken);

    // The application's URL opener, which shows an address outside the application; the
    // application attaches one for as long as it runs. None by default, so nothing is opened.
    class UrlOpener {
    public:
        virtual void openURL(const std::string& url) = 0;

    protected:
        ~UrlOpener() = default;
    };
    [[nodiscard]] static ListenerSlot<UrlOpener>::Registration attach(UrlOpener& opener);
    // The application's listener of the API server's refusals (401) of the access token a
    // file call carried, which a failed call's completion does not tell from no network.
    // Told on the main queue after that call's completion, once a token.
    class TokenRefusalListener {
    public:
        virtual void accessTokenRefused() = 0;

    protected:
        ~TokenRefusalListener() = default;
    };
    [[nodiscard]] static ListenerSlot<TokenRefusalListener>::Registration attach(
        TokenRefusalListener& listener);
    // Hand the sign-in or sign-out address to the opener; an address that does not form an
    // https URL (no server set, a blank) opens nothing.
    void showLoginView();
    void showLogoutView(const std::string& accessToken);

    // False, sending nothing and never calling the completion, when the address is
    // not this sign-in's answer (redirect, state or code do not match).
    bool getAccessTokenAfterLogin(const std::string& answerUrl, LoginCompletion completion);
    void getANewAccessTokenWithRefreshToken(const std::string& currentRefreshToken,
                                            RefreshCompletion completion);
    void checkIfAccessTokenIsValid(const std::string& token, IntrospectCompletion completion);

    void uploadFile(const std::string& accessToken, const std::string& fileName,
                    const std::string& fileType, const std::string& data,
                    UploadCompletion completion);
    void getListOfFiles(const std::string& accessToken, const std::string& fileType,
                        ListCompletion completion);
    void loadFile(const std::string& accessToken, const std::string& directUrl,
                  LoadCompletion completion);
    void updateFile(const std::string& accessToken, const std::string& fileUID,
                    const std::string& name, const std::optional<std::string>& data,
                    const std::string& fileType, UpdateCompletion completion);
    void deleteFile(const std::string& accessToken, const std::string& fileUID, bool permanently,
                    DeleteCompletion completion);
    void getInfoFile(const std::string& accessToken, const std::string& fileUID,
                     InfoCompletion completion);

private:
    struct Pending {
        std::string state;
        std::string verifier;
    };
    // A file call's request, its answer read by `reader`, a refusal of its token told.
    void sendFileRequest(HttpRequest request, const std::string& accessToken,
                         std::function<std::function<void()>(HttpAnswer)> reader);

    std::optional<Pending> m_pending;
    std::shared_ptr<HttpSession> httpSession;
};

// The server set the design app asks for: PLENDRA_STAGING_API true gives staging.
WayfernNetworkType requestedNetworkType();

}  // namespace Wayfernlink
