#pragma once

#include <functional>
#include <memory>
#include <string>

#include "Canvas/PlayWriteScreenContext.h"
#include "Shell/AppDelegate.h"
#include "Shell/AppMenuServices.h"
#include "Shell/CanvasSharedModels.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ProgramLifecycleSteps.h"
#include "Shell/ShellLibrary.h"
#include "Writers/ProjectXMLDocuments.h"

namespace Plendra {

class EffectEngine;
class MatrixPainterFactory;
class ProjectManager;
class TessaroFileManager;
class TessaroWayfernProjectManager;

// The program put together: the one place that makes each shared model once and
// hands every model the collaborators it works with, in start-up order (fixture
// resources first, so the shared file manager sees them). The shared engine is made here,
// with the matrix painters the views give.
class AppAssembly {
public:
    using LibraryFactory = std::function<std::shared_ptr<ShellLibrary>()>;

    // `resources` holds QorResources/, FYXLibrary/ and fonts.conf; the library link
    // is made once the resources are set. The menu's views, the window and the painter
    // factory outlive the assembly.
    // The cloud manager is the process's, over the shared store.
    AppAssembly(std::string resources, const LibraryFactory& library, MenuViews& menuViews,
                LifecycleWindow& window, const MatrixPainterFactory& painters,
                TessaroWayfernProjectManager& cloud);
    AppAssembly(const AppAssembly&) = delete;
    AppAssembly& operator=(const AppAssembly&) = delete;

    const std::string& resources() const { return m_resources; }
    const std::shared_ptr<ShellLibrary>& library() const { return m_library; }
    ProjectManager& store() { return m_store; }
    TessaroWayfernProjectManager& cloud() { return m_cloud; }
    EffectEngine& engine() { return m_engine; }
    const std::shared_ptr<TessaroFileManager>& files() const { return m_files; }
    MenuViewModel& menu() { return *m_menu; }
    MenuServices& menuServices() { return m_menuServices; }
    AppDelegate& lifecycle() { return m_lifecycle; }
    // What the play and write screens work with: the process's models.
    PlayWriteScreenContext playWriteScreenContext();
    // What the canvas screen works with: the process's models.
    CanvasSharedModels canvasSharedModels();

    // The launch steps.
    bool launch();

private:
    void makeSharedModels();

    std::string m_resources;
    std::shared_ptr<ShellLibrary> m_library;
    ProjectManager& m_store;
    std::shared_ptr<TessaroFileManager> m_files;
    // Project copies and cloud files go through it while the assembly exists.
    ProjectXMLDocuments m_documents;
    TessaroWayfernProjectManager& m_cloud;
    EffectEngine& m_engine;
    AppMenuServices m_menuServices;
    std::unique_ptr<MenuViewModel> m_menu;
    OutputNoticeSlot::Registration m_outputNotices;
    ProgramLifecycleSteps m_lifecycleSteps;
    AppDelegate m_lifecycle;
};

}  // namespace Plendra
