#pragma once

#include <set>
#include <string>
#include <vector>

#include "Shell/MenuViews.h"

namespace ShellTest {

// Menu views that note the calls named in `heard`, by name, in `log` when one is given. The
// canvas is on top unless `onTop` says otherwise; opening it from the project list notes
// "open canvas" and puts it on top when `opens`.
class FakeMenuViews final : public Plendra::MenuViews {
public:
    std::vector<std::string>* log = nullptr;
    std::set<std::string> heard{"close",         "toggle design", "toggle play",
                                "toggle wizard", "open canvas",   "unwind"};
    bool onTop = true;
    bool opens = false;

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

private:
    void note(const char* what) {
        if (log && heard.count(what)) log->push_back(what);
    }
};

}  // namespace ShellTest
