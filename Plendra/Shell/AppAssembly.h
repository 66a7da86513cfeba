#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Shell/AppDelegate.h"
#include "Shell/AppMenuServices.h"
#include "Shell/AppModels.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ModelThreads.h"
#include "Shell/ProgramLifecycleSteps.h"
#include "Shell/ShellLibrary.h"
#include "Writers/ProjectXMLDocuments.h"

namespace Platform {
class DispatchQueue;
}

namespace Plendra {

class EffectEngine;
class MatrixPainterFactory;
class ProjectManager;
class TessaroFileManager;
class TessaroWayfernProjectManager;

// The program put together, read top to bottom: the fixture resources (the file manager reads
// them when it is made), the process's models in their order (AppModels), the library link,
// the menu and the lifecycle; then the threads that reach the models are let in. When it goes
// it stops those threads in the reverse order; the models stay for the process.
class AppAssembly {
public:
    // Made over the process's models (the real one reaches their hardware link).
    using LibraryFactory = std::function<std::shared_ptr<ShellLibrary>(AppModels&)>;

    // `resources` holds QorResources/, FYXLibrary/ and fonts.conf; the library link
    // is made once the resources are set. The painter factory outlives the assembly. The
    // threads are the program's unless given. The window, made over the menu, attaches to the
    // menu and to the lifecycle's steps.
    AppAssembly(std::string resources, const LibraryFactory& library,
                const AppModels::Given& models, std::unique_ptr<ModelThreads> threads = nullptr);
    ~AppAssembly();
    AppAssembly(const AppAssembly&) = delete;
    AppAssembly& operator=(const AppAssembly&) = delete;

    const std::string& resources() const { return m_resources; }
    AppModels& models() { return m_models; }
    const std::shared_ptr<ShellLibrary>& library() const { return m_library; }
    ProjectManager& store() { return m_store; }
    TessaroWayfernProjectManager& cloud() { return m_cloud; }
    EffectEngine& engine() { return m_engine; }
    const std::shared_ptr<TessaroFileManager>& files() const { return m_files; }
    // Where the devices are opened and closed and the networks read: workers of their own, so
    // cloud requests a server holds never keep a device waiting.
    const std::shared_ptr<Platform::DispatchQueue>& deviceWork() const { return m_deviceWork; }
    MenuViewModel& menu() { return *m_menu; }
    MenuServices& menuServices() { return m_menuServices; }
    ProgramLifecycleSteps& lifecycleSteps() { return m_lifecycleSteps; }
    AppDelegate& lifecycle() { return m_lifecycle; }

    // The launch steps.
    bool launch();
    // The DMX clock, the library's listeners and the send workers stopped, in this order;
    // once (the destructor does it if nobody did).
    void stopThreads();

private:
    std::string m_resources;
    AppModels& m_models;
    std::shared_ptr<ShellLibrary> m_library;
    ProjectManager& m_store;
    std::shared_ptr<TessaroFileManager> m_files;
    // Project copies and cloud files go through it while the assembly exists.
    ProjectXMLDocuments m_documents;
    TessaroWayfernProjectManager& m_cloud;
    EffectEngine& m_engine;
    AppMenuServices m_menuServices;
    std::shared_ptr<Platform::DispatchQueue> m_deviceWork;
    std::unique_ptr<MenuViewModel> m_menu;
    OutputNoticeSlot::Registration m_outputNotices;
    ProgramLifecycleSteps m_lifecycleSteps;
    AppDelegate m_lifecycle;
    // Last: let in once everything above exists.
    std::unique_ptr<ModelThreads> m_threads;
    bool m_threadsStopped = false;
};

}  // namespace Plendra
