#include "WayfernWebViewController.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTimer>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>

#include "Platform/Folders.h"
#include "Wayfernlink/WayfernManager.h"
#include "Wayfernlink/WayfernUserDefaultsManager.h"
#include "Wayfernlink/WayfernWebLoginViewModel.h"

namespace Wayfernlink {
namespace {

// The page asks its controller about every navigation.
class WayfernWebPage : public QWebEnginePage {
public:
    WayfernWebPage(QWebEngineProfile* profile, WayfernWebViewController* controller)
        : QWebEnginePage(profile, controller), m_controller(controller) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        if (!m_controller) return false;
        if (!isMainFrame && url.scheme() != "https") return false;
        return m_controller->decidePolicyFor(url);
    }

private:
    QPointer<WayfernWebViewController> m_controller;
};

// The browser engine follows a redirect only to a scheme it knows; the sign-in's
// redirect scheme is known before the app starts, and a request for it that
// gets past the navigation check is ended, never answered.
const QByteArray kRedirectScheme = "intent";
const bool kSchemeRegistered = [] {
    QWebEngineUrlScheme scheme(kRedirectScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::NoAccessAllowed);
    QWebEngineUrlScheme::registerScheme(scheme);
    return true;
}();

class RedirectCatcher : public QWebEngineUrlSchemeHandler {
public:
    RedirectCatcher(WayfernWebViewController* controller)
        : QWebEngineUrlSchemeHandler(controller), m_controller(controller) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        QUrl url = job->requestUrl();
        job->fail(QWebEngineUrlRequestJob::RequestAborted);
        if (m_controller) m_controller->decidePolicyFor(url);
    }

private:
    QPointer<WayfernWebViewController> m_controller;
};

// The app's own data folder, so the sign-in's profile moves with the store.
QString dataHome() {
    const std::string folder = Platform::Folders::dataHome();
    return folder.empty() ? QDir::homePath() + "/.local/share" : QString::fromStdString(folder);
}

}  // namespace

QString WayfernWebViewController::systemVersion() {
    QFile file("/etc/os-release");
    if (!file.open(QIODevice::ReadOnly)) return QStringLiteral("0");
    for (const QByteArray& line : file.readAll().split('\n'))
        if (line.startsWith("VERSION_ID="))
            return QString::fromUtf8(line.mid(11)).remove('"').trimmed();
    return QStringLiteral("0");
}

WayfernWebViewController::WayfernWebViewController(QWidget* parent)
    : QWidget(parent),
      WEB_VIEW_REPLACEMENT(systemVersion()),
      m_viewModel(WayfernWebLoginViewModel::instance()),
      m_signInRegistration(m_viewModel->attach(m_signInLink)) {
    QString storage = dataHome() + "/Wayfernlink";
    QDir().mkpath(storage);
    QFile::setPermissions(storage, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_profile = new QWebEngineProfile(QStringLiteral("Wayfernlink"), this);
    m_profile->setPersistentStoragePath(storage + "/profile");
    m_profile->setCachePath(storage + "/cache");
    (void)kSchemeRegistered;
    m_profile->installUrlSchemeHandler(kRedirectScheme, new RedirectCatcher(this));
    QWebEngineSettings* settings = m_profile->settings();
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    // A sign-out while no view was made could not forget the web session: made while no one is
    // signed in, the view starts without it, so the service cannot sign that account in again.
    if (WayfernUserDefaultsManager().getRefreshToken().empty())
        m_profile->cookieStore()->deleteAllCookies();
    m_webView = new QWebEngineView(this);
    m_webView->setPage(new WayfernWebPage(m_profile, this));
    m_webView->hide();

    m_activityIndicator = new QProgressBar(this);
    m_activityIndicator->setRange(0, 0);
    m_activityIndicator->setTextVisible(false);
    m_activityIndicator->setObjectName("activityIndicator");
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName("messageLabel");
    m_messageLabel1 = new QLabel(this);
    m_messageLabel1->setObjectName("messageLabel1");
    for (QLabel* label : {m_messageLabel.data(), m_messageLabel1.data()}) {
        label->setAlignment(Qt::AlignCenter);
        label->hide();
    }
    connect(m_webView->page(), &QWebEnginePage::loadFinished, this, [this](bool ok) {
        // Every end of a load stops the spinner; only a failed one shows the messages.
        if (ok || m_redirectCaught)
            didFinish();
        else
            didFailProvisionalNavigation();
        m_redirectCaught = false;
    });
    viewDidLoad();
}

WayfernWebViewController::~WayfernWebViewController() {
    // The page goes before the profile it uses.
    QWebEnginePage* page = m_webView->page();
    delete m_webView;
    delete page;
}

std::shared_ptr<WayfernWebLoginViewModel> WayfernWebViewController::wayfernWebLoginViewModel() {
    return m_viewModel;
}

QString WayfernWebViewController::modifyUserAgent(const QString& originalUserAgent) const {
    QRegularExpression pattern(WEB_VIEW_REGEX, QRegularExpression::CaseInsensitiveOption);
    return QString(originalUserAgent).replace(pattern, WEB_VIEW_REPLACEMENT);
}

void WayfernWebViewController::viewDidLoad() {
    m_profile->setHttpUserAgent(modifyUserAgent(kUserAgentTemplate));
    showLoginView();
}

void WayfernWebViewController::viewWillAppear() { m_signInLink.appeared = true; }

void WayfernWebViewController::SignInLink::showLoginView() {
    if (appeared) m_view.showLoginView();
}

void WayfernWebViewController::SignInLink::closeWebView() {
    m_view.m_webView->stop();
    m_view.m_webView->setHtml(QString());
}

void WayfernWebViewController::SignInLink::clearWebSession() {
    m_view.m_profile->cookieStore()->deleteAllCookies();
    m_view.m_profile->clearHttpCache();
    m_view.m_profile->clearAllVisitedLinks();
}

void WayfernWebViewController::viewDidAppear() {
    m_webView->stackUnder(m_activityIndicator);
    m_webView->setGeometry(rect());
}

void WayfernWebViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    viewWillAppear();
    viewDidAppear();
}

