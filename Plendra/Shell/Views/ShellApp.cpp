#include "Shell/Views/ShellApp.h"

#include <QApplication>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QScreen>
#include <QUrl>

#include "Effects/EffectEngine.h"
#include "Effects/Views/QtMatrixPainterFactory.h"
#include "Ground/LocalizedTexts.h"
#include "Platform/DispatchQueue.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/ForegroundReturn.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/PlainTextLabels.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/CloudProjectsLink.h"
#include "Projects/Views/ProjectViewController.h"
#include "Shell/MenuLibraryListeners.h"
#include "Shell/Views/QtShell.h"
#include "Shell/Views/QuitSignals.h"
#include "Shell/Views/SlideContainerController.h"
#include "Store/ObjectContext.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroWayfernProjectManager.h"
#include "Store/UnreadableLibraryTexts.h"
#include "Wayfernlink/WayfernManager.h"

namespace Plendra {

namespace {

// Before any model: the main queue is the event loop, texts are translated, the palette is
// light, labels are plain.
QString preparedQt(QString resources) {
    QtShell::installMainExecutor();
    QtShell::installTranslator();
    QtShell::useLightPalette();
    PlainTextLabels::install();
    return resources;
}

// The real library over the process's hardware link.
std::shared_ptr<ShellLibrary> qorLibraryOf(AppModels& models) {
    return makeQorShellLibrary(models.link, models.outputNotices);
}

}  // namespace

ShellApp::ShellApp(QString resources, MainWindow::Versions versions,
                   AppAssembly::LibraryFactory library, SignInViewFactory signInView)
    : m_resources(preparedQt(std::move(resources))),
      m_settings(ShellSettings::fromEnvironment()),
      m_assembly(std::make_unique<AppAssembly>(
          m_resources.toStdString(), library ? library : AppAssembly::LibraryFactory(&qorLibraryOf),
          // Matrix layers draw through Qt; without it their fixtures would stay dark.
          AppModels::Given{.painters = QtMatrixPainterFactory::shared(),
                           .cloud = &makeCloudProjects})),
      m_saveFailuresLink(m_assembly->store().attach(static_cast<SaveFailures&>(*this))),
      m_libraryLoadsLink(m_assembly->files()->attach(static_cast<LibraryLoadListener&>(*this))) {
    versions.libraryName = m_assembly->library()->versionName();
    // A store file that is refused ends the app at start, told in a window of its own:
    // no screen is built over a store that is not there.
    if (!m_assembly->store().openStore()) return;
    // Before any screen is made: the phone's controls take a finger's room.
    if (m_settings.idiom == Idiom::Phone) QApplication::setStyle(new PhoneTouchStyle);
    m_window = std::make_unique<MainWindow>(
        menu(), m_settings, versions,
        [this, signInView = std::move(signInView)](Presenter& presenter,
                                                   std::function<void()> openLeftMenu) {
            return new ProjectViewController(
                m_assembly->store(), m_assembly->cloud(), m_assembly->engine().fixtureViewModel,
                m_assembly->models().lightUp, nullptr,
                {.presenter = &presenter,
                 .openLeftMenu = std::move(openLeftMenu),
                 .localNetworkAvailable =
                     [library = m_assembly->library()] { return library->isLanAvailable(); },
                 .makeSignInView = signInView});
        });
    // Every screen, from the shell's one list.
    m_screens =
        std::make_unique<ShellScreens>(*m_window, menu(), m_assembly->models(), m_settings.idiom);
    linkProjectList();
    linkWindow();
}

// The DMX clock's ticks reach the window's painters too: the threads stop before it goes.
ShellApp::~ShellApp() {
    m_assembly->stopThreads();
    // The application object goes after the shell; the library's workers may still post.
    QtShell::closeMainExecutor();
}

void ShellApp::BrowserOpener::openURL(const std::string& url) {
    QDesktopServices::openUrl(QUrl(QString::fromStdString(url)));
}

void ShellApp::saveFailed(const std::string& message) {
    if (m_quitting) {
        m_quitSaveFailure = message;
        return;
    }
    if (m_saveAlert || !m_window) return;
    m_saveAlert = AlertHelper::show(
        m_window.get(), QString::fromStdString(localizedText("Warning")),
        QStringLiteral("The project could not be saved. Your changes are kept and saved "
                       "again with the next change."),
        QString::fromStdString(localizedText("OK")));
}

void ShellApp::fileNotStored(const std::string& message) {
    if (!m_window) return;
    auto* alert = AlertHelper::show(
        m_window.get(), QString::fromStdString(localizedText("Warning")),
        QString::fromStdString(message), QString::fromStdString(localizedText("OK")));
    alert->setObjectName(QStringLiteral("FileNotStoredAlert"));
}

void ShellApp::hideLoadingOverlay() {
    if (m_loadingOverlay) m_loadingOverlay->hide();
    // The chain's end may be told again; the start's notice is shown once.
    const auto unreadable = m_assembly->files()->unreadableLibraries();
    const auto skipped = m_assembly->files()->skippedLibraryFiles();
    if (m_unreadableTold || (unreadable.empty() && skipped.empty()) || !m_window) return;
    m_unreadableTold = true;
    auto* alert = AlertHelper::show(
        m_window.get(), QStringLiteral("Fixture library not read"),
        QString::fromStdString(UnreadableLibraryTexts::startNotice(unreadable, skipped)),
        QString::fromStdString(localizedText("OK")));
    alert->setObjectName(QStringLiteral("UnreadableLibraryAlert"));
}

void ShellApp::linkProjectList() {
    auto* list = qobject_cast<ProjectViewController*>(m_window->projectList());
    if (!list) return;
    list->loadEffectPresets(m_resources + QStringLiteral("/tessaro_effects.xml"),
                            m_assembly->files());
    if (QScreen* screen = QGuiApplication::primaryScreen()) list->screenSize = screen->size();
}

void ShellApp::linkWindow() {
    auto* overlay = new QProgressBar(m_window.get());
    overlay->setObjectName(QStringLiteral("LoadingOverlay"));
    overlay->setRange(0, 0);
    overlay->setTextVisible(false);
    overlay->hide();
    m_loadingOverlay = overlay;
    m_links = std::make_unique<ShellWindowLinks>(
        ShellWindowLinks::Window{.menu = menu(),
                                 .lifecycle = m_assembly->lifecycleSteps(),
                                 .engine = m_assembly->engine(),
                                 .window = *m_window,
                                 .screens = *m_screens,
                                 .loadingOverlay = overlay});
}

bool ShellApp::start() {
    if (!m_window) return refuseStore();
    // The menu listens before the first enumeration can end.
    registerMenuListeners(menu());
    m_assembly->launch();
    new ForegroundReturn(this, [this] { m_assembly->lifecycle().willEnterForeground(); });
    m_window->show();
    m_quitSignals = std::make_unique<QuitSignals>();
    refreshNetworksAfterShow();
    return true;
}

void ShellApp::refreshNetworksAfterShow() {
    // The adapters are read once the library has started, off the main thread: the window is
    // up at once, whatever the network does meanwhile. Then the alert, only without a network.
    QPointer<ProjectViewController> list(
        qobject_cast<ProjectViewController*>(m_window->projectList()));
    m_assembly->deviceWork()->async([library = m_assembly->library(), list] {
        library->refreshNetworksList();
        Platform::DispatchQueue::main()->async([list] {
            if (list) list->checkLocalNetwork();
        });
    });
}

bool ShellApp::refuseStore() {
    const auto& refusal = m_assembly->store().storeRefusal();
    m_startError = refusal.message();
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Plendra"),
                    QString::fromStdString(refusal.error));
    box.setObjectName(QStringLiteral("StoreRefusedAlert"));
    box.setInformativeText(QString::fromStdString(
        refusal.reason + "\n\nThe file is kept as it is: " + m_assembly->store().storePath() +
        "\nPlendra will now close."));
    box.addButton(QString::fromStdString(localizedText("OK")), QMessageBox::AcceptRole);
    box.exec();
    return false;
}

