#pragma once

#include <QPointer>
#include <QWidget>

#include "Ground/ListenerSlot.h"
#include "Shell/LifecycleWindow.h"
#include "Shell/MenuViews.h"

namespace Plendra {

class EffectEngine;
class FixtureArrangerViewController;
class FixtureViewModel;
class MainWindow;
class MenuViewController;
class MenuViewModel;
class ProgramLifecycleSteps;
class ShellScreens;

// The shell's own wiring from the side menu and the lifecycle to the window, its canvas and
// the menu's play and write row. Made once the window is, it is attached to the menu and to the
// lifecycle's steps for its life.
class ShellWindowLinks final : public MenuViews, public LifecycleWindow {
public:
    struct Window {
        MenuViewModel& menu;
        ProgramLifecycleSteps& lifecycle;
        EffectEngine& engine;
        MainWindow& window;
        ShellScreens& screens;
        QWidget* loadingOverlay;  // may go before the links
    };
    // Everything given outlives the links.
    explicit ShellWindowLinks(const Window& window);
    ShellWindowLinks(const ShellWindowLinks&) = delete;
    ShellWindowLinks& operator=(const ShellWindowLinks&) = delete;

    void reloadTable() override;
    void presentErrorAlert(const std::string& title, const std::string& message) override;
    void askDevicePassword(std::shared_ptr<ShellDevice> device) override;
    void showFirmwareTooOld(std::shared_ptr<ShellDevice> device) override;
    void showLocalNetworkAlert() override;
    void diagnostic(const std::string& line) override;

    void clearPlayWriteSelection() override;
    void resetSnapGrid() override;
    void resetCanvasZoom() override;
    bool canvasOnTop() const override;
    void backToProjects() override;
    bool openCanvas() override;
    void propagateEditMode() override;
    void closeMenu() override;
    void toggleDesignScreen() override;
    void togglePlayAndWriteScreen() override;
    void toggleWizardScreen() override;
    void dragAllFixtures(bool on) override;

    void showLoadingOverlay() override;
    SceneRect windowBounds() const override;
    bool canvasHoldsFixtures() const override;
    void resetZoom() override;
    void fitFixturesInView() override;

private:
    FixtureArrangerViewController* canvasOnTopScreen() const;
    MenuViewController* menuView() const;
    // The menu's screen flags carried to the canvas's shared model, which the canvas reads.
    FixtureViewModel& screens() const;

    MenuViewModel& m_menu;
    EffectEngine& m_engine;
    MainWindow& m_window;
    ShellScreens& m_screens;
    QPointer<QWidget> m_loadingOverlay;
    // Last: attached once the links can answer.
    const ListenerSlot<MenuViews>::Registration m_menuLink;
    const ListenerSlot<LifecycleWindow>::Registration m_lifecycleLink;
};

}  // namespace Plendra
