#include "Shell/Views/ShellWindowLinks.h"

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/ProjectViewController.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/PlayWriteNavigation.h"
#include "Shell/Views/SlideContainerController.h"

namespace Plendra {

void ShellWindowLinks::attach(const Window& window) {
    m_menu = &window.menu;
    m_engine = &window.engine;
    m_window = &window.window;
    m_playWrite = &window.playWrite;
    m_loadingOverlay = window.loadingOverlay;
}

FixtureViewModel* ShellWindowLinks::screens() const {
    if (!m_engine) return nullptr;
    FixtureViewModel& vm = m_engine->fixtureViewModel;
    vm.showDesignScreen = m_menu->showDesignScreen;
    vm.showPlayAndWriteScreen = m_menu->showPlayAndWriteScreen;
    vm.showWizardScreen = m_menu->showWizardScreen;
    return &vm;
}

FixtureArrangerViewController* ShellWindowLinks::canvasOnTopScreen() const {
    return m_window ? dynamic_cast<FixtureArrangerViewController*>(m_window->navigation()->top())
                    : nullptr;
}

MenuViewController* ShellWindowLinks::menuView() const {
    return m_window ? m_window->menuView() : nullptr;
}

void ShellWindowLinks::reloadTable() {
    if (MenuViewController* view = menuView()) view->reload();
}

void ShellWindowLinks::presentErrorAlert(const std::string& title, const std::string& message) {
    if (MenuViewController* view = menuView()) view->presentErrorAlert(title, message);
}

void ShellWindowLinks::askDevicePassword(std::shared_ptr<ShellDevice> device) {
    if (MenuViewController* view = menuView()) view->askDevicePassword(std::move(device));
}

void ShellWindowLinks::showFirmwareTooOld() {
    if (MenuViewController* view = menuView()) view->showFirmwareTooOld();
}

void ShellWindowLinks::showLocalNetworkAlert() {
    if (MenuViewController* view = menuView()) view->showLocalNetworkAlert();
}

void ShellWindowLinks::diagnostic(const std::string& line) { qWarning("%s", line.c_str()); }

void ShellWindowLinks::clearPlayWriteSelection() {
    if (m_playWrite) m_playWrite->clearSelection();
}

void ShellWindowLinks::resetSnapGrid() {
    if (!m_engine) return;
    auto& grid = m_engine->fixtureViewModel.gridSnapView;
    grid.gridUnit = FixtureSnapGridView::baseGridUnit;
    grid.minX = grid.minY = 0;
}

void ShellWindowLinks::resetCanvasZoom() {
    if (!m_window) return;
    if (FixtureArrangerViewController* canvas = m_window->canvasScreen())
        canvas->commands->resetZoom();
}

// The canvas is the only screen above the project list.
bool ShellWindowLinks::canvasOnTop() const {
    return m_window && m_window->navigation()->count() > 1;
}

void ShellWindowLinks::backToProjects() {
    if (m_window) m_window->presenter()->unwind();
}

// A canvas screen chosen on the project list opens the last chosen project's canvas.
bool ShellWindowLinks::openCanvas() {
    if (!m_window) return false;
    auto* list = qobject_cast<ProjectViewController*>(m_window->projectList());
    return list && list->openLastProject() && m_window->navigation()->count() > 1;
}

void ShellWindowLinks::propagateEditMode() {
    if (!m_engine) return;
    FixtureViewModel& vm = m_engine->fixtureViewModel;
    vm.editMode = m_menu->editMode;
    vm.propagateEditMode();
}

void ShellWindowLinks::closeMenu() {
    if (m_window) m_window->container()->closeMenu();
}

void ShellWindowLinks::toggleDesignScreen() {
    if (FixtureViewModel* vm = screens()) vm->toggleDesignScreen();
}

// The canvas and the play and write row follow the same switch, the canvas first.
void ShellWindowLinks::togglePlayAndWriteScreen() {
    if (FixtureViewModel* vm = screens()) vm->togglePlayAndWriteScreen();
    if (m_playWrite) m_playWrite->toggle();
}

void ShellWindowLinks::toggleWizardScreen() {
    if (FixtureViewModel* vm = screens()) vm->toggleWizardScreen();
}

void ShellWindowLinks::showLoadingOverlay() {
    if (!m_window || !m_loadingOverlay) return;
    m_loadingOverlay->setGeometry(m_window->width() / 2 - 100, m_window->height() / 2 - 10, 200,
                                  20);
    m_loadingOverlay->show();
    m_loadingOverlay->raise();
}

SceneRect ShellWindowLinks::windowBounds() const {
    if (!m_window) return {};
    const QSize size = m_window->size();
    return {0, 0, double(size.width()), double(size.height())};
}

bool ShellWindowLinks::canvasHoldsFixtures() const {
    return canvasOnTopScreen() && m_engine && !m_engine->fixtureModel.fixturesDictionary.empty();
}

void ShellWindowLinks::resetZoom() {
    if (auto* canvas = canvasOnTopScreen()) canvas->canvas->zoom.resetZoom();
}

void ShellWindowLinks::fitFixturesInView() {
    if (auto* canvas = canvasOnTopScreen()) canvas->canvas->zoom.fitFixturesInView();
}

}  // namespace Plendra