void ShellApp::terminate() {
    m_quitting = true;
    m_assembly->lifecycle().willTerminate();
    keepChangesAtQuit();
    m_assembly->stopThreads();
}

// No later change saves them: the quit asks, while the window is still there, and saves again
// as often as the designer tries.
void ShellApp::keepChangesAtQuit() {
    ProjectManager& store = m_assembly->store();
    while (m_window && !m_quitSaveFailure.empty() && store.context().hasChanges()) {
        QMessageBox box(QMessageBox::Warning, QString::fromStdString(localizedText("Warning")),
                        QStringLiteral("The project could not be saved."), QMessageBox::NoButton,
                        m_window.get());
        box.setObjectName(QStringLiteral("UnsavedAtQuitAlert"));
        box.setInformativeText(
            QString::fromStdString(m_quitSaveFailure) +
            QStringLiteral("\n\nThe changes since the last save are lost if Plendra quits now."));
        QAbstractButton* again =
            box.addButton(QStringLiteral("Try Again"), QMessageBox::AcceptRole);
        box.addButton(QStringLiteral("Quit Without Saving"), QMessageBox::DestructiveRole);
        box.exec();
        if (box.clickedButton() != again) return;
        m_quitSaveFailure.clear();
        store.saveContext();
    }
}

}  // namespace Plendra
