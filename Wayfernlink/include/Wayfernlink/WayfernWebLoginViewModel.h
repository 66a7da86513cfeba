#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Wayfernlink {

// Whether the user is signed in, and the sign-in, check, refresh and sign-out
// that change it. Runs on the main thread; screens hear of changes only
// through the callbacks they store here.
class WayfernWebLoginViewModel {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<WayfernWebLoginViewModel> instance();

    bool isLoggedIn() const { return m_isLoggedIn; }
    // Every assignment, of the same value too, calls updateNimbrelButton.
    void setIsLoggedIn(bool value);

    Callback updateNimbrelButton;
    Callback showLoginView;
    Callback hideWebView;
    Callback closeWebView;
    Callback showLogoutDialogue;
    Callback connectingFailed;
    // Set by the sign-in web view: forgets the web session (cookies, cache) at every sign-out.
    Callback clearWebSession;
    std::function<void(const std::string&)> showErrorNimbrelMessage;
    std::function<void(const std::string&, const std::string&, const std::string&)>
        showMoreRecentVersiontMessage;
    std::function<void(bool)> reloadProjectList;
    std::function<void(const std::string&, bool)> updatesSynchronisationInfoForProject;

    virtual ~WayfernWebLoginViewModel() = default;
    virtual void checkIfTokenIsValid();
    virtual void askAccessTokenWithRefreshToken();
    virtual void askTokenAfterLoginView(const std::string& url);
    virtual void loginToWayfern();
    virtual void logoutFromWayfern();

private:
    // Clears the tokens and the account's values, then tells the screens.
    void signedOut(bool dialogue);
    bool m_isLoggedIn = false;
};

}  // namespace Wayfernlink
