#include "Shell/AppAssembly.h"

#include "Effects/EffectEngine.h"
#include "HardwareLink/CalendarViewModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/QorManager.h"
#include "HardwareLink/QorStandAloneManager.h"
#include "Platform/DispatchQueue.h"
#include "Platform/Folders.h"
#include "Presentation/TipsViewModel.h"
#include "Selection/EditCalendarTriggerViewModel.h"
#include "Selection/SceneSettingViewModel.h"
#include "Shell/LinkThreads.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroWayfernProjectManager.h"

namespace Plendra {

namespace {

// A close, an open and a refresh at once, and one more for a device that does not answer.
constexpr unsigned kDeviceWorkers = 4;

// The generic fixture types the first start installs come from the resources;
// the shared file manager reads the folder once, when it is made.
std::string withFixtureResources(std::string resources) {
    Platform::Folders::setResources(resources + "/FYXLibrary/Generic");
    return resources;
}

}  // namespace

AppAssembly::AppAssembly(std::string resources, const LibraryFactory& library,
                         const AppModels::Given& models, std::unique_ptr<ModelThreads> threads)
    : m_resources(withFixtureResources(std::move(resources))),
      m_models(AppModels::ofProcess(models)),
      m_library(library(m_models)),
      m_store(m_models.store),
      m_files(m_models.files),
      m_documents(m_store, m_files),
      m_cloud(m_models.cloud),
      m_engine(m_models.engine),
      m_menuServices(m_store, m_engine, m_models.tips, m_cloud, m_models.calendar),
      m_deviceWork(Platform::DispatchQueue::makePool("devices", kDeviceWorkers)),
      m_menu(std::make_unique<MenuViewModel>(
          m_library, m_menuServices, nullptr,
          [work = m_deviceWork](std::function<void()> w) { work->async(std::move(w)); })),
      // Told on the output's thread, which may outlive the menu: through its lifeline.
      m_outputNotices(m_library->outputNotices(), *m_menu->lifeline()),
      m_lifecycleSteps({m_library, m_files, m_store, m_engine}),
      m_lifecycle(m_library, m_lifecycleSteps,
                  [work = m_deviceWork](std::function<void()> w) { work->async(std::move(w)); }),
      m_threads(threads ? std::move(threads) : std::make_unique<LinkThreads>(m_models.link)) {
    // The send workers start with the link's first sends; then the library, then the clock.
    m_threads->listenToLibrary();
    m_threads->listenToClock();
}

AppAssembly::~AppAssembly() { stopThreads(); }

void AppAssembly::stopThreads() {
    if (m_threadsStopped) return;
    m_threadsStopped = true;
    m_threads->stopClock();
    m_threads->stopLibraryListeners();
    m_threads->stopSends();
}

bool AppAssembly::launch() { return m_lifecycle.didFinishLaunching(m_resources); }

}  // namespace Plendra
