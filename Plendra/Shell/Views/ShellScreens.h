#pragma once

#include <functional>

#include "Ground/ShellSettings.h"
#include "Shell/Views/CanvasScreenInstall.h"

namespace Plendra {

struct AppModels;
class FixtureArrangerViewController;
class MainWindow;
class MenuViewModel;
class PlayWriteNavigation;
class Presenter;

// Every screen of the app, installed on the window from one list (ShellScreens.cpp), each by
// the wiring file of its own beside it: the editors and the canvas on the presenter, then the
// side menu's device information and its play and write row. Made once the window is; the
// window, the menu and the models outlive it.
class ShellScreens {
public:
    ShellScreens(MainWindow& window, MenuViewModel& menu, const AppModels& models, Idiom idiom);
    ShellScreens(const ShellScreens&) = delete;
    ShellScreens& operator=(const ShellScreens&) = delete;

    // What the presenter opens by segue name, laid out for `idiom`: the fixture editors, the
    // patch screen's popovers, the scene and calendar editors, the canvas's own editors and the
    // canvas itself, whose menu button calls `openLeftMenu`; answers where the canvas made
    // last is found. Segues already known stay as they are.
    static CanvasScreenSlot installSegues(Presenter& presenter, const AppModels& models,
                                          Idiom idiom, std::function<void()> openLeftMenu);

    // The canvas screen made last, null before the first and once it is gone.
    FixtureArrangerViewController* canvas() const;
    // The menu's play and write row; the window's stack owns it.
    PlayWriteNavigation& playWrite() const { return m_playWrite; }

private:
    const CanvasScreenSlot m_canvas;
    PlayWriteNavigation& m_playWrite;
};

}  // namespace Plendra
