/*
 * Forwards the stand-alone show operations to library functions that take this object's handle,
 * with nothing cached between calls. Yes-or-no answers arrive as integers and become bool by
 * comparison with 0. A static registration ties the interface type to a function that makes shared
 * objects, so the factory can build one from a bare handle. The sampled interface derives from
 * this class and replaces a few of the calls.
 */
#include "Qorvane/StandAlone/Qor_DmxComputedStandAloneInterface.h"

#include <algorithm>

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
// Built during static initialisation of this translation unit: if a linker leaves the object out
// of a static library, the type's registration goes with it.
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::DmxComputedStandAlone,
    [](uint64_t handle) { return std::make_shared<Qor_DmxComputedStandAloneInterface>(handle); }};

// Negative counts reach the library as 0, not as huge unsigned ones.
uint32_t count(int32_t value) { return uint32_t(std::max(value, 0)); }
}  // namespace

// The library hands over the buffer, so each call makes a fresh string and leaves nothing for the
// caller to free.
std::string Qor_DmxComputedStandAloneInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_DmxComputedStandAloneInterface_getInterfaceName(handle));
}

// Nothing is recorded here: the caller must keep the handle to be able to take the listener back
// later.
void Qor_DmxComputedStandAloneInterface::addCallBackOnProgress(uint64_t listener) {
    Qor_DmxComputedStandAloneInterface_addCallBackOnProgress(handle, listener);
}

void Qor_DmxComputedStandAloneInterface::removeCallBackOnProgress(uint64_t listener) {
    Qor_DmxComputedStandAloneInterface_removeCallBackOnProgress(handle, listener);
}

// Both strings are passed as C text, so one that holds a zero byte ends there for the library.
bool Qor_DmxComputedStandAloneInterface::readProjectFile(bool, const std::string& aName,
                                                         uint64_t blocFileHandle,
                                                         const std::string& ProjectDirectory) {
    return Qor_DmxComputedStandAloneInterface_readProjectFile(handle, aName.c_str(), blocFileHandle,
                                                              ProjectDirectory.c_str()) != 0;
}

bool Qor_DmxComputedStandAloneInterface::readShow(uint64_t computedShow) {
    return Qor_DmxComputedStandAloneInterface_readShow(handle, computedShow) != 0;
}

bool Qor_DmxComputedStandAloneInterface::eraseShow() {
    return Qor_DmxComputedStandAloneInterface_eraseShow(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::writeEmptyShow() {
    return Qor_DmxComputedStandAloneInterface_writeEmptyShow(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::writeDemoShow() {
    return Qor_DmxComputedStandAloneInterface_writeDemoShow(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::enterStandAloneMode() {
    return Qor_DmxComputedStandAloneInterface_enterStandAloneMode(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::leaveStandAloneMode() {
    return Qor_DmxComputedStandAloneInterface_leaveStandAloneMode(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::isInStandAloneMode() {
    return Qor_DmxComputedStandAloneInterface_isInStandAloneMode(handle) != 0;
}

uint64_t Qor_DmxComputedStandAloneInterface::getMaxShowSize() {
    return Qor_DmxComputedStandAloneInterface_getMaxShowSize(handle);
}

// Both arguments go through count(): a channelCount of -1 is sent as 0, where a plain cast would
// send 4294967295, and 512 passes unchanged.
uint64_t Qor_DmxComputedStandAloneInterface::getMaxStepCount(int32_t channelCount,
                                                             int32_t aSceneCount) {
    return Qor_DmxComputedStandAloneInterface_getMaxStepCount(handle, count(channelCount),
                                                              count(aSceneCount));
}

uint64_t Qor_DmxComputedStandAloneInterface::getMaxChannelCount() {
    return Qor_DmxComputedStandAloneInterface_getMaxChannelCount(handle);
}

// The C function's name is spelt with three p's, and the call has to match it.
bool Qor_DmxComputedStandAloneInterface::supportEraseShow() {
    return Qor_DmxComputedStandAloneInterface_suppportEraseShow(handle) != 0;
}

bool Qor_DmxComputedStandAloneInterface::checkShow(uint64_t value) {
    return Qor_DmxComputedStandAloneInterface_checkShow(handle, value) != 0;
}

bool Qor_DmxComputedStandAloneInterface::writeShow(uint64_t value) {
    return Qor_DmxComputedStandAloneInterface_writeShow(handle, value) != 0;
}

}  // namespace Qorvane
