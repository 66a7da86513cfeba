/*
 * Answers NSA specification questions for a computed device by passing them to the wrapped
 * specification. The set of special scene indexes is the exception, as it is built here from two
 * of those answers. Nothing is cached, so a change in the wrapped specification shows at the next
 * call.
 */
#include "StandAlone/Interfaces/Qor_NsaSpecificationForCsa.h"

// The pointer is stored without a check and followed by the forwarding methods, so it must be
// non-null and outlive this object.
Qor_NsaSpecificationForCsa::Qor_NsaSpecificationForCsa(const Qor_CsaSpecification* wrapped)
    : _wrapped(wrapped) {}

Qor_NsaSpecificationForCsa::~Qor_NsaSpecificationForCsa() = default;

Qor_StandAloneTypeAndConstants::StandAloneType Qor_NsaSpecificationForCsa::getStandAloneType()
    const {
    return _wrapped->getStandAloneType();
}
uint64_t Qor_NsaSpecificationForCsa::getMaxShowSize() const { return _wrapped->getMaxShowSize(); }
uint32_t Qor_NsaSpecificationForCsa::getMaxSceneCount() const {
    return _wrapped->getMaxSceneCount();
}
unsigned Qor_NsaSpecificationForCsa::getMaxTimeTriggerCount() const {
    return _wrapped->getMaxTimeTriggerCount();
}
uint32_t Qor_NsaSpecificationForCsa::getMaxChannelCount() const {
    return _wrapped->getMaxChannelCount();
}
// Passed on unchanged as a bit field, not a count: getPortCount in the base class counts its set
// bits.
unsigned Qor_NsaSpecificationForCsa::getMaxPortTriggerCount() const {
    return _wrapped->getMaxPortTriggerCount();
}
Endianness Qor_NsaSpecificationForCsa::getEndianness() const { return _wrapped->getEndianness(); }
Qor_SceneIndex* Qor_NsaSpecificationForCsa::createSceneIndex() const {
    return _wrapped->createSceneIndex();
}
bool Qor_NsaSpecificationForCsa::supportEraseShow() const { return _wrapped->supportEraseShow(); }
uint32_t Qor_NsaSpecificationForCsa::getCsaVersion() const { return _wrapped->getCsaVersion(); }
Qor_StandAloneTypeAndConstants::ShowVersion Qor_NsaSpecificationForCsa::getShowVersionNeedByDevice()
    const {
    return _wrapped->getShowVersionNeedByDevice();
}
bool Qor_NsaSpecificationForCsa::hasBlackOutScene() const { return _wrapped->hasBlackOutScene(); }
bool Qor_NsaSpecificationForCsa::canMemoriseLastPlayedScene() const {
    return _wrapped->canMemoriseLastPlayedScene();
}
uint32_t Qor_NsaSpecificationForCsa::getMaxTime() const { return _wrapped->getMaxTime(); }
uint32_t Qor_NsaSpecificationForCsa::getMaxStepCountInsideScene() const {
    return _wrapped->getMaxStepCountInsideScene();
}
uint32_t Qor_NsaSpecificationForCsa::getMaxLoopCount() const { return _wrapped->getMaxLoopCount(); }

// Turns two yes-or-no answers into scene indexes: a device with a blackout scene and no memory of
// the last scene gives just SceneIndex_Blackout, and one with neither gives an empty set.
std::set<uint16_t> Qor_NsaSpecificationForCsa::getAvailableSpecialeIndex() const {
    std::set<uint16_t> indexes;
    if (canMemoriseLastPlayedScene()) indexes.insert(SceneIndex_Reserved);
    if (hasBlackOutScene()) indexes.insert(SceneIndex_Blackout);
    return indexes;
}
