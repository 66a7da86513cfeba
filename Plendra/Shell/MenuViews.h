#pragma once

#include <memory>
#include <string>

namespace Plendra {

class ShellDevice;

// What the side menu asks of its own view, the window, the canvas and the play and write
// screen; the shell implements it and attaches it to the menu once the window is made, for the
// window's life (MenuViewModel::attach).
class MenuViews {
public:
    virtual ~MenuViews() = default;
    // The menu's own view, on the main queue.
    virtual void reloadTable() = 0;
    virtual void presentErrorAlert(const std::string& title, const std::string& message) = 0;
    // Its answers come back as the menu's passwordEntered or passwordCancelled.
    virtual void askDevicePassword(std::shared_ptr<ShellDevice> device) = 0;
    // Its Yes comes back as the menu's closeTooOldDevice with the device asked about.
    virtual void showFirmwareTooOld(std::shared_ptr<ShellDevice> device) = 0;
    virtual void showLocalNetworkAlert() = 0;
    virtual void diagnostic(const std::string& line) = 0;  // failed opens; never a password
    virtual void clearPlayWriteSelection() = 0;            // deselect scenes, reload areas
    virtual void resetSnapGrid() = 0;
    // Reset and fit the zoom and store the positions, when the canvas holds fixtures.
    virtual void resetCanvasZoom() = 0;
    virtual bool canvasOnTop() const = 0;
    virtual void backToProjects() = 0;  // the unwind to the project list
    // From the project list: opens the last chosen project's canvas; false when there is none.
    virtual bool openCanvas() = 0;
    virtual void propagateEditMode() = 0;
    virtual void closeMenu() = 0;
    // The menu's screen flags changed: the canvas and the play and write screen follow them.
    virtual void toggleDesignScreen() = 0;
    virtual void togglePlayAndWriteScreen() = 0;
    virtual void toggleWizardScreen() = 0;
    // The space bar held on the menu: the canvas's drags move every fixture until it is let go.
    virtual void dragAllFixtures(bool on) = 0;
};

}  // namespace Plendra
