/*
 * Keeps a process-wide registry with one shared manager per ManagerType, and lets a manager pass a
 * level on to the controllers in its list. defaultManager fills the registry on demand; the
 * removal functions go through whatever it holds and take a fixture's controllers out of each
 * manager. The registry has its own mutex, and a manager guards its list with m_mutex. Removal
 * works on a snapshot of the registry, so the registry's lock is already released when a manager's
 * own is taken.
 */
#include "Tarnwick/GenericManager.h"

#include <unordered_set>

#include "Tarnwick/ColorManager.h"
#include "Tarnwick/DimmerManager.h"
#include "Tarnwick/ExtraColorManager.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/GoboManager.h"
#include "Tarnwick/IrisManager.h"
#include "Tarnwick/PanTiltManager.h"
#include "Tarnwick/PrismManager.h"
#include "Tarnwick/RollerManager.h"
#include "Tarnwick/ShutterManager.h"
#include "Tarnwick/SmokeManager.h"

namespace Tarnwick {
namespace {

// "manager-lock": lookups and changes of the registry, so that one kind
// never gets two default managers.
struct Registry {
    std::mutex mutex;
    IdentityMap<ManagerType, GenericManager::Ref> listManager;
};

Registry& registry() {
    static auto* managers = new Registry();  // never freed
    return *managers;
}

GenericManager::Ref makeDefault(ManagerType type) {
    using T = ManagerType;
    // The manager class cannot be deduced from the arguments, so each call has to name it through
    // operator(). Several kinds share a class and differ only in the name and type passed in.
    auto make = [type]<class M>(const char* name) -> GenericManager::Ref {
        return std::make_shared<M>(name, type);
    };
    switch (type) {
        case T::MANAGER_NO_TYPE:
            return make.operator()<GenericManager>("No type");
        case T::MANAGER_COLOR_CHANNELS:
            return make.operator()<ColorManager>("Default Color Manager");
        case T::MANAGER_PAN_TILT_CHANNELS:
            return make.operator()<PanTiltManager>("Default Pantilt Manager");
        case T::MANAGER_DIMMER_CHANNELS:
            return make.operator()<DimmerManager>("Default Dimmer Manager");
        case T::MANAGER_IRIS_CHANNELS:
            return make.operator()<IrisManager>("Default Iris Manager");
        case T::MANAGER_ZOOM_CHANNELS:
            return make.operator()<BaseManager>("Default Zoom Manager");
        case T::MANAGER_SHUTTER_CHANNELS:
            return make.operator()<ShutterManager>("Default Shutter Manager");
        case T::MANAGER_FOCUS_CHANNELS:
            return make.operator()<BaseManager>("Default Focus Manager");
        case T::MANAGER_FROST_CHANNELS:
            return make.operator()<BaseManager>("Default Frost Manager");
        case T::MANAGER_SPEED_CHANNELS:
            return make.operator()<BaseManager>("Default Speed Manager");
        case T::MANAGER_SMOKE_CHANNELS:
            return make.operator()<SmokeManager>("Default Smoke Manager");
        case T::MANAGER_EXTRA_COLOR_CHANNELS:
            return make.operator()<ExtraColorManager>("Default Extra Color Manager");
        case T::MANAGER_GOBO_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Manager");
        case T::MANAGER_GOBO_WHEEL_ROT_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Wheel Rot Manager");
        case T::MANAGER_GOBO_SHAKE_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Shake Manager");
        case T::MANAGER_GOBO_ROT_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Rot Manager");
        case T::MANAGER_GOBO_INDEX_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Index Manager");
        case T::MANAGER_GOBO_BOUNCE_CHANNELS:
            return make.operator()<GoboManager>("Default Gobo Bounce Manager");
        case T::MANAGER_PRISM_CHANNELS:
            return make.operator()<PrismManager>("Default Prism Manager");
        case T::MANAGER_PRISM_ROT_CHANNELS:
            return make.operator()<PrismManager>("Default Prism Rot Manager");
        case T::MANAGER_PRISM_INDEX_CHANNELS:
            return make.operator()<PrismManager>("Default Prism Index Manager");
        case T::MANAGER_STROBE_VIRTUAL_CHANNELS:
            // Null is the answer for this kind, so a caller of defaultManager has to check the
            // result.
            return nullptr;
        case T::MANAGER_ROLLER_CHANNELS:
            return make.operator()<RollerManager>("Default Roller Manager");
    }
    return nullptr;
}

}  // namespace

// Appends without looking for duplicates: a second call for the same fixture lists its controllers
// twice, and setValue then writes to each of them twice.
void GenericManager::addControllersByFixture(const std::shared_ptr<Fixture>& fixture) {
    if (!fixture) return;
    for (const auto& controller : fixture->getControllers(GenericController::getClassType()))
        addControllers(controller);
}

void GenericManager::setValue(int64_t value) {
    // Walks a copy of the list, so m_mutex is not held while the controllers write to their
    // channels. A controller added meanwhile misses this value.
    for (const auto& controller : getControllers()) controller->setValue(value);
}

std::vector<GenericController::Ref> GenericManager::getControllers() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_controllersList;
}

