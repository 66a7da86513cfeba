/*
 * Answers questions about a show's limits by handing the call to the wrapped sampled specification
 * and returning its answer unchanged. Nothing is cached, so an answer is the one the wrapped
 * object gives at the time of the call. The set of special scene indexes is the exception: it is
 * put together here, from the wrapped object's answer about last-scene memory. The wrapped object
 * must outlive these calls.
 */
#include "StandAlone/Interfaces/Qor_NsaSpecificationForSsa.h"

// The pointer is stored without a check and the getters dereference it, so it must not be null.
// The lookup's wrap() turns a null away before it constructs a wrapper.
Qor_NsaSpecificationForSsa::Qor_NsaSpecificationForSsa(const Qor_SsaSpecification* wrapped)
    : _wrapped(wrapped) {}

// Leaves the wrapped object alone. The lookup's Owning subclass deletes it in its own destructor,
// which runs before this one.
Qor_NsaSpecificationForSsa::~Qor_NsaSpecificationForSsa() = default;

Qor_StandAloneTypeAndConstants::StandAloneType Qor_NsaSpecificationForSsa::getStandAloneType()
    const {
    return _wrapped->getStandAloneType();
}
uint64_t Qor_NsaSpecificationForSsa::getMaxShowSize() const { return _wrapped->getMaxShowSize(); }
uint32_t Qor_NsaSpecificationForSsa::getMaxSceneCount() const {
    return _wrapped->getMaxSceneCount();
}
unsigned Qor_NsaSpecificationForSsa::getMaxTimeTriggerCount() const {
    return _wrapped->getMaxTimeTriggerCount();
}
uint32_t Qor_NsaSpecificationForSsa::getMaxChannelCount() const {
    return _wrapped->getMaxChannelCount();
}
unsigned Qor_NsaSpecificationForSsa::getMaxPortTriggerCount() const {
    return _wrapped->getMaxPortTriggerCount();
}
Endianness Qor_NsaSpecificationForSsa::getEndianness() const { return _wrapped->getEndianness(); }
Qor_SceneIndex* Qor_NsaSpecificationForSsa::createSceneIndex() const {
    return _wrapped->createSceneIndex();
}
bool Qor_NsaSpecificationForSsa::supportEraseShow() const { return _wrapped->supportEraseShow(); }
Qor_StandAloneTypeAndConstants::ShowVersion Qor_NsaSpecificationForSsa::getShowVersionNeedByDevice()
    const {
    return _wrapped->getShowVersionNeedByDevice();
}
bool Qor_NsaSpecificationForSsa::hasBlackOutScene() const { return _wrapped->hasBlackOutScene(); }
bool Qor_NsaSpecificationForSsa::canMemoriseLastPlayedScene() const {
    return _wrapped->canMemoriseLastPlayedScene();
}
uint32_t Qor_NsaSpecificationForSsa::getMaxStepCountInsideScene() const {
    return _wrapped->getMaxStepCountInsideScene();
}
uint32_t Qor_NsaSpecificationForSsa::getMaxLoopCount() const { return _wrapped->getMaxLoopCount(); }
uint16_t Qor_NsaSpecificationForSsa::getMaxSceneCountPerPage() const {
    return _wrapped->getMaxSceneCountPerPage();
}
uint16_t Qor_NsaSpecificationForSsa::getMaxPageCount() const { return _wrapped->getMaxPageCount(); }
uint16_t Qor_NsaSpecificationForSsa::getScenePageBase() const {
    return _wrapped->getScenePageBase();
}
uint16_t Qor_NsaSpecificationForSsa::getMaxZoneCount() const { return _wrapped->getMaxZoneCount(); }
int Qor_NsaSpecificationForSsa::getSupportedFileVersion() const {
    return _wrapped->getSupportedFileVersion();
}
std::set<uint32_t> Qor_NsaSpecificationForSsa::getSupportedFrequencies() const {
    return _wrapped->getSupportedFrequencies();
}
bool Qor_NsaSpecificationForSsa::isEmptyPageOrSceneAllowed() const {
    return _wrapped->isEmptyPageOrSceneAllowed();
}
// Declaring this overload would hide the base class's overloads of the same name; the using
// declaration in the class keeps them callable.
unsigned Qor_NsaSpecificationForSsa::getShowDeviceSpecificFilesProgress(
    const Qor_SsaShow* show) const {
    return _wrapped->getShowDeviceSpecificFilesProgress(show);
}
int Qor_NsaSpecificationForSsa::getMaxExtraColorCount() const {
    return _wrapped->getMaxExtraColorCount();
}

std::set<uint16_t> Qor_NsaSpecificationForSsa::getAvailableSpecialeIndex() const {
    std::set<uint16_t> indexes{SceneIndex_Blackout};
    // Asked through the virtual getter, so a subclass that overrides the last-scene answer changes
    // this set too.
    if (canMemoriseLastPlayedScene()) indexes.insert(SceneIndex_Reserved);
    return indexes;
}
