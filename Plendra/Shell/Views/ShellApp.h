#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <string>

#include "Ground/ListenerSlot.h"
#include "Ground/LockedListenerSlot.h"
#include "Ground/ShellSettings.h"
#include "Shell/AppAssembly.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/ShellScreens.h"
#include "Shell/Views/ShellWindowLinks.h"
#include "Store/LibraryLoadListener.h"
#include "Store/SaveFailures.h"
#include "Wayfernlink/WayfernManager.h"

namespace Plendra {

class QuitSignals;

// The app put together, once the QApplication exists: the assembly of the shared
// models, then the first window and every view's collaborators over it. The
// program, its tour and the road test build this same object.
class ShellApp : public QObject, private SaveFailures, private LibraryLoadListener {
    Q_OBJECT
public:
    // Makes the cloud sign-in page inside its container; none: no page.
    using SignInViewFactory = std::function<QWidget*(QWidget* container)>;
    // resources holds QorResources/, FYXLibrary/ and fonts.conf; the library link
    // is the real one unless given.
    ShellApp(QString resources, MainWindow::Versions versions,
             AppAssembly::LibraryFactory library = {}, SignInViewFactory signInView = {});
    ~ShellApp() override;

    // The launch steps and the window.
    // A refused store file is shown in a window of its own first, then false with
    // the store's message: the app ends with its file untouched.
    bool start();
    const std::string& startError() const { return m_startError; }
    void terminate();  // the termination steps
    MainWindow* window() const { return m_window.get(); }
    MenuViewModel& menu() { return m_assembly->menu(); }
    AppAssembly& assembly() { return *m_assembly; }
    const ShellSettings& settings() const { return m_settings; }

private:
    void linkProjectList();
    void linkWindow();
    // A failed save keeps the changes for the next one; the user is told once at a time.
    void saveFailed(const std::string& message) override;
    // Each such failure has its own alert: the message names what is missing.
    void fileNotStored(const std::string& message) override;
    // Nothing here follows a single load; the loading overlay covers the window until the
    // start-up chain of loads ends.
    void libraryAdded() override {}
    // Told once the start-up chain ends, with every file it could not read.
    void libraryUnreadable() override {}
    void hideLoadingOverlay() override;
    bool refuseStore();
    void refreshNetworksAfterShow();
    // The quit's save is the last: one refused is told before the window goes.
    void keepChangesAtQuit();

    QString m_resources;
    ShellSettings m_settings;
    std::unique_ptr<AppAssembly> m_assembly;
    std::unique_ptr<MainWindow> m_window;
    // Made with the window, over it; they go before it.
    std::unique_ptr<ShellScreens> m_screens;
    std::unique_ptr<ShellWindowLinks> m_links;
    std::string m_startError;
    // Sign-in and sign-out pages open in the system's browser while the app runs.
    struct BrowserOpener : Wayfernlink::WayfernManager::UrlOpener {
        void openURL(const std::string& url) override;
    } m_browser;
    const Wayfernlink::ListenerSlot<Wayfernlink::WayfernManager::UrlOpener>::Registration
        m_browserLink{Wayfernlink::WayfernManager::attach(m_browser)};
    QPointer<QMessageBox> m_saveAlert;
    QPointer<QWidget> m_loadingOverlay;
    bool m_unreadableTold = false;
    // From the quit on, a refused save is kept for the quit's own alert.
    bool m_quitting = false;
    std::string m_quitSaveFailure;
    // From the start on: a signal to end quits through the termination steps.
    std::unique_ptr<QuitSignals> m_quitSignals;
    // After the assembly and the window: attached for this object's life.
    ListenerSlot<SaveFailures>::Registration m_saveFailuresLink;
    LockedListenerSlot<LibraryLoadListener>::Registration m_libraryLoadsLink;
};

}  // namespace Plendra
