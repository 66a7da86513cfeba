#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Shell/LifecycleWindow.h"
#include "Shell/SceneRect.h"
#include "Shell/ShellLibrary.h"

namespace Plendra {

class EffectEngine;

// The app's start, its return to the foreground and its end. Each step is a
// hook so the order can be checked; the program's lifecycle is made with the
// library, the engine and the window its steps reach. Crash reports are set up at the program's
// entry, before the application object exists, so a crash during launch is reported too; the
// desktop window keeps the system's title bar.
class AppLifecycle {
public:
    struct LaunchSteps {
        std::function<void()> setSoftware;  // code 3, "Tessaro", the OrbNet-only profile
        std::function<void(const std::string&)> setResourcesPath;
        std::function<void()> startEnumeration;
        std::function<void()> createLibraryFolder;
        std::function<void()> loadDefaultLibraries;
        std::function<void()> showLoadingOverlay;
        std::function<void()> loadUserLibraries;
        std::function<void()> configureWindowScenes;
    };
    struct TerminationSteps {
        std::function<bool()> canvasHoldsFixtures;
        std::function<void()> resetZoom;
        std::function<void()> fitFixturesInView;
        std::function<void()> storeFixturePositions;
        std::function<void()> saveContext;
    };
    // The canvas sizes its renderer and its visible rectangle on its own resize;
    // a scene change only draws it again.
    struct SceneSteps {
        std::function<void()> updateFixturesImage;
    };

    LaunchSteps launch;
    TerminationSteps termination;
    SceneSteps scene;
    std::shared_ptr<ShellLibrary> library;
    // Where the return to the foreground reads the device list and the networks: reading the
    // list waits for an enumeration under way, so the program does it on a worker. Unset, in
    // place.
    std::function<void(std::function<void()>)> background;

    // Steps the caller sets; an unset one is skipped.
    AppLifecycle() = default;
    // The steps as the program runs them, over the store and the file manager too; the
    // engine and the window outlive the lifecycle.
    AppLifecycle(std::shared_ptr<ShellLibrary> library, EffectEngine& engine,
                 LifecycleWindow& window);
    // The program's steps reach the lifecycle itself.
    AppLifecycle(const AppLifecycle&) = delete;
    AppLifecycle& operator=(const AppLifecycle&) = delete;

    // "<resources>/QorResources/", always with one final slash.
    static std::string qorResourcesPath(const std::string& resources);
    // The visible canvas: 40 in from the left, 75 from the top, 100 and 155 kept
    // for the tool bars on the right and at the bottom.
    static SceneRect visibleCanvasRect(const SceneRect& bounds);

    bool didFinishLaunching(const std::string& resources);
    void updateSceneGeometry(const SceneRect& bounds);
    void willEnterForeground();
    void willTerminate();

private:
    static void call(const std::function<void()>& f) {
        if (f) f();
    }
};

}  // namespace Plendra
