#pragma once

#include <QObject>
#include <QString>
#include <memory>

#include "Shell/AppLifecycle.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ShellSettings.h"
#include "Shell/Views/MainWindow.h"

namespace Plendra {

// The app put together, once the QApplication exists: settings, the library
// link, the side menu and its listeners, the first window and the lifecycle.
class ShellApp : public QObject {
    Q_OBJECT
public:
    // resources holds QorResources/, FYXLibrary/ and fonts.conf.
    ShellApp(QString resources, MainWindow::Versions versions);
    ~ShellApp() override;

    void start();      // the launch steps, then the window
    void terminate();  // the termination steps
    MainWindow* window() const { return m_window.get(); }
    MenuViewModel& menu() { return *m_menu; }
    const ShellSettings& settings() const { return m_settings; }

private:
    QString m_resources;
    ShellSettings m_settings;
    std::shared_ptr<ShellLibrary> m_library;
    std::unique_ptr<MenuViewModel> m_menu;
    AppLifecycle m_lifecycle;
    std::unique_ptr<MainWindow> m_window;
};

}  // namespace Plendra
