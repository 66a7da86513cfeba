/*
 * Gives access to the installed rule support and supplies the answers used until there is one. The
 * base methods report failure or return empty results, and get() falls back to a shared base
 * object, so callers need no null test.
 */
#include "Qor_NsaTcaSupport.h"

#include <atomic>

#include "Runtime/Qor_Object.h"

namespace {
Qor_NsaTcaSupport& noRules() {
    static Qor_NsaTcaSupport support;
    return support;
}
// Holds a borrowed pointer: nothing here deletes the installed object.
std::atomic<Qor_NsaTcaSupport*> installed{nullptr};
}  // namespace

Qor_NsaTcaSupport::~Qor_NsaTcaSupport() = default;

Qor_NsaTca* Qor_NsaTcaSupport::newTca(Qor_NsaShow*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "rules are not available");
    return nullptr;
}

Qor_NsaTca* Qor_NsaTcaSupport::factory(const xmlNode*, Qor_NsaShow*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "rules are not available");
    return nullptr;
}

// Unlike newTca and factory, this returns null without setting an error.
xmlNode* Qor_NsaTcaSupport::toXmlNode(const Qor_NsaTca*) { return nullptr; }

bool Qor_NsaTcaSupport::exportToByteArray(Qor_NsaTca*, std::vector<unsigned char>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "rules are not available");
    return false;
}

unsigned Qor_NsaTcaSupport::getTriggerFamily(const Qor_NsaTca*) { return UnknownFamily; }

Qor_NsaTcaSupport::TriggerSharing Qor_NsaTcaSupport::getTriggerSharing(const Qor_NsaTca*) {
    return {};
}

bool Qor_NsaTcaSupport::checkTca(const Qor_NsaTca*, const Qor_NsaTcaSpecification*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "rules are not available");
    return false;
}

void Qor_NsaTcaSupport::deleteTca(Qor_NsaTca*) {}

std::vector<uint32_t> Qor_NsaTcaSupport::getSceneReferences(const Qor_NsaTca*) { return {}; }

void Qor_NsaTcaSupport::setSceneReferences(Qor_NsaTca*, const std::vector<uint32_t>&) {}

Qor_NsaTcaSupport& Qor_NsaTcaSupport::get() {
    // The pointer is loaded once, so the null test and the dereference see the same value even if
    // install runs in between.
    Qor_NsaTcaSupport* support = installed.load();
    return support ? *support : noRules();
}

void Qor_NsaTcaSupport::install(Qor_NsaTcaSupport* support) { installed.store(support); }
