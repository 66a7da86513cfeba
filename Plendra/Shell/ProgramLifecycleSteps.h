#pragma once

#include <memory>

#include "Shell/AppDelegate.h"
#include "Shell/LifecycleWindow.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;
class TessaroFileManager;

// The lifecycle's steps as the program runs them. The store, the engine and the window
// outlive the steps.
class ProgramLifecycleSteps final : public AppDelegate::Steps {
public:
    struct Program {
        std::shared_ptr<ShellLibrary> library;
        std::shared_ptr<TessaroFileManager> files;
        ProjectManager& store;
        EffectEngine& engine;
        LifecycleWindow& window;
    };
    explicit ProgramLifecycleSteps(Program program);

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
    Program m_program;
};

}  // namespace Plendra
