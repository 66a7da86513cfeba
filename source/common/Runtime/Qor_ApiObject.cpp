/*
 * Keeps an object's destruction listeners in a manager that is created only when the first
 * listener is added, so objects nobody watches carry just a null pointer. Destruction takes the
 * manager out, notifies through it and deletes it.
 */
#include "Runtime/Qor_ApiObject.h"

#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
// Serialises the first creation of an object's manager. Never destroyed, so
// objects released by static destructors can still use it.
Qor_Mutex& addMutex() {
    static Qor_Mutex* mutex = new Qor_Mutex(Qor_Mutex::Recursive);
    return *mutex;
}
[[maybe_unused]] const bool kAddMutexBuilt = (addMutex(), true);
}  // namespace

Qor_ApiObject::Qor_ApiObject() : Qor_Object("Qor_ApiObject") {}

Qor_ApiObject::Qor_ApiObject(const Qor_ApiObject& other) : Qor_Object(other) {}

Qor_ApiObject& Qor_ApiObject::operator=(const Qor_ApiObject& other) {
    Qor_Object::operator=(other);
    return *this;
}

Qor_ApiObject::~Qor_ApiObject() { pAnnounceDestruction(); }

void Qor_ApiObject::pAnnounceDestruction() {
    // The exchange lets one call alone obtain the manager: after an early announcement the
    // destructor finds null and does not notify the same listeners twice.
    if (auto* manager = _destroyedListeners.exchange(nullptr)) {
        manager->emitListener(&DestroyedObjectListener::onDestroyedObject,
                              static_cast<Qor_ApiObject*>(this));
        delete manager;
    }
}

void Qor_ApiObject::addObjectDestroyedListener(DestroyedObjectListener* listener) {
    if (!isCreatedAfterMasterObject()) return;
    auto* manager = _destroyedListeners.load();
    if (!manager) {
        Qor_MutexLocker locker(addMutex());
        // Looked up again under the lock, because another thread may have created the manager
        // since the first load; a second one would replace it and lose its listeners.
        manager = _destroyedListeners.load();
        if (!manager) {
            manager = new Qor_ListenerManager<DestroyedObjectListener>();
            _destroyedListeners.store(manager);
        }
    }
    manager->addListener(listener);
}

void Qor_ApiObject::removeObjectDestroyedListener(DestroyedObjectListener* listener) {
    if (auto* manager = _destroyedListeners.load()) manager->removeListener(listener);
}
