#include "Qor_NsaTcaTarget.h"

#include "Runtime/Qor_Object.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaShowAccess.h"

namespace {

Qor_NsaTcaVariable constantOf(uint32_t index, const char* unknownMessage) {
    // NotFound is above MaxConstant, so this constructor already reports error 23; the usage error
    // with the caller's message is reported after it.
    const Qor_NsaTcaVariable variable(index);
    if (index == Qor_NsaTcaShowAccess::NotFound) {
        QOR_SET_ERROR(Qor_Error_UsageError, unknownMessage);
    }
    return variable;
}

// A null message turns the check off, for callers that accept other kinds.
void reportVariable(const Qor_NsaTcaVariable& index, const char* notConstantMessage) {
    if (notConstantMessage && !index.isConstant())
        QOR_SET_ERROR(Qor_Error_UsageError, notConstantMessage);
}

}  // namespace

Qor_NsaTcaVariable Qor_NsaTcaTarget::sceneIndexOf(const Qor_NsaShow* show,
                                                  const Qor_NsaScene* scene,
                                                  const char* unknownMessage) {
    return constantOf(Qor_NsaTcaShowAccess::current().getIndexOfScene(show, scene), unknownMessage);
}

Qor_NsaTcaVariable Qor_NsaTcaTarget::zoneIndexOf(const Qor_NsaShow* show, const Qor_NsaZone* zone,
                                                 const char* unknownMessage) {
    return constantOf(Qor_NsaTcaShowAccess::current().getIndexOfZone(show, zone), unknownMessage);
}

const Qor_NsaScene* Qor_NsaTcaTarget::sceneAt(const Qor_NsaShow* show,
                                              const Qor_NsaTcaVariable& index,
                                              const char* notConstantMessage) {
    reportVariable(index, notConstantMessage);
    // getValue() rather than toUint32(), which would report a second error for an index that is
    // not a constant.
    return Qor_NsaTcaShowAccess::current().getScene(show, index.getValue());
}

const Qor_NsaZone* Qor_NsaTcaTarget::zoneAt(const Qor_NsaShow* show,
                                            const Qor_NsaTcaVariable& index,
                                            const char* notConstantMessage) {
    reportVariable(index, notConstantMessage);
    return Qor_NsaTcaShowAccess::current().getZone(show, index.getValue());
}

// Looks up the value alone: the kind is not tested and no error is raised here.
bool Qor_NsaTcaTarget::hasScene(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index) {
    return Qor_NsaTcaShowAccess::current().getScene(show, index.getValue()) != nullptr;
}

bool Qor_NsaTcaTarget::hasZone(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index) {
    return Qor_NsaTcaShowAccess::current().getZone(show, index.getValue()) != nullptr;
}
