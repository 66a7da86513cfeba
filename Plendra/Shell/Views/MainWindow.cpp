#include "Shell/Views/MainWindow.h"

#include <QVBoxLayout>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Ground/LocalizedTexts.h"
#include "HardwareLink/Views/InfoDevicePopover.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/CanvasScreenInstall.h"
#include "Shell/Views/MenuView.h"
#include "Shell/Views/SideMenuContainer.h"

namespace Plendra {

MainWindow::MainWindow(MenuViewModel& menu, const ShellSettings& settings, Versions versions,
                       const ProjectListFactory& projects, QWidget* parent)
    : QMainWindow(parent) {
    setWindowTitle(QStringLiteral("Plendra"));
    m_container = new SideMenuContainer(this);
    setCentralWidget(m_container);

    auto* main = new QWidget;
    main->setObjectName(QStringLiteral("mainViewController"));
    auto* layout = new QVBoxLayout(main);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each screen's title bar carries its own menu button: the window adds none.
    m_stack = new NavigationStack(main);
    layout->addWidget(m_stack, 1);
    m_projects = projects ? projects() : new QWidget;
    m_stack->push(m_projects);
    m_container->setMainContent(main);

    const int menuWidth = settings.idiom == Idiom::Phone ? 280 : 320;
    m_presenter = new Presenter(m_stack, this);
    m_menuView = new MenuView(menu, *m_presenter, settings.idiom);
    m_menuView->companionPage = QString::fromStdString(settings.companionPage);
    m_menuView->qorVersion->setText(
        QString::fromStdString(MenuViewModel::libraryVersionText(versions.libraryName)));
    m_menuView->tessaroVersion->setText(
        QString::fromStdString(MenuViewModel::appVersionText(versions.app, versions.build)));
    m_container->setLeftMenu(m_menuView, menuWidth);

    // An open project shows the canvas screen.
    m_canvas = installCanvasScreen(*m_presenter, [this] { m_container->toggleMenu(); });
    m_presenter->addSegue(QStringLiteral("InfoDeviceSegue"), Presenter::Style::Popover,
                          [](QWidget*) { return new InfoDevicePopover; });
    // The information popover shows the device the info button belongs to.
    m_presenter->prepare = [this, &menu](const QString& id, QWidget* destination, QWidget*) {
        auto* info = qobject_cast<InfoDevicePopover*>(destination);
        if (id != QLatin1String("InfoDeviceSegue") || !info) return;
        const auto devices = menu.devices();
        const int i = m_menuView->indexDeviceInfo;
        if (i < 0 || size_t(i) >= devices.size()) return;
        const auto shown = devices[size_t(i)];
        if (auto library = shown->libraryDevice()) {
            info->model.device = InfoDeviceViewModel::of(library);
        } else {
            info->model.device = std::make_shared<InfoDeviceViewModel::Device>();
            info->model.device->name = [shown] { return shown->name(); };
        }
        info->reload();
    };
    resize(1280, 800);
}

FixtureArrangerViewController* MainWindow::canvasScreen() const { return *m_canvas; }

}  // namespace Plendra
