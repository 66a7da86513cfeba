#include "Shell/Views/ShellApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>

#include "Effects/EffectEngine.h"
#include "Effects/Views/QtMatrixPainter.h"
#include "HardwareLink/Views/PlayWriteNavigation.h"
#include "Platform/Folders.h"
#include "Shell/MenuLibraryListeners.h"
#include "Shell/StoreLink.h"
#include "Shell/Views/Presenter.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/SideMenuContainer.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Store/Views/CloudProjectsLink.h"
#include "Store/Views/ProjectViewController.h"
#include "Timeline/CalendarViewModel.h"
#include "Wayfernlink/WayfernManager.h"

namespace Plendra {

ShellApp::ShellApp(QString resources, MainWindow::Versions versions)
    : m_resources(std::move(resources)), m_settings(ShellSettings::fromEnvironment()) {
    QtShell::installMainExecutor();
    QtShell::installTranslator();
    // Matrix layers draw through Qt; without it their fixtures would stay dark.
    installQtMatrixPainter(EffectEngine::shared());
    // Layer edits reach the stored layers through the engine.
    EffectEngine::shared().projectManager = &ProjectManager::shared();
    // Duplicating a project goes through the project document.
    linkProjectDocuments();
    // The store's default fixture libraries are Tarnwick's generic ones.
    Platform::Folders::setResources(
        (m_resources + QStringLiteral("/FYXLibrary/Generic")).toStdString());
    m_library = makeQorShellLibrary();
    versions.libraryName = m_library->versionName();
    m_menu = std::make_unique<MenuViewModel>(m_library);
    m_menu->diagnostic = [](const std::string& line) { qWarning("%s", line.c_str()); };
    m_menu->hooks.saveStore = &saveProjectStore;
    m_menu->hooks.clearProjectSelection = &clearProjectSelection;
    // Sunrise and sunset follow the place of the chosen device's clock.
    m_menu->hooks.readDeviceLocation = [] { CalendarViewModel::shared().readDeviceLocation(); };
    // The canvas is the only screen above the project list.
    m_menu->hooks.canvasOnTop = [this] { return m_window && m_window->navigation()->count() > 1; };
    m_menu->hooks.backToProjects = [this] { m_window->presenter()->unwind(); };
    m_lifecycle = AppLifecycle::real(m_library);
    // Sign-in and sign-out pages open in the system's browser.
    Wayfernlink::WayfernManager::urlOpener = [](const std::string& url) {
        QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
    };
    installCloudProjects(TessaroWayfernProjectManager::shared(), ProjectManager::shared());
    ProjectViewController::localNetworkAvailable = [library = m_library] {
        return library->isLanAvailable();
    };
    m_window = std::make_unique<MainWindow>(*m_menu, m_settings, versions, [] {
        return new ProjectViewController(ProjectManager::shared(),
                                         TessaroWayfernProjectManager::shared(), nullptr);
    });
    if (auto* list = qobject_cast<ProjectViewController*>(m_window->projectList())) {
        list->presenter = m_window->presenter();
        list->loadEffectPresets(m_resources + QStringLiteral("/tessaro_effects.xml"));
        list->openLeftMenu = [this] { m_window->container()->openMenu(); };
        if (QScreen* screen = QGuiApplication::primaryScreen()) list->screenSize = screen->size();
    }
    // The menu's play and write row shows the screen of this idiom.
    PlayWriteNavigation::install(*m_menu, m_window->navigation(), m_window->presenter(),
                                 m_settings.idiom);
    m_lifecycle.scene.updateFixturesImage = [] {};
}

ShellApp::~ShellApp() = default;

void ShellApp::start() {
    // The menu listens before the first enumeration can end.
    registerMenuListeners(*m_menu);
    // The loading overlay covers the window until the fixture libraries are in.
    auto* overlay = new QProgressBar(m_window.get());
    overlay->setObjectName(QStringLiteral("LoadingOverlay"));
    overlay->setRange(0, 0);
    overlay->setTextVisible(false);
    overlay->hide();
    QPointer<QProgressBar> watched(overlay);
    whenLibrariesLoaded([watched] {
        if (watched) watched->hide();
    });
    m_lifecycle.launch.showLoadingOverlay = [this, overlay] {
        overlay->setGeometry(m_window->width() / 2 - 100, m_window->height() / 2 - 10, 200, 20);
        overlay->show();
        overlay->raise();
    };
    m_lifecycle.launch.hideTitleBar = [] {};
    m_lifecycle.launch.configureWindowScenes = [this] {
        const QSize size = m_window->size();
        m_lifecycle.updateSceneGeometry({0, 0, double(size.width()), double(size.height())});
    };
    m_lifecycle.didFinishLaunching(m_resources.toStdString());
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState s) {
        static Qt::ApplicationState last = Qt::ApplicationActive;
        if (s == Qt::ApplicationActive &&
            (last == Qt::ApplicationHidden || last == Qt::ApplicationSuspended))
            m_lifecycle.willEnterForeground();
        last = s;
    });
    m_window->show();
}

void ShellApp::terminate() { m_lifecycle.willTerminate(); }

}  // namespace Plendra
