#include "Qor_NsaTcaShowAccess.h"

#include <atomic>

namespace {
const Qor_NsaTcaShowAccess builtIn;
std::atomic<const Qor_NsaTcaShowAccess*> installed{nullptr};
}  // namespace

uint32_t Qor_NsaTcaShowAccess::getIndexOfScene(const Qor_NsaShow*, const Qor_NsaScene*) const {
    return NotFound;
}

const Qor_NsaScene* Qor_NsaTcaShowAccess::getScene(const Qor_NsaShow*, uint32_t) const {
    return nullptr;
}

uint32_t Qor_NsaTcaShowAccess::getIndexOfZone(const Qor_NsaShow*, const Qor_NsaZone*) const {
    return NotFound;
}

const Qor_NsaZone* Qor_NsaTcaShowAccess::getZone(const Qor_NsaShow*, uint32_t) const {
    return nullptr;
}

bool Qor_NsaTcaShowAccess::isVirtualStartTimeEnabled(const Qor_NsaScene*) const { return false; }

bool Qor_NsaTcaShowAccess::isStopAtEndEnabled(const Qor_NsaScene*) const { return false; }

const Qor_NsaTcaShowAccess& Qor_NsaTcaShowAccess::current() {
    const Qor_NsaTcaShowAccess* access = installed.load(std::memory_order_acquire);
    return access ? *access : builtIn;
}

void Qor_NsaTcaShowAccess::install(const Qor_NsaTcaShowAccess* access) {
    installed.store(access, std::memory_order_release);
}
