// Stand-alone show interfaces: computed, sampled and NSA.

#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_CsaSpecification.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Interfaces/Qor_NsaInterface.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "Wrapper/C/Qor_CBind_CallBackOnProgress.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperNsaBook.h"

using Computed = Qor_DmxComputedStandAloneInterface;
using Sampled = Qor_DmxSampledStandAloneInterface;

namespace {

// A caller's size is allocated: beyond any show memory or project file it is refused.
constexpr uint64_t kMaxTransferBytes = 64ull << 20;

bool tooLarge(uint64_t size) {
    if (size <= kMaxTransferBytes) return false;
    Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
    return true;
}

// A handle of a computed interface that is not of the sampled generation names no sampled
// interface: 68, as any other handle of the wrong class.
Sampled* sampledOf(Computed* standAlone) {
    auto* sampled = dynamic_cast<Sampled*>(standAlone);
    if (!sampled) Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
    return sampled;
}

}  // namespace

// Operations that take the device mutex wait for it in the look-up (see the
// handle table), where the device's destruction can end the wait.
extern "C" {

char* Qor_DmxComputedStandAloneInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, nullptr)
    return Qor_CWrapper::newText(standAlone->getInterfaceName());
}

// The show against the model's computed limits (the sampled model's own rules for sampled
// devices); a model without them answers 19.
uint8_t Qor_DmxComputedStandAloneInterface_checkShow(uint64_t handle, uint64_t showHandle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    const Qor_CsaSpecification* specification = standAlone->getCsaSpecification();
    if (!specification) QOR_CW_NOT_BUILT(0);
    QOR_CW_OBJECT(show, Qor_CsaShow, showHandle, 0)
    return specification->checkShow(*show.get()) ? 1 : 0;
}

void Qor_DmxComputedStandAloneInterface_addCallBackOnProgress(uint64_t handle, uint64_t listener) {
    QOR_CW_INTERFACE(standAlone, Computed, handle)
    QOR_CW_OBJECT(progress, Computed::CallBackOnProgress, listener)
    standAlone->addCallBackOnProgress(progress.get());
}

void Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress(uint64_t handle,
                                                                 uint64_t listener) {
    QOR_CW_INTERFACE(standAlone, Computed, handle)
    QOR_CW_OBJECT(progress, Computed::CallBackOnProgress, listener)
    standAlone->removeCallBackOnProgress(progress.get());
}

uint8_t Qor_DmxComputedStandAloneInterface_writeShow(uint64_t handle, uint64_t size) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    if (tooLarge(size)) return 0;
    return standAlone->writeShow(std::vector<unsigned char>(size, 0)) ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_readProjectFile(uint64_t handle, const char* name,
                                                           uint64_t size, const char* folder) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    QOR_CW_POINTER(name, 0)
    QOR_CW_POINTER(folder, 0)
    if (tooLarge(size)) return 0;
    std::vector<unsigned char> content(size, 0);
    return standAlone->readProjectFile(name, content, folder) ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_readShow(uint64_t handle, uint64_t showHandle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    QOR_CW_OBJECT(show, Qor_CsaShow, showHandle, 0)
    return standAlone->readShow(*show.get()) ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_eraseShow(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->eraseShow() ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_writeEmptyShow(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->writeEmptyShow() ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_writeDemoShow(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->writeDemoShow() ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_enterStandAloneMode(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->enterStandAloneMode() ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_leaveStandAloneMode(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->leaveStandAloneMode() ? 1 : 0;
}

uint8_t Qor_DmxComputedStandAloneInterface_isInStandAloneMode(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->isInStandAloneMode() ? 1 : 0;
}

uint64_t Qor_DmxComputedStandAloneInterface_getMaxShowSize(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    return standAlone->getHwMemorySize();
}

uint32_t Qor_DmxComputedStandAloneInterface_getMaxStepCount(uint64_t handle, uint32_t channels,
                                                            uint32_t scenes) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    const uint64_t steps = standAlone->getMaxStepCount(channels, scenes);
    return steps > 0xFFFFFFFFu ? 0xFFFFFFFFu : uint32_t(steps);
}

// A model without computed-show limits answers 19.
uint32_t Qor_DmxComputedStandAloneInterface_getMaxChannelCount(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    const Qor_CsaSpecification* specification = standAlone->getCsaSpecification();
    if (!specification) QOR_CW_NOT_BUILT(0);
    return specification->getMaxChannelCount();
}

uint8_t Qor_DmxComputedStandAloneInterface_suppportEraseShow(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    const Qor_CsaSpecification* specification = standAlone->getCsaSpecification();
    if (!specification) QOR_CW_NOT_BUILT(0);
    return specification->supportEraseShow() ? 1 : 0;
}

char* Qor_DmxSampledStandAloneInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, nullptr)
    Sampled* sampled = sampledOf(standAlone.get());
    if (!sampled) return nullptr;
    return Qor_CWrapper::newText(sampled->getInterfaceName());
}

uint8_t Qor_DmxSampledStandAloneInterface_checkShow(uint64_t handle, uint32_t frequency) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    Sampled* sampled = sampledOf(standAlone.get());
    if (!sampled) return 0;
    Qor_SsaShow show(frequency, 512, 1);
    return sampled->checkShow(show) ? 1 : 0;
}

uint8_t Qor_DmxSampledStandAloneInterface_writeShow(uint64_t handle, uint32_t frequency) {
    QOR_CW_INTERFACE(standAlone, Computed, handle, 0)
    Sampled* sampled = sampledOf(standAlone.get());
    if (!sampled) return 0;
    Qor_SsaShow show(frequency, 512, 1);
    return sampled->writeShow(show, Computed::DefaultProjectDirectory(), true) ? 1 : 0;
}

char* Qor_NsaInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, nullptr)
    return Qor_CWrapper::newText(nsa->getInterfaceName());
}

