/*
 * Fills the launch, termination and scene hooks with lambdas over the library, file manager,
 * store, engine and window, and runs them in a fixed order. didFinishLaunching ends with
 * configureWindowScenes, which comes back into updateSceneGeometry and from there to the scene
 * hook. willEnterForeground talks to the library directly and uses a hook only to choose where
 * that work runs.
 */
#include "Shell/AppLifecycle.h"

#include "Effects/EffectEngine.h"
#include "HardwareLink/CustomSoftwareProfile.h"
#include "Platform/DispatchQueue.h"
#include "Qorvane/Qor.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

std::string AppLifecycle::qorResourcesPath(const std::string& resources) {
    // Trailing slashes are dropped first, so "/opt/app" and "/opt/app//" both give
    // "/opt/app/QorResources/".
    std::string path = resources;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path + "/QorResources/";
}

SceneRect AppLifecycle::visibleCanvasRect(const SceneRect& b) {
    // 140 is the 40 on the left plus 100 on the right, 230 the 75 on top plus 155 below: bounds of
    // 1000 by 800 at 0, 0 give 40, 75, 860 by 570.
    return {b.x + 40, b.y + 75, b.width - 140, b.height - 230};
}

AppLifecycle::AppLifecycle(std::shared_ptr<ShellLibrary> shellLibrary, EffectEngine& engine,
                           LifecycleWindow& window)
    : library(std::move(shellLibrary)) {
    background = [](std::function<void()> work) {
        Platform::DispatchQueue::globalBackground()->async(std::move(work));
    };
    auto& steps = launch;
    steps.setSoftware = [] {
        Qorvane::Qor::libQRV().setSoftware(static_cast<Qorvane::Qor_SoftwareCode>(3), "Tessaro",
                                           std::make_shared<CustomSoftwareProfile>());
    };
    steps.setResourcesPath = [](const std::string& path) {
        Qorvane::Qor::libQRV().setResourcesPath(path);
    };
    steps.startEnumeration = [library = library] { library->startEnumeration(); };
    steps.createLibraryFolder = [] {
        auto files = TessaroFileManager::shared();
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
    };
    steps.loadDefaultLibraries = [] { TessaroFileManager::shared()->installDefaultLibraryFiles(); };
    // The file manager's chain loads every library file and retries a silent one itself.
    steps.loadUserLibraries = [] { TessaroFileManager::shared()->startLoading(); };
    steps.showLoadingOverlay = [&window] { window.showLoadingOverlay(); };
    // Holds this object's address, which is why the lifecycle must not be copied. The scene hook
    // is looked up when the step runs, so it may be assigned further down.
    steps.configureWindowScenes = [this, &window] { updateSceneGeometry(window.windowBounds()); };
    termination.canvasHoldsFixtures = [&window] { return window.canvasHoldsFixtures(); };
    termination.resetZoom = [&window] { window.resetZoom(); };
    termination.fitFixturesInView = [&window] { window.fitFixturesInView(); };
    // Positions are stored at the zoom that fits every fixture; the canvas adds the zoom.
    termination.storeFixturePositions = [&engine] {
        engine.fixtureViewModel.storeFixturePositions();
    };
    termination.saveContext = [] { ProjectManager::shared().saveContext(); };
    scene.updateFixturesImage = [&engine] { engine.fixturePainter.updateFixturesImage(false); };
}

bool AppLifecycle::didFinishLaunching(const std::string& resources) {
    // The software and the resources path are set before enumeration starts, and the default
    // libraries are installed before the loading of library files begins.
    call(launch.setSoftware);
    if (launch.setResourcesPath) launch.setResourcesPath(qorResourcesPath(resources));
    call(launch.startEnumeration);
    call(launch.createLibraryFolder);
    call(launch.loadDefaultLibraries);
    call(launch.showLoadingOverlay);
    call(launch.loadUserLibraries);
    call(launch.configureWindowScenes);
    return true;
}

void AppLifecycle::updateSceneGeometry(const SceneRect&) { call(scene.updateFixturesImage); }

void AppLifecycle::willEnterForeground() {
    if (!library) return;
    // The work holds its own reference to the library, so it can still finish on the worker if the
    // lifecycle is gone by then.
    auto work = [library = library] {
        const int64_t n = library->deviceCount();
        for (int64_t i = 0; i < n; ++i)
            if (auto device = library->device(i)) library->unregisterLink(device);
        library->refreshNetworksList();
    };
    if (background)
        background(std::move(work));
    else
        work();
}

void AppLifecycle::willTerminate() {
    if (termination.canvasHoldsFixtures && termination.canvasHoldsFixtures()) {
        // The zoom is reset and fitted before the positions are stored, because they are stored at
        // the zoom then in force.
        call(termination.resetZoom);
        call(termination.fitFixturesInView);
        call(termination.storeFixturePositions);
    }
    call(termination.storeFixturePositions);
    // Comes last so that the positions just stored are part of what is saved.
    call(termination.saveContext);
}

}  // namespace Plendra
