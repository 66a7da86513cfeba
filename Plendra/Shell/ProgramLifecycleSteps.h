#pragma once

#include <memory>

#include "Ground/ListenerSlot.h"
#include "Shell/AppDelegate.h"
#include "Shell/LifecycleWindow.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;
class TessaroFileManager;

// The lifecycle's steps as the program runs them. The store and the engine outlive the steps.
class ProgramLifecycleSteps final : public AppDelegate::Steps {
public:
    struct Program {
        std::shared_ptr<ShellLibrary> library;
        std::shared_ptr<TessaroFileManager> files;
        ProjectManager& store;
        EffectEngine& engine;
    };
    explicit ProgramLifecycleSteps(Program program);
    // The window attaches for its life, on the main thread; while none is, there is nothing to
    // cover and no canvas.
    [[nodiscard]] ListenerSlot<LifecycleWindow>::Registration attach(LifecycleWindow& window) {
        return {m_window, window};
    }

    void setSoftware() override;
    void setResourcesPath(const std::string& path) override;
    void startEnumeration() override;
    void createLibraryFolder() override;
    void loadDefaultLibraries() override;
    void showLoadingOverlay() override;
    void loadUserLibraries() override;
    SceneRect windowBounds() const override;
    void updateFixturesImage() override;
    bool canvasHoldsFixtures() const override;
    void resetZoom() override;
    void fitFixturesInView() override;
    void storeFixturePositions() override;
    void saveContext() override;

private:
    LifecycleWindow* window() const { return m_window.get(); }

    Program m_program;
    ListenerSlot<LifecycleWindow> m_window;
};

}  // namespace Plendra
