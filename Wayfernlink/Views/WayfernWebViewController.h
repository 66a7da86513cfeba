#pragma once

#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QUrl>
#include <QWidget>
#include <memory>

#include "Wayfernlink/WayfernWebLoginViewModel.h"

class QWebEngineView;
class QWebEngineProfile;

namespace Wayfernlink {

// The account service's sign-in page in an embedded web view. Every navigation
// to the redirection host goes to the view model and is never loaded; other
// pages load only over https, with no file access and no page bridge. The
// profile (cookies, cache) lives in $XDG_DATA_HOME/Wayfernlink/ and is cleared
// at sign-out; its cookies go too when a view is made while no one is signed in. The view listens
// to the shared sign-in model for its life.
class WayfernWebViewController : public QWidget {
    Q_OBJECT
public:
    explicit WayfernWebViewController(QWidget* parent = nullptr);
    ~WayfernWebViewController() override;

    static inline const QString WEB_VIEW_REGEX = QStringLiteral("13_6");
    static inline const QString kUserAgentTemplate = QStringLiteral(
        "Mozilla/5.0 (iPad; CPU OS 13_6 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
        "CriOS/83.0.4147.71 Mobile/15E148 Safari/604.1");
    // The system's version: VERSION_ID of os-release.
    const QString WEB_VIEW_REPLACEMENT;

    QWebEngineView* webView() const { return m_webView; }
    std::shared_ptr<WayfernWebLoginViewModel> wayfernWebLoginViewModel();
    bool isNetworkConnected = false;
    QProgressBar* activityIndicator() const { return m_activityIndicator; }
    QLabel* messageLabel() const { return m_messageLabel; }
    QLabel* messageLabel1() const { return m_messageLabel1; }

    virtual void showLoginView();
    // True to let the navigation go ahead.
    virtual bool decidePolicyFor(const QUrl& url);
    virtual void didFailProvisionalNavigation();
    virtual void didFinish();
    QString modifyUserAgent(const QString& originalUserAgent) const;

    static QString systemVersion();

protected:
    virtual void viewDidLoad();
    virtual void viewWillAppear();
    virtual void viewDidAppear();
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The model's notices to the view. The model reloads the sign-in page only once the view
    // has appeared: before, the page the view loads when made is the one.
    class SignInLink : public WayfernWebLoginViewModel::WebView {
    public:
        explicit SignInLink(WayfernWebViewController& view) : m_view(view) {}
        void showLoginView() override;
        void closeWebView() override;
        void clearWebSession() override;
        bool appeared = false;

    private:
        WayfernWebViewController& m_view;
    };

    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_webView = nullptr;
    const std::shared_ptr<WayfernWebLoginViewModel> m_viewModel;
    SignInLink m_signInLink{*this};
    const ListenerSlot<WayfernWebLoginViewModel::WebView>::Registration m_signInRegistration;
    QPointer<QProgressBar> m_activityIndicator;
    QPointer<QLabel> m_messageLabel, m_messageLabel1;
    bool m_redirectCaught = false;
    QUrl m_lastRedirect;
};

// Pushes the sign-in web view onto the stacked widget it is placed in (the
// navigation), without animation; outside one it pushes nothing.
class LaunchWayfernViewController : public QWidget {
    Q_OBJECT
public:
    explicit LaunchWayfernViewController(QWidget* parent = nullptr);
    virtual void viewDidLoad();
    WayfernWebViewController* pushed() const { return m_pushed; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<WayfernWebViewController> m_pushed;
    bool m_loaded = false;
};

}  // namespace Wayfernlink
