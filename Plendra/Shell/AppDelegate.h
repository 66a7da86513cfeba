#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Shell/SceneRect.h"
#include "Shell/ShellLibrary.h"

namespace Plendra {

// The app's start, its return to the foreground and its end. Each step is a call on the steps
// it is made with, so the order can be checked; the program's steps reach the library, the
// engine and the window. Crash reports are set up at the program's entry, before the
// application object exists, so a crash during launch is reported too; the desktop window
// keeps the system's title bar.
class AppDelegate {
public:
    class Steps {
    public:
        virtual ~Steps() = default;
        // Launch.
        virtual void setSoftware() = 0;  // code 3, "Tessaro", the OrbNet-only profile
        virtual void setResourcesPath(const std::string& path) = 0;
        virtual void startEnumeration() = 0;
        virtual void createLibraryFolder() = 0;
        virtual void loadDefaultLibraries() = 0;
        virtual void showLoadingOverlay() = 0;
        virtual void loadUserLibraries() = 0;
        // The window's scenes are configured from its bounds.
        virtual SceneRect windowBounds() const = 0;
        // The canvas sizes its renderer and its visible rectangle on its own resize;
        // a scene change only draws it again.
        virtual void updateFixturesImage() = 0;
        // Termination.
        virtual bool canvasHoldsFixtures() const = 0;
        virtual void resetZoom() = 0;
        virtual void fitFixturesInView() = 0;
        virtual void storeFixturePositions() = 0;
        virtual void saveContext() = 0;
    };
    // Where the return to the foreground reads the device list and the networks: reading the
    // list waits for an enumeration under way, so the program does it on a worker. Empty, in
    // place.
    using Background = std::function<void(std::function<void()>)>;

    // The steps outlive the lifecycle.
    AppDelegate(std::shared_ptr<ShellLibrary> library, Steps& steps, Background background);
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // "<resources>/QorResources/", always with one final slash.
    static std::string qorResourcesPath(const std::string& resources);
    // The visible canvas: 40 in from the left, 75 from the top, 100 and 155 kept
    // for the tool bars on the right and at the bottom.
    static SceneRect visibleCanvasRect(const SceneRect& bounds);

    bool didFinishLaunching(const std::string& resources);
    void configureWindowScenes();
    void configureScene(const SceneRect& bounds);
    void updateSceneGeometry(const SceneRect& bounds);
    void willEnterForeground();
    void willTerminate();

private:
    std::shared_ptr<ShellLibrary> m_library;
    Steps& m_steps;
    Background m_background;
};

}  // namespace Plendra
