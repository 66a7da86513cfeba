#pragma once

#include <memory>
#include <string>

#include "Platform/ListenerSlot.h"

namespace Wayfernlink {

using Platform::ListenerSlot;

// Whether the user is signed in, and the sign-in, check, refresh and sign-out
// that change it. Runs on the main thread; screens hear of changes only through
// the listeners they attach here for their life. The app's screen and the sign-in
// web view listen side by side, each told what is meant for it.
class WayfernWebLoginViewModel {
public:
    // The app's screen that shows the sign-in state (the project list).
    class Screen {
    public:
        virtual void updateNimbrelButton() = 0;
        virtual void hideWebView() = 0;
        virtual void showLogoutDialogue() = 0;
        // The reason, in plain words, when one is known; empty otherwise.
        virtual void connectingFailed(const std::string& reason) = 0;

    protected:
        ~Screen() = default;
    };
    // The sign-in web view.
    class WebView {
    public:
        virtual void showLoginView() = 0;
        virtual void closeWebView() = 0;
        // Forgets the web session (cookies, cache) at every sign-out.
        virtual void clearWebSession() = 0;

    protected:
        ~WebView() = default;
    };
    // For a host that tells its screens through the model; the model itself never tells these.
    class Host {
    public:
        virtual void showErrorNimbrelMessage(const std::string& message) = 0;
        virtual void showMoreRecentVersiontMessage(const std::string& url, const std::string& name,
                                                   const std::string& uid) = 0;
        virtual void reloadProjectList(bool complete) = 0;
        virtual void updatesSynchronisationInfoForProject(const std::string& orbuid,
                                                          bool synchronised) = 0;

    protected:
        ~Host() = default;
    };

    static std::shared_ptr<WayfernWebLoginViewModel> instance();

    WayfernWebLoginViewModel() = default;
    WayfernWebLoginViewModel(const WayfernWebLoginViewModel&) = delete;
    WayfernWebLoginViewModel& operator=(const WayfernWebLoginViewModel&) = delete;
    virtual ~WayfernWebLoginViewModel() = default;

    [[nodiscard]] ListenerSlot<Screen>::Registration attach(Screen& screen) {
        return {m_screens, screen};
    }
    [[nodiscard]] ListenerSlot<WebView>::Registration attach(WebView& webView) {
        return {m_webViews, webView};
    }
    [[nodiscard]] ListenerSlot<Host>::Registration attach(Host& host) { return {m_hosts, host}; }
    Host* host() const { return m_hosts.get(); }

    bool isLoggedIn() const { return m_isLoggedIn; }
    // Every assignment, of the same value too, tells updateNimbrelButton.
    void setIsLoggedIn(bool value);
    // The app closes the sign-in container: the web view attached stops its page.
    void closeWebView();

    virtual void checkIfTokenIsValid();
    virtual void askAccessTokenWithRefreshToken();
    virtual void askTokenAfterLoginView(const std::string& url);
    virtual void loginToWayfern();
    virtual void logoutFromWayfern();

private:
    // Clears the tokens and the account's values, then tells the screens.
    void signedOut(bool dialogue);
    bool m_isLoggedIn = false;
    // Expires with the model: an answer that comes later keeps its tokens and tells no one.
    std::shared_ptr<const bool> m_life = std::make_shared<const bool>(true);
    ListenerSlot<Screen> m_screens;
    ListenerSlot<WebView> m_webViews;
    ListenerSlot<Host> m_hosts;
};

}  // namespace Wayfernlink