void WayfernWebViewController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    m_webView->setGeometry(rect());
    m_activityIndicator->setGeometry(width() / 2 - 60, height() / 2 - 6, 120, 12);
    m_messageLabel->setGeometry(0, height() / 2 - 40, width(), 30);
    m_messageLabel1->setGeometry(0, height() / 2 + 10, width(), 30);
}

void WayfernWebViewController::showLoginView() {
    m_activityIndicator->show();
    m_messageLabel->hide();
    m_messageLabel1->hide();
    m_webView->show();
    QUrl url(QString::fromStdString(WayfernManager::instance()->getLoginURL()), QUrl::StrictMode);
    // No server set: nothing can load, so the page is as unreachable as one that fails.
    if (!url.isValid() || url.scheme() != "https") {
        didFailProvisionalNavigation();
        return;
    }
    m_redirectCaught = false;
    m_webView->load(url);
}

bool WayfernWebViewController::decidePolicyFor(const QUrl& url) {
    if (url.isEmpty()) return true;
    QString host = url.host();
    if (host.isEmpty()) return url.scheme() == "data" || url.scheme() == "about";
    if (host.toStdString() == WayfernManager::instance()->wayfernCredentials.redirectionHost) {
        m_redirectCaught = true;
        // The navigation check and the scheme's handler may both see one redirect: it counts once.
        if (url != m_lastRedirect) {
            m_lastRedirect = url;
            wayfernWebLoginViewModel()->askTokenAfterLoginView(
                url.toString(QUrl::FullyEncoded).toStdString());
        }
        return false;
    }
    return url.scheme() == "https";
}

void WayfernWebViewController::didFailProvisionalNavigation() {
    m_activityIndicator->hide();
    m_webView->hide();
    m_messageLabel->show();
    m_messageLabel1->show();
    m_messageLabel->setText(
        QCoreApplication::translate("WayfernLogIn", "Please check your internet connection."));
    m_messageLabel1->setText(
        QCoreApplication::translate("WayfernLogIn", "Cannot access the cloud."));
}

void WayfernWebViewController::didFinish() { m_activityIndicator->hide(); }

LaunchWayfernViewController::LaunchWayfernViewController(QWidget* parent) : QWidget(parent) {}

void LaunchWayfernViewController::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!m_loaded) {
        m_loaded = true;
        viewDidLoad();
    }
}

void LaunchWayfernViewController::viewDidLoad() {
    auto* navigation = qobject_cast<QStackedWidget*>(parentWidget());
    if (!navigation) return;
    m_pushed = new WayfernWebViewController(navigation);
    m_pushed->setObjectName("WayfernWebViewController");
    navigation->addWidget(m_pushed);
    navigation->setCurrentWidget(m_pushed);
}

}  // namespace Wayfernlink
