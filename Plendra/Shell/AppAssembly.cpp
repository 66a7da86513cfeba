#include "Shell/AppAssembly.h"

#include "EffectEditors/EffectEditorModels.h"
#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Folders.h"
#include "Presentation/TipsViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

namespace {

// The generic fixture types the first start installs come from the resources;
// the shared file manager reads the folder once, when it is made.
std::string withFixtureResources(std::string resources) {
    Platform::Folders::setResources(resources + "/FYXLibrary/Generic");
    return resources;
}

}  // namespace

AppAssembly::AppAssembly(std::string resources, const LibraryFactory& library, MenuViews& menuViews,
                         LifecycleWindow& window, const MatrixPainterFactory& painters,
                         TessaroWayfernProjectManager& cloud)
    : m_resources(withFixtureResources(std::move(resources))),
      m_library(library()),
      m_store(ProjectManager::shared()),
      m_files(TessaroFileManager::shared()),
      m_documents(m_store, m_files),
      m_cloud(cloud),
      m_engine(EffectEngine::makeShared(m_store, painters)),
      m_menuServices(m_store, m_engine, TipsViewModel::shared(), m_cloud,
                     Lazy<CalendarViewModel>(&CalendarViewModel::shared)),
      m_menu(std::make_unique<MenuViewModel>(m_library, m_menuServices, menuViews)),
      // Told on the output's thread, which may outlive the menu: through its lifeline.
      m_outputNotices(m_library->outputNotices(), *m_menu->lifeline()),
      m_lifecycleSteps({m_library, m_files, m_store, m_engine, window}),
      m_lifecycle(m_library, m_lifecycleSteps, [](std::function<void()> work) {
          Platform::DispatchQueue::globalBackground()->async(std::move(work));
      }) {
    makeSharedModels();
}

void AppAssembly::makeSharedModels() {
    // Made now: the layer list's handlers in the store and the speed and time page in the
    // engine are in place before a project opens.
    LayerSelectorViewModel::shared();
    EffectEditorModels::shared();
}

PlayWriteScreenContext AppAssembly::playWriteScreenContext() {
    return {.model = PlayWriteViewModel::shared(),
            .store = m_store,
            .writer = QorStandAloneManager::shared(),
            .sceneSettings = &SceneSettingViewModel::shared(),
            .screens = &m_engine.fixtureViewModel,
            .calendar = &CalendarViewModel::shared(),
            .editCalendar = &EditCalendarTriggerViewModel::shared(),
            .anyDeviceOpen = [] {
                for (const auto& d : QorManager::shared().devices())
                    if (d && d->isOpen()) return true;
                return false;
            }};
}

CanvasSharedModels AppAssembly::canvasSharedModels() {
    return processCanvasModels(m_engine, m_store, m_files, m_cloud);
}

bool AppAssembly::launch() { return m_lifecycle.didFinishLaunching(m_resources); }

}  // namespace Plendra
