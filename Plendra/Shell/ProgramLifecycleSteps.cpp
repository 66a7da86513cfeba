#include "Shell/ProgramLifecycleSteps.h"

#include "Effects/EffectEngine.h"
#include "HardwareLink/CustomSoftwareProfile.h"
#include "Qorvane/Qor.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"

namespace Plendra {

ProgramLifecycleSteps::ProgramLifecycleSteps(Program program) : m_program(std::move(program)) {}

void ProgramLifecycleSteps::setSoftware() {
    Qorvane::Qor::libQRV().setSoftware(static_cast<Qorvane::Qor_SoftwareCode>(3), "Tessaro",
                                       std::make_shared<CustomSoftwareProfile>());
}

void ProgramLifecycleSteps::setResourcesPath(const std::string& path) {
    Qorvane::Qor::libQRV().setResourcesPath(path);
}

void ProgramLifecycleSteps::startEnumeration() { m_program.library->startEnumeration(); }

void ProgramLifecycleSteps::createLibraryFolder() {
    m_program.files->createDirectoryIfNeeded(m_program.files->fyxLibraryPath);
}

void ProgramLifecycleSteps::loadDefaultLibraries() {
    m_program.files->installDefaultLibraryFiles();
}

void ProgramLifecycleSteps::showLoadingOverlay() {
    if (LifecycleWindow* shown = window()) shown->showLoadingOverlay();
}

// The file manager's chain loads every library file and retries a silent one itself.
void ProgramLifecycleSteps::loadUserLibraries() { m_program.files->startLoading(); }

SceneRect ProgramLifecycleSteps::windowBounds() const {
    const LifecycleWindow* shown = window();
    return shown ? shown->windowBounds() : SceneRect{};
}

void ProgramLifecycleSteps::updateFixturesImage() {
    m_program.engine.fixturePainter.updateFixturesImage(false);
}

bool ProgramLifecycleSteps::canvasHoldsFixtures() const {
    const LifecycleWindow* shown = window();
    return shown && shown->canvasHoldsFixtures();
}

void ProgramLifecycleSteps::resetZoom() {
    if (LifecycleWindow* shown = window()) shown->resetZoom();
}

void ProgramLifecycleSteps::fitFixturesInView() {
    if (LifecycleWindow* shown = window()) shown->fitFixturesInView();
}

// Positions are stored at the zoom that fits every fixture; the canvas adds the zoom.
void ProgramLifecycleSteps::storeFixturePositions() {
    m_program.engine.fixtureViewModel.storeFixturePositions();
}

// The channels made ready for a next add go with the app when no fixture took them: kept, each
// start that opens a project would leave three more in the store for good.
void ProgramLifecycleSteps::saveContext() {
    m_program.store.clearFixtureChannels();
    m_program.store.saveContext();
}

}  // namespace Plendra
