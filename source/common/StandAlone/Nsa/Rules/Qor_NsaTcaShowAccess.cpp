/*
 * Answers the rules' questions about scenes and zones by asking the show, with a fixed result when
 * the show or scene is null: NotFound for an index, null for a pointer, false for a flag. Callers
 * go through current(), which returns the installed replacement or else the built-in object.
 */
#include "Qor_NsaTcaShowAccess.h"

#include <atomic>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

namespace {
const Qor_NsaTcaShowAccess builtIn;
std::atomic<const Qor_NsaTcaShowAccess*> installed{nullptr};
}  // namespace

uint32_t Qor_NsaTcaShowAccess::getIndexOfScene(const Qor_NsaShow* show,
                                               const Qor_NsaScene* scene) const {
    return show ? show->getIndexOfScene(scene) : NotFound;
}

const Qor_NsaScene* Qor_NsaTcaShowAccess::getScene(const Qor_NsaShow* show, uint32_t index) const {
    return show ? show->getScene(index) : nullptr;
}

uint32_t Qor_NsaTcaShowAccess::getIndexOfZone(const Qor_NsaShow* show,
                                              const Qor_NsaZone* zone) const {
    return show ? show->getIndexOfZone(zone) : NotFound;
}

const Qor_NsaZone* Qor_NsaTcaShowAccess::getZone(const Qor_NsaShow* show, uint32_t index) const {
    return show ? show->getZone(index) : nullptr;
}

bool Qor_NsaTcaShowAccess::isVirtualStartTimeEnabled(const Qor_NsaScene* scene) const {
    return scene && scene->isVirtualStartTimeEnabled();
}

bool Qor_NsaTcaShowAccess::isStopAtEndEnabled(const Qor_NsaScene* scene) const {
    return scene && scene->isStopAtEndEnabled();
}

const Qor_NsaTcaShowAccess& Qor_NsaTcaShowAccess::current() {
    // Acquire pairs with the release in install, so a thread that sees the pointer also sees the
    // object fully set up.
    const Qor_NsaTcaShowAccess* access = installed.load(std::memory_order_acquire);
    return access ? *access : builtIn;
}

// Only the pointer is stored, so the object must outlive its use; null brings back the built-in
// access.
void Qor_NsaTcaShowAccess::install(const Qor_NsaTcaShowAccess* access) {
    installed.store(access, std::memory_order_release);
}
