#pragma once

#include <QPointer>
#include <QWidget>

#include "Shell/LifecycleWindow.h"
#include "Shell/MenuViews.h"

namespace Plendra {

class EffectEngine;
class FixtureArrangerViewController;
class FixtureViewModel;
class MainWindow;
class MenuViewController;
class MenuViewModel;
class PlayWriteNavigation;

// The shell's own wiring from the side menu and the lifecycle to the window, its canvas and
// its play and write row. Made before the models it is handed to, it reaches the window once
// the window exists; until then every call does nothing.
class ShellWindowLinks final : public MenuViews, public LifecycleWindow {
public:
    struct Window {
        MenuViewModel& menu;
        EffectEngine& engine;
        MainWindow& window;
        PlayWriteNavigation& playWrite;
        QWidget* loadingOverlay;  // may go before the links
    };
    // The window outlives the links, or the links are not called once it is gone.
    void attach(const Window& window);

    void reloadTable() override;
    void presentErrorAlert(const std::string& title, const std::string& message) override;
    void askDevicePassword(std::shared_ptr<ShellDevice> device) override;
    void showFirmwareTooOld() override;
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

    void showLoadingOverlay() override;
    SceneRect windowBounds() const override;
    bool canvasHoldsFixtures() const override;
    void resetZoom() override;
    void fitFixturesInView() override;

private:
    FixtureArrangerViewController* canvasOnTopScreen() const;
    MenuViewController* menuView() const;
    // The menu's screen flags carried to the canvas's shared model, which the canvas reads.
    FixtureViewModel* screens() const;

    MenuViewModel* m_menu = nullptr;
    EffectEngine* m_engine = nullptr;
    MainWindow* m_window = nullptr;
    PlayWriteNavigation* m_playWrite = nullptr;
    QPointer<QWidget> m_loadingOverlay;
};

}  // namespace Plendra
