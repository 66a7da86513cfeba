#include "Wayfernlink/WayfernWebLoginViewModel.h"

#include <cstdio>

#include "Wayfernlink/Keychain.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"

namespace Wayfernlink {
namespace {

std::string text(const nlohmann::json& record, const char* key) {
    auto it = record.is_object() ? record.find(key) : record.end();
    return record.is_object() && it != record.end() && it->is_string() ? it->get<std::string>()
                                                                       : std::string();
}

}  // namespace

std::shared_ptr<WayfernWebLoginViewModel> WayfernWebLoginViewModel::instance() {
    static std::shared_ptr<WayfernWebLoginViewModel> shared =
        std::make_shared<WayfernWebLoginViewModel>();
    return shared;
}

void WayfernWebLoginViewModel::setIsLoggedIn(bool value) {
    m_isLoggedIn = value;
    if (auto* l = m_screens.get()) l->updateNimbrelButton();
}

void WayfernWebLoginViewModel::closeWebView() {
    if (auto* l = m_webViews.get()) l->closeWebView();
}

void WayfernWebLoginViewModel::loginToWayfern() {
    if (auto* l = m_webViews.get()) l->showLoginView();
}

void WayfernWebLoginViewModel::askTokenAfterLoginView(const std::string& url) {
    if (auto* l = m_screens.get()) l->hideWebView();
    bool sent = WayfernManager::instance()->getAccessTokenAfterLogin(
        url,
        [this, life = std::weak_ptr(m_life)](bool success, const std::string& accessToken,
                                             const std::string& refreshToken, const std::string&) {
            if (!success) {
                std::puts("error");
                std::fflush(stdout);
                if (auto* l = life.expired() ? nullptr : m_screens.get()) l->connectingFailed({});
                return;
            }
            // Tokens that cannot be kept would end the sign-in in silence.
            std::string reason;
            const bool kept =
                WayfernUserDefaultsManager().keepTokens(refreshToken, accessToken, &reason);
            if (life.expired()) return;
            if (!kept) {
                if (auto* l = m_screens.get())
                    l->connectingFailed(
                        "The cloud sign-in could not be kept on this computer: " + reason + ".");
                return;
            }
            checkIfTokenIsValid();
        });
    // An answer address that is not this sign-in's ends it as a failure.
    if (auto* l = m_screens.get(); l && !sent) l->connectingFailed({});
}

void WayfernWebLoginViewModel::checkIfTokenIsValid() {
    WayfernUserDefaultsManager defaults;
    std::string token = defaults.getAccessToken();
    if (token.empty()) return;
    WayfernManager::instance()->checkIfAccessTokenIsValid(
        token,
        [this, token, life = std::weak_ptr(m_life)](bool success, const nlohmann::json& user) {
            WayfernUserDefaultsManager defaults;
            // The user signed out, or another answer replaced the token, meanwhile.
            if (defaults.getAccessToken() != token) return;
            // An answer that names no user would empty the account's values (the account the
            // projects are linked under among them): it counts as a failed check.
            if (success && !text(user, "user_uid").empty()) {
                defaults.setUserId(text(user, "user_uid"));
                defaults.setFirstName(text(user, "user_firstname"));
                defaults.setLastName(text(user, "user_lastname"));
                defaults.setMail(text(user, "user_email"));
                if (life.expired()) return;
                // The sign-in holds, but the account screen would show no name in silence.
                const std::string unkept = WayfernUserDefaultsManager::notKeptReason();
                if (auto* l = m_screens.get(); l && !unkept.empty())
                    l->connectingFailed(
                        "You are signed in, but your name and e-mail address are not kept on "
                        "this computer: " +
                        unkept + ".");
                setIsLoggedIn(true);
                return;
            }
            if (!life.expired() && !defaults.getRefreshToken().empty())
                askAccessTokenWithRefreshToken();
        });
}

void WayfernWebLoginViewModel::askAccessTokenWithRefreshToken() {
    WayfernUserDefaultsManager defaults;
    std::string refreshToken = defaults.getRefreshToken();
    WayfernManager::instance()->getANewAccessTokenWithRefreshToken(
        refreshToken, [this, refreshToken, life = std::weak_ptr(m_life)](
                          bool success, const std::string& accessToken,
                          const std::string& newRefreshToken, bool refused) {
            WayfernUserDefaultsManager defaults;
            // An answer for tokens no longer kept (a sign-out, a new sign-in or another
            // refresh came first) neither signs the user in again nor out.
            if (defaults.getRefreshToken() != refreshToken) return;
            if (success) {
                defaults.setAccessToken(accessToken);
                // An answer without a new refresh token keeps the stored one.
                if (!newRefreshToken.empty()) defaults.setRefreshToken(newRefreshToken);
                if (!life.expired()) setIsLoggedIn(true);
                return;
            }
            if (life.expired()) return;
            if (refused) {
                // The server will not renew these tokens: keeping them would only fail again.
                signedOut(false);
            } else {
                setIsLoggedIn(!defaults.getRefreshToken().empty());
            }
            if (auto* l = m_webViews.get()) l->showLoginView();
            if (auto* l = m_screens.get()) l->connectingFailed({});
        });
}

void WayfernWebLoginViewModel::signedOut(bool dialogue) {
    WayfernUserDefaultsManager defaults;
    defaults.setUserId("");
    defaults.setFirstName("");
    defaults.setLastName("");
    defaults.setAccessToken("");
    // The access token goes too when no refresh token guards it any more.
    KeychainPasswordItem access(KeychainConfiguration::serviceName, "TS",
                                KeychainConfiguration::accessGroup);
    try {
        access.savePassword("");
    } catch (const KeychainError&) {
    }
    defaults.setRefreshToken("");
    if (auto* l = m_webViews.get()) l->clearWebSession();
    setIsLoggedIn(false);
    if (auto* l = m_screens.get(); l && dialogue) l->showLogoutDialogue();
}

void WayfernWebLoginViewModel::logoutFromWayfern() {
    // The shared manager: its credentials are the ones the user signed in with.
    WayfernUserDefaultsManager defaults;
    WayfernManager::instance()->logoutOfWayfern(defaults.getAccessToken());
    signedOut(true);
}

}  // namespace Wayfernlink
