/*
 * Assembles the main window: a slide container holding a navigation stack as its content and the
 * menu at its left. The constructor's order matters, as the presenter needs the stack, and both
 * the project list and the menu need the presenter.
 */
#include "Shell/Views/MainWindow.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/CentredDialogs.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/SlideContainerController.h"

namespace Plendra {

MainWindow::MainWindow(MenuViewModel& menu, const ShellSettings& settings, Versions versions,
                       const ProjectListFactory& projects, QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Plendra"));
    m_container = new SlideContainerController(this);
    setCentralWidget(m_container);

    auto* main = new QWidget;
    main->setObjectName(QStringLiteral("mainViewController"));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each screen's title bar carries its own menu button: the window adds none.
    m_stack = new NavigationStack(main);
    layout->addWidget(m_stack, 1);
    m_presenter = new Presenter(m_stack, this);
    // The callback reads the container through the window when it is called, so it must not
    // outlive the window. Without a factory, an empty widget serves as the bottom of the stack.
    m_projects =
        projects ? projects(*m_presenter, [this] { m_container->toggleMenu(); }) : new QWidget;
    m_stack->push(m_projects);
    m_container->setMainContent(main);

    // The phone gets a menu 280 wide, any other idiom 320.
    const int menuWidth = settings.idiom == Idiom::Phone ? 280 : 320;
    m_menuView = new MenuViewController(menu, *m_presenter, settings.idiom,
                                        QString::fromStdString(settings.companionPage));
    m_menuView->qorVersion->setText(
        QString::fromStdString(MenuViewModel::libraryVersionText(versions.libraryName)));
    m_menuView->tessaroVersion->setText(
        QString::fromStdString(MenuViewModel::appVersionText(versions.app, versions.build)));
    m_container->setLeftMenu(m_menuView, menuWidth);
    // Owned by the window it is given, so no pointer is kept.
    new CentredDialogs(this);
    resize(1280, 800);
}

}  // namespace Plendra
