#include "Shell/AppDelegate.h"

namespace Plendra {

std::string AppDelegate::qorResourcesPath(const std::string& resources) {
    std::string path = resources;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path + "/QorResources/";
}

SceneRect AppDelegate::visibleCanvasRect(const SceneRect& b) {
    return {b.x + 40, b.y + 75, b.width - 140, b.height - 230};
}

AppDelegate::AppDelegate(std::shared_ptr<ShellLibrary> library, Steps& steps, Background background)
    : m_library(std::move(library)), m_steps(steps), m_background(std::move(background)) {}

bool AppDelegate::didFinishLaunching(const std::string& resources) {
    m_steps.setSoftware();
    m_steps.setResourcesPath(qorResourcesPath(resources));
    m_steps.startEnumeration();
    m_steps.createLibraryFolder();
    m_steps.loadDefaultLibraries();
    m_steps.showLoadingOverlay();
    m_steps.loadUserLibraries();
    configureWindowScenes();
    return true;
}

// The desktop has one window, the app's one scene.
void AppDelegate::configureWindowScenes() { configureScene(m_steps.windowBounds()); }

void AppDelegate::configureScene(const SceneRect& bounds) { updateSceneGeometry(bounds); }

void AppDelegate::updateSceneGeometry(const SceneRect&) { m_steps.updateFixturesImage(); }

void AppDelegate::willEnterForeground() {
    if (!m_library) return;
    auto work = [library = m_library] {
        const int64_t n = library->deviceCount();
        for (int64_t i = 0; i < n; ++i)
            if (auto device = library->device(i)) library->unregisterLink(device);
        // The devices the menu lists listen again before the networks are read: one the
        // refresh drops, or one lost later, is told instead of the output stopping unseen
        // until the next enumeration.
        for (const auto& device : library->listedDevices()) library->listDevice(device);
        library->refreshNetworksList();
    };
    if (m_background)
        m_background(std::move(work));
    else
        work();
}

void AppDelegate::willTerminate() {
    if (m_steps.canvasHoldsFixtures()) {
        m_steps.resetZoom();
        m_steps.fitFixturesInView();
        m_steps.storeFixturePositions();
    }
    m_steps.storeFixturePositions();
    m_steps.saveContext();
}

}  // namespace Plendra
