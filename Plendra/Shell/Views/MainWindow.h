#pragma once

#include <QMainWindow>
#include <functional>

#include "Ground/ShellSettings.h"
#include "Shell/MenuViewModel.h"

namespace Plendra {

class MenuViewController;
class NavigationStack;
class Presenter;
class SlideContainerController;

// The first screen: the side-menu container with the navigation stack (the
// project list at its bottom) as main content and the menu on the left. It installs no screen:
// the shell's list does (ShellScreens).
class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    struct Versions {
        std::string app, build, libraryName;
    };
    // Makes the project list screen, the bottom of the navigation stack, with the window's
    // presenter and what opens the side menu.
    using ProjectListFactory =
        std::function<QWidget*(Presenter& presenter, std::function<void()> openLeftMenu)>;
    MainWindow(MenuViewModel& menu, const ShellSettings& settings, Versions versions,
               const ProjectListFactory& projects, QWidget* parent = nullptr);

    SlideContainerController* container() const { return m_container; }
    MenuViewController* menuView() const { return m_menuView; }
    NavigationStack* navigation() const { return m_stack; }
    Presenter* presenter() const { return m_presenter; }
    QWidget* projectList() const { return m_projects; }

private:
    SlideContainerController* m_container;
    NavigationStack* m_stack;
    MenuViewController* m_menuView;
    Presenter* m_presenter;
    QWidget* m_projects;
};

}  // namespace Plendra
