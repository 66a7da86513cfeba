/*
 * Turns requests from the side menu and the lifecycle into calls on the window, its navigation
 * stack, the canvas and the play and write row. It caches neither the menu view nor a canvas: both
 * are looked up during the call, and a request for an absent one is dropped. Canvas look-ups come
 * in two kinds, the canvas made last and the one on top of the stack. Screen flags and edit mode
 * flow one way, from the menu's model into the fixture view model, just before that model acts on
 * them.
 */
#include "Shell/Views/ShellWindowLinks.h"

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/EffectEngine.h"
#include "Presentation/Views/Presenter.h"
#include "Projects/Views/ProjectViewController.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ProgramLifecycleSteps.h"
#include "Shell/Views/MainWindow.h"
#include "Shell/Views/MenuViewController.h"
#include "Shell/Views/PlayWriteNavigation.h"
#include "Shell/Views/ShellScreens.h"
#include "Shell/Views/SlideContainerController.h"

namespace Plendra {

// The two registrations are declared after the references and the overlay pointer, so they are
// made last and released first; a listener call finds the other members alive.
ShellWindowLinks::ShellWindowLinks(const Window& window)
    : m_menu(window.menu),
      m_engine(window.engine),
      m_window(window.window),
      m_screens(window.screens),
      m_loadingOverlay(window.loadingOverlay),
      m_menuLink(window.menu.attach(*this)),
      m_lifecycleLink(window.lifecycle.attach(*this)) {}

// Copies the flags on each call, so a toggle has to reach the model through here; called on the
// model directly, it would act on the flags of an earlier toggle.
FixtureViewModel& ShellWindowLinks::screens() const {
    FixtureViewModel& vm = m_engine.fixtureViewModel;
    vm.showDesignScreen = m_menu.showDesignScreen;
    vm.showPlayAndWriteScreen = m_menu.showPlayAndWriteScreen;
    vm.showWizardScreen = m_menu.showWizardScreen;
    return vm;
}

// Null when the stack's top is another kind of screen, which is how the zoom calls below leave the
// project list alone.
FixtureArrangerViewController* ShellWindowLinks::canvasOnTopScreen() const {
    return dynamic_cast<FixtureArrangerViewController*>(m_window.navigation()->top());
}

MenuViewController* ShellWindowLinks::menuView() const { return m_window.menuView(); }

void ShellWindowLinks::reloadTable() {
    if (MenuViewController* view = menuView()) view->reload();
}

void ShellWindowLinks::presentErrorAlert(const std::string& title, const std::string& message) {
    if (MenuViewController* view = menuView()) view->presentErrorAlert(title, message);
}

void ShellWindowLinks::askDevicePassword(std::shared_ptr<ShellDevice> device) {
    if (MenuViewController* view = menuView()) view->askDevicePassword(std::move(device));
}

void ShellWindowLinks::showFirmwareTooOld(std::shared_ptr<ShellDevice> device) {
    if (MenuViewController* view = menuView()) view->showFirmwareTooOld(std::move(device));
}

void ShellWindowLinks::showLocalNetworkAlert() {
    if (MenuViewController* view = menuView()) view->showLocalNetworkAlert();
}

// The line goes in as an argument, not as the format, so a percent sign in it is printed as text.
void ShellWindowLinks::diagnostic(const std::string& line) { qWarning("%s", line.c_str()); }

void ShellWindowLinks::clearPlayWriteSelection() { m_screens.playWrite().clearSelection(); }

void ShellWindowLinks::resetSnapGrid() {
    auto& grid = m_engine.fixtureViewModel.gridSnapView;
    grid.gridUnit = FixtureSnapGridView::baseGridUnit;
    grid.minX = grid.minY = 0;
}

// Takes the canvas made last, even if it is not on top, whereas resetZoom acts on the top screen
// alone.
void ShellWindowLinks::resetCanvasZoom() {
    if (FixtureArrangerViewController* canvas = m_screens.canvas()) canvas->commands->resetZoom();
}

// The canvas is the only screen above the project list.
bool ShellWindowLinks::canvasOnTop() const { return m_window.navigation()->count() > 1; }

void ShellWindowLinks::backToProjects() { m_window.presenter()->unwind(); }

// A canvas screen chosen on the project list opens the last chosen project's canvas.
bool ShellWindowLinks::openCanvas() {
    // The operands run in order: without a project list nothing is opened, and the stack is
    // counted after the opening, so true means a screen now stands above the list.
    auto* list = qobject_cast<ProjectViewController*>(m_window.projectList());
    return list && list->openLastProject() && m_window.navigation()->count() > 1;
}

void ShellWindowLinks::propagateEditMode() {
    FixtureViewModel& vm = m_engine.fixtureViewModel;
    // The mode is stored first because propagateEditMode takes no argument.
    vm.editMode = m_menu.editMode;
    vm.propagateEditMode();
}

void ShellWindowLinks::closeMenu() { m_window.container()->closeMenu(); }

void ShellWindowLinks::toggleDesignScreen() { screens().toggleDesignScreen(); }

// The canvas and the play and write row follow the same switch, the canvas first.
void ShellWindowLinks::togglePlayAndWriteScreen() {
    screens().togglePlayAndWriteScreen();
    m_screens.playWrite().toggle();
}

void ShellWindowLinks::toggleWizardScreen() { screens().toggleWizardScreen(); }

void ShellWindowLinks::dragAllFixtures(bool on) {
    FixtureArrangerViewController* screen = m_screens.canvas();
    // Both the screen and its inner canvas are checked, so the request is dropped while either is
    // null.
    if (screen && screen->canvas) screen->canvas->touch.dragAll = on;
}

void ShellWindowLinks::showLoadingOverlay() {
    // The QPointer turns null once the overlay widget is deleted.
    if (!m_loadingOverlay) return;
    // Centres a 200 by 20 box: a 1000 by 600 window puts its corner at 400, 290. The place is
    // worked out anew at each showing.
    m_loadingOverlay->setGeometry(m_window.width() / 2 - 100, m_window.height() / 2 - 10, 200, 20);
    m_loadingOverlay->show();
    m_loadingOverlay->raise();
}

SceneRect ShellWindowLinks::windowBounds() const {
    // The origin stays 0, 0 wherever the window is on the display; just its size is reported.
    const QSize size = m_window.size();
    return {0, 0, double(size.width()), double(size.height())};
}

bool ShellWindowLinks::canvasHoldsFixtures() const {
    return canvasOnTopScreen() && !m_engine.fixtureModel.fixturesDictionary.empty();
}

void ShellWindowLinks::resetZoom() {
    if (auto* canvas = canvasOnTopScreen()) canvas->canvas->zoom.resetZoom();
}

void ShellWindowLinks::fitFixturesInView() {
    if (auto* canvas = canvasOnTopScreen()) canvas->canvas->zoom.fitFixturesInView();
}

}  // namespace Plendra