void GenericManager::setController(const std::vector<GenericController::Ref>& controllers) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_controllersList = controllers;
}

void GenericManager::addControllers(const GenericController::Ref& controller) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_controllersList.push_back(controller);
}

bool GenericManager::removeController(const GenericController::Ref& controller) {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t before = m_controllersList.size();
    removeAll(m_controllersList, controller);
    // A changed size is the sign that the controller was in the list.
    return m_controllersList.size() != before;
}

// Lookup, making and storing happen under one lock, so two threads asking for the same kind at
// once get the same manager.
GenericManager::Ref GenericManager::defaultManager(ManagerType type) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    if (auto* found = r.listManager.find(type)) return *found;
    auto made = makeDefault(type);
    // A null is not stored, so a kind without a default manager leaves no entry behind and is
    // tried again on the next call.
    if (made) r.listManager[type] = made;
    return made;
}

void GenericManager::addGenericManager(ManagerType type, const Ref& manager) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Replaces any manager of that kind. Whoever still holds the old one can go on using it, but
    // removal through the registry no longer reaches it. If null is stored here, defaultManager
    // returns that null and makes nothing.
    r.listManager[type] = manager;
}

void GenericManager::removeGenericManager(ManagerType type) {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // The next defaultManager call for this kind makes a new manager.
    r.listManager.erase(type);
}

std::vector<GenericManager::Ref> GenericManager::getAllDefaultManager() {
    auto& r = registry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<Ref> all;
    // Holds only the kinds asked for or added so far; this function makes none itself.
    for (const auto& [type, manager] : r.listManager) all.push_back(manager);
    return all;
}

void GenericManager::removeAllControllersForFixture(const std::shared_ptr<Fixture>& fixture) {
    if (!fixture) return;
    auto controllers = fixture->getManagedControllers();
    if (controllers.empty()) return;
    auto managers = getAllDefaultManager();
    for (const auto& controller : controllers) {
        for (const auto& manager : managers)
            if (manager) manager->removeController(controller);
    }
}

// Needs one scan per manager, where removing the controllers one at a time scans each list again
// for each controller: with 50 controllers and 20 managers, 20 scans instead of 50 * 20 = 1000.
void GenericManager::removeAllControllersForFixtures(
    const std::vector<std::shared_ptr<Fixture>>& fixtures) {
    // Raw pointers are enough here, as they are only compared for identity and not read through.
    std::unordered_set<const GenericController*> gone;
    for (const auto& fixture : fixtures)
        if (fixture)
            for (const auto& controller : fixture->getManagedControllers())
                gone.insert(controller.get());
    if (gone.empty()) return;
    for (const auto& manager : getAllDefaultManager()) {
        if (!manager) continue;
        std::lock_guard<std::mutex> lock(manager->m_mutex);
        std::erase_if(manager->m_controllersList,
                      [&](const GenericController::Ref& c) { return gone.count(c.get()) != 0; });
    }
}

}  // namespace Tarnwick
