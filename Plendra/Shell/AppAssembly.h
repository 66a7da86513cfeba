#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Shell/AppLifecycle.h"
#include "Shell/AppMenuServices.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ShellLibrary.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;
class TessaroFileManager;

// The program put together: the one place that makes each shared model once and
// hands every model the collaborators it works with, in start-up order (fixture
// resources first, so the shared file manager sees them). Every collaborator the
// program needs is registered by name; `check` fails the start naming one left
// unset. The views (ShellApp) add theirs on top of the same registry.
class AppAssembly {
public:
    struct Collaborator {
        std::string name;  // "Model.member"
        std::function<bool()> isSet;
    };

    using LibraryFactory = std::function<std::shared_ptr<ShellLibrary>()>;

    // `resources` holds QorResources/, FYXLibrary/ and fonts.conf; the library link
    // is made once the resources are set. The menu's views and the window outlive the
    // assembly.
    AppAssembly(std::string resources, const LibraryFactory& library, MenuViews& menuViews,
                LifecycleWindow& window);
    AppAssembly(const AppAssembly&) = delete;
    AppAssembly& operator=(const AppAssembly&) = delete;

    const std::string& resources() const { return m_resources; }
    const std::shared_ptr<ShellLibrary>& library() const { return m_library; }
    ProjectManager& store() { return m_store; }
    EffectEngine& engine() { return m_engine; }
    const std::shared_ptr<TessaroFileManager>& files() const { return m_files; }
    MenuViewModel& menu() { return *m_menu; }
    MenuServices& menuServices() { return m_menuServices; }
    AppLifecycle& lifecycle() { return m_lifecycle; }

    // Registers a collaborator the program cannot do without.
    void require(std::string name, std::function<bool()> isSet);
    template <class Hook>
    void requireHook(std::string name, const Hook& hook) {
        require(std::move(name), [&hook] { return bool(hook); });
    }
    const std::vector<Collaborator>& collaborators() const { return m_required; }
    std::vector<std::string> missingCollaborators() const;
    // Empty when every collaborator is set, else "<name> is not set" for the first missing.
    std::string check() const;

    // Launch steps, once `check` passed.
    bool launch();

private:
    void linkStore();
    void makeSharedModels();
    void linkMenu();
    void registerCollaborators();

    std::string m_resources;
    std::shared_ptr<ShellLibrary> m_library;
    ProjectManager& m_store;
    std::shared_ptr<TessaroFileManager> m_files;
    EffectEngine& m_engine;
    AppMenuServices m_menuServices;
    std::unique_ptr<MenuViewModel> m_menu;
    AppLifecycle m_lifecycle;
    std::vector<Collaborator> m_required;
};

}  // namespace Plendra
