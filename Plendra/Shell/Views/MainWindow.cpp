#include "Shell/Views/MainWindow.h"

#include <QVBoxLayout>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/Views/InfoDevicePopoverViewcontroller.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/CanvasScreenInstall.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/SlideContainerController.h"

namespace Plendra {

namespace {

// The rows of the menu's device at `index`: a library device's own, another's name; none
// outside the list.
std::shared_ptr<const InfoDeviceViewModel::Device> infoOf(
    const std::vector<std::shared_ptr<ShellDevice>>& devices, int index) {
    if (index < 0 || size_t(index) >= devices.size()) return nullptr;
    const auto shown = devices[size_t(index)];
    if (auto library = shown->libraryDevice()) return InfoDeviceViewModel::of(library);
    return std::make_shared<const InfoDeviceViewModel::Device>(
        InfoDeviceViewModel::Device{.uid = {},
                                    .name = [shown] { return shown->name(); },
                                    .serial = {},
                                    .productName = {},
                                    .ipAddress = {}});
}

}  // namespace

MainWindow::MainWindow(MenuViewModel& menu, const ShellSettings& settings, Versions versions,
                       const ProjectListFactory& projects, const AppModels& models, QWidget* parent)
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
    m_projects =
        projects ? projects(*m_presenter, [this] { m_container->toggleMenu(); }) : new QWidget;
    m_stack->push(m_projects);
    m_container->setMainContent(main);

    const int menuWidth = settings.idiom == Idiom::Phone ? 280 : 320;
    m_menuView = new MenuViewController(menu, *m_presenter, settings.idiom,
                                        QString::fromStdString(settings.companionPage));
    m_menuView->qorVersion->setText(
        QString::fromStdString(MenuViewModel::libraryVersionText(versions.libraryName)));
    m_menuView->tessaroVersion->setText(
        QString::fromStdString(MenuViewModel::appVersionText(versions.app, versions.build)));
    m_container->setLeftMenu(m_menuView, menuWidth);

    // An open project shows the canvas screen.
    m_canvas = installCanvasScreen(
        *m_presenter, [this] { m_container->toggleMenu(); }, models);
    // The information popover shows the device the info button belongs to.
    m_presenter->addSegue(QStringLiteral("InfoDeviceSegue"), Presenter::Style::Popover,
                          [this, &menu](QWidget*) {
                              return new InfoDevicePopoverViewcontroller(
                                  infoOf(menu.devices(), m_menuView->indexDeviceInfo));
                          });
    resize(1280, 800);
}

FixtureArrangerViewController* MainWindow::canvasScreen() const { return *m_canvas; }

}  // namespace Plendra