uint8_t Qor_NsaInterface_writeShow(uint64_t handle, uint64_t showHandle) {
    return Qor_NsaInterface_writeShowKeepingPrevious(handle, showHandle, 1);
}

uint8_t Qor_NsaInterface_showRoom(uint64_t handle, uint64_t showHandle) {
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    QOR_CW_OBJECT(show, Qor_NsaShow, showHandle, 0)
    if (!Qor_CWrapperNsaBook::get().usable(show.get())) return 0;
    if (!Qor_CWrapper::rulesNameTheirTargets(*show.get())) return 0;
    return nsa->showRoom(*show.get(), Computed::DefaultProjectDirectory());
}

uint8_t Qor_NsaInterface_writeShowKeepingPrevious(uint64_t handle, uint64_t showHandle,
                                                  uint8_t eraseFirstAllowed) {
    // A failed write's error is its own, never one left by an earlier call.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    QOR_CW_OBJECT(show, Qor_NsaShow, showHandle, 0)
    if (!Qor_CWrapperNsaBook::get().usable(show.get())) return 0;
    if (!Qor_CWrapper::rulesNameTheirTargets(*show.get())) return 0;
    // The device's lock is held by this call: no other write sees the permission.
    nsa->setEraseFirstAllowed(eraseFirstAllowed != 0);
    const bool written = nsa->writeShow(*show.get(), Computed::DefaultProjectDirectory(), true);
    nsa->setEraseFirstAllowed(true);
    return written ? 1 : 0;
}

uint8_t Qor_NsaInterface_lastWriteLeft(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->lastWriteLeft();
}

uint32_t Qor_NsaInterface_GetMaxZoneCount(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->getMaxZoneCount();
}

uint32_t Qor_NsaInterface_GetMaxSceneCount(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->getMaxSceneCount();
}

uint32_t Qor_NsaInterface_GetMaxTimeTriggerCount(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->getMaxTimeTriggerCount();
}

uint32_t Qor_NsaInterface_getMaxChannelCount(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->getMaxChannelCount();
}

uint8_t Qor_NsaInterface_isConditionPortMaskAvailable(uint64_t handle) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle, 0)
    return nsa->isConditionPortMaskAvailable() ? 1 : 0;
}

// The interface is resolved first, so a bad handle makes no bridge.
void Qor_NsaInterface_addCallBackOnProgress(uint64_t handle, Qor_C_CallBackOnProgress* record,
                                            void* user) {
    QOR_CW_POINTER(record)
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle)
    if (auto* port = Qor_CBind_CallBackOnProgress::create(*record, user, &record->_cbind))
        nsa->addCallBackOnProgress(port);
}

void Qor_NsaInterface_removerCallBackOnProgress(uint64_t handle, Qor_C_CallBackOnProgress record) {
    QOR_CW_INTERFACE(nsa, Qor_NsaInterface, handle)
    Qor_Listener* port = nullptr;
    {
        QOR_CW_OBJECT(bridge, Qor_CBind_CallBackOnProgress, record._cbind)
        port = bridge->getPort();
    }
    nsa->removeCallBackOnProgress(static_cast<Qor_CBind_CallBackOnProgress::Port*>(port));
    // A running call keeps the bridge until it returns.
    if (Qor_CWrapper::TableUse table; table) table->releaseObject(record._cbind);
}

}  // extern "C"
