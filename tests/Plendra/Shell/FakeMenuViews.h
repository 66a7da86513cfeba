#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "Shell/MenuViewModel.h"
#include "Shell/MenuViews.h"
#include "Shell/ShellLibrary.h"

namespace ShellTest {

// Menu views that note the window's calls named in `heard`, by name, in `log` when one is
// given, and every call on the menu's own view ("reload", "alert TITLE / MESSAGE", "firmware",
// "password NAME", "local network"; reloads are counted too). The canvas is on top unless
// `onTop` says otherwise; opening it from the project list notes "open canvas" and puts it on
// top when `opens`.
class FakeMenuViews final : public Plendra::MenuViews {
public:
    std::vector<std::string>* log = nullptr;
    std::set<std::string> heard{"close",         "toggle design", "toggle play",
                                "toggle wizard", "open canvas",   "unwind"};
    bool onTop = true;
    bool opens = false;
    int reloads = 0;
    // Reads what the reload draws, when set.
    std::function<void()> onReload;

    void reloadTable() override {
        ++reloads;
        shown("reload");
        if (onReload) onReload();
    }
    void presentErrorAlert(const std::string& title, const std::string& message) override {
        shown("alert " + title + " / " + message);
    }
    void askDevicePassword(std::shared_ptr<Plendra::ShellDevice> device) override {
        shown("password " + device->name());
    }
    void showFirmwareTooOld(std::shared_ptr<Plendra::ShellDevice> device) override {
        firmwareDevice = std::move(device);
        shown("firmware");
    }
    std::shared_ptr<Plendra::ShellDevice> firmwareDevice;  // the last one asked about
    void showLocalNetworkAlert() override { shown("local network"); }
    void diagnostic(const std::string&) override {}

    void clearPlayWriteSelection() override { note("clear scenes"); }
    void resetSnapGrid() override { note("reset grid"); }
    void resetCanvasZoom() override { note("reset zoom"); }
    bool canvasOnTop() const override { return onTop; }
    void backToProjects() override { note("unwind"); }
    bool openCanvas() override {
        note("open canvas");
        onTop = opens;
        return opens;
    }
    void propagateEditMode() override { note("edit mode"); }
    void closeMenu() override { note("close"); }
    void toggleDesignScreen() override { note("toggle design"); }
    void togglePlayAndWriteScreen() override { note("toggle play"); }
    void toggleWizardScreen() override { note("toggle wizard"); }
    void dragAllFixtures(bool on) override { note(on ? "drag all" : "drag one"); }

private:
    void note(const char* what) {
        if (heard.count(what)) shown(what);
    }
    void shown(std::string what) {
        if (log) log->push_back(std::move(what));
    }
};

// `views` attached to `menu` until the link is reset, which is before the menu goes.
inline std::unique_ptr<Plendra::ListenerSlot<Plendra::MenuViews>::Registration> attached(
    Plendra::MenuViewModel& menu, Plendra::MenuViews& views) {
    return std::unique_ptr<Plendra::ListenerSlot<Plendra::MenuViews>::Registration>(
        new Plendra::ListenerSlot<Plendra::MenuViews>::Registration(menu.attach(views)));
}

}  // namespace ShellTest
