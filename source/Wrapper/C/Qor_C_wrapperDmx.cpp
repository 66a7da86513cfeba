// DMX input/output interfaces, their universes and the secured buffers.

#include <cstdlib>
#include <new>

#include "Dmx/Qor_DmxIoInterface.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Dmx/Qor_DmxTuning.h"
#include "Dmx/Qor_DmxUniverse.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperSendPin.h"

namespace {

// Far above any DMX line; a larger size is refused, never allocated.
constexpr uint32_t kMaxChannels = 65536;

// The limit itself passes: 65536 is accepted, 65537 raises the error and gives true. A true result
// means the error is already raised, so callers just return without raising another.
bool tooLarge(uint32_t size) {
    if (size <= kMaxChannels) return false;
    Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
    return true;
}

// The sum is made in 64 bits because a 32-bit one could wrap: start 4294967295 with count 2 would
// become 1 and pass, where here it is 4294967297 and is refused. A range ending exactly at size
// passes (start 500, count 12, size 512), and so does an empty one at start 512. As with tooLarge,
// true means the error is already raised.
bool outOfBounds(uint32_t start, uint32_t count, uint32_t size) {
    if (uint64_t(start) + count <= size) return false;
    Qor_CWrapper::raise(Qor_Error_OutOfBoundsParameter, std::string(), __LINE__);
    return true;
}

// Lives no longer than its device: calls on it hold the device.
uint64_t ownedHandle(Qor_ApiObject* object, Qor_Device* device) {
    return Qor_CWrapper::ownedHandleFor(object, device);
}

// A zeroed array of count bytes copied into the channels from start.
uint8_t* copyZeros(Qor_DmxSecuredBuffer& buffer, uint32_t start, uint32_t count) {
    // A count of 0 still asks for one byte, since calloc may answer null for a zero size and null
    // has to mean out of memory here. The array comes from calloc, so it must be released with
    // free, not delete.
    auto* bytes = static_cast<uint8_t*>(std::calloc(count ? count : 1, 1));
    if (!bytes) {
        Qor_CWrapper::raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
        return nullptr;
    }
    // The range is tested after the array is made, so a refused range still returns an array: for
    // start 500 and count 20 on 512 channels, 520 is past the end, the error is raised and the
    // buffer keeps its values. A non-null result therefore does not show that the channels were
    // written.
    if (!outOfBounds(start, count, buffer.getSize())) buffer.copyFrom(start, bytes, count);
    return bytes;
}

}  // namespace

extern "C" {

char* Qor_DmxIoInterface_getInterfaceName(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, nullptr)
    return Qor_CWrapper::newText(dmxIo->getInterfaceName());
}

// 0 is also the answer for a handle that does not resolve, so the count alone does not tell the
// two cases apart.
uint32_t Qor_DmxIoInterface_getUniversesCount(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    return dmxIo->getUniversesCount();
}

uint8_t Qor_DmxIoInterface_areAllPortsFemale(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    return dmxIo->areAllPortsFemale() ? 1 : 0;
}

uint64_t Qor_DmxIoInterface_getDMXUniverse(uint64_t handle, uint32_t index) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, QOR_NO_HANDLE)
    Qor_DmxUniverse* universe = dmxIo->getDmxUniverse(index);
    // An index without a universe gives no handle and raises nothing at this point, unlike
    // Qor_DmxUniverse_getChannelCount, which raises an error for the same case.
    if (!universe) return QOR_NO_HANDLE;
    return ownedHandle(universe, universe->getOwnerDevice());
}

// Despite its prefix, this takes the handle of the DMX interface, not of a universe; index then
// picks the universe within it. A universe's own handle does not fit here.
uint32_t Qor_DmxUniverse_getChannelCount(uint64_t handle, uint32_t index) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    Qor_DmxUniverse* universe = dmxIo->getDmxUniverse(index);
    if (!universe) {
        Qor_CWrapper::raise(Qor_Error_MVTR_InvalidHandle, std::string(), __LINE__);
        return 0;
    }
    return universe->getChannelsCount();
}

// The second argument is unnamed and ignored: 1 means only that the handle resolved to a DMX
// interface.
uint8_t Qor_DmxIoInterface_operator(uint64_t handle, uint32_t) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    return 1;
}

// This name is in kDeviceLockedCalls, so the pin takes the device mutex. The look-up compares the
// function's exact name while compiling: renaming the function without changing the list would
// silently drop the lock from the pin. The same holds for restoreDmxIoMode, saveDmxTuning and
// Qor_DmxUniverse_setIoMode below.
uint8_t Qor_DmxIoInterface_setDmxIoMode(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    return dmxIo->setDmxIoMode() ? 1 : 0;
}

// Not in kDeviceLockedCalls, unlike the restore: the pin here does not wait for the device mutex.
void Qor_DmxIoInterface_backupDmxIoMode(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle)
    dmxIo->backUpDmxIoMode();
}

void Qor_DmxIoInterface_restoreDmxIoMode(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle)
    dmxIo->restoreDmxIoMode();
}

void Qor_DmxIoInterface_setDmxIoModeUnknow(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle)
    dmxIo->setDmxIoModeUnknow();
}

uint8_t Qor_DmxIoInterface_saveDmxTuning(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle, 0)
    return dmxIo->saveDmxTuning() ? 1 : 0;
}

// Only the handle is checked: no listener is registered.
void Qor_DmxIoInterface_addDmxIoConfigurationChangeListener(uint64_t handle) {
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle)
}

// Nothing was registered by the add call, so there is nothing to undo; the handle check is the
// whole effect.
void Qor_DmxIoInterface_removeDmxIoConfigurationChangeListener(uint64_t handle){
    QOR_CW_INTERFACE(dmxIo, Qor_DmxIoInterface, handle)}

// The mode is cast to the enum as it comes, with no range test here; judging a number outside the
// enum is left to the universe.
uint8_t Qor_DmxUniverse_isIoModeSupported(uint64_t handle, int32_t mode) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->isIoModeSupported(static_cast<Qor_DmxUniverse::Qor_IoMode>(mode)) ? 1 : 0;
}

int32_t Qor_DmxUniverse_getIoMode(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->getIoMode();
}

uint8_t Qor_DmxUniverse_setIoMode(uint64_t handle, int32_t mode) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->setIoMode(static_cast<Qor_DmxUniverse::Qor_IoMode>(mode)) ? 1 : 0;
}

uint8_t Qor_DmxUniverse_isSuportDmxTuning(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->isDmxTuningSupported() ? 1 : 0;
}

// The tuning's handle is tied to the universe's device, not to the universe, just as the
// universe's own handle is in getDMXUniverse.
uint64_t Qor_DmxUniverse_getTuning(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, QOR_NO_HANDLE)
    return ownedHandle(universe->getTuning(), universe->getOwnerDevice());
}

int32_t Qor_DmxUniverse_getIoGender(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->getIoGender();
}

uint64_t Qor_DmxUniverse_getDroppedTrameCount(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->getDroppedFramesCount();
}

uint64_t Qor_DmxUniverse_getTrameCount(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->getFramesCount();
}

double Qor_DmxUniverse_getDroppedTrameRate(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0.0)
    uint64_t sent = 0, dropped = 0;
    // The three figures are filled by one call, and only the rate is kept; the two counts are
    // there because the call needs somewhere to put them. The float is widened to double on
    // return, which adds no precision.
    float rate = 0;
    universe->getFramesStatistics(sent, dropped, rate);
    return rate;
}

void Qor_DmxUniverse_resetTrameStatistic(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle)
    universe->resetFramesStatistics();
}

// The full 64-bit handle: a narrowed one would name another object past 2^31.
uint64_t Qor_DmxUniverse_getOwnerDevice(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, QOR_NO_HANDLE)
    return Qor_CWrapper::handleFor(universe->getOwnerDevice());
}

uint32_t Qor_DmxUniverse_getIndexInDevice(uint64_t handle) {
    QOR_CW_OBJECT(universe, Qor_DmxUniverse, handle, 0)
    return universe->getIndexInDevice();
}

// The universe is pinned through universeForSend, as sendEach does for a universe it sends alone,
// and not by the plain object look-up. The buffer is resolved next, so a bad buffer handle returns
// 0 before anything is sent. Both pins are locals and last until sendDmx has returned.
uint8_t Qor_DmxUniverse_sendDmx(uint64_t handle, uint64_t bufferHandle) {
    QOR_CW_RESOLVE(universe, Qor_CWrapper::universeForSend(handle), 0)
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, bufferHandle, 0)
    return universe->sendDmx(*buffer.get()) ? 1 : 0;
}

uint64_t Qor_DmxSecuredBuffer_init(uint32_t size) {
    if (tooLarge(size)) return QOR_NO_HANDLE;
    auto* buffer = new (std::nothrow) Qor_DmxSecuredBuffer(size);
    // The nothrow form covers only the object itself; the size comparison catches a buffer that
    // exists but did not get its channels. Deleting a null pointer does nothing, so one branch
    // serves both failures.
    if (!buffer || buffer->getSize() != size) {
        delete buffer;
        Qor_CWrapper::raise(Qor_Error_System_OutOfMemory, std::string(), __LINE__);
        return QOR_NO_HANDLE;
    }
    const uint64_t handle = Qor_CWrapper::handleFor(buffer, true);
    // Without a handle no caller could ever reach the buffer, so it is deleted here. Once a handle
    // exists, this function must not delete it.
    if (handle == QOR_NO_HANDLE) delete buffer;
    return handle;
}

// A refused size returns before the buffer is touched, so it keeps its former size and values.
void Qor_DmxSecuredBuffer_setSize(uint64_t handle, uint32_t size) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    if (tooLarge(size)) return;
    buffer->setSize(size);
}

uint32_t Qor_DmxSecuredBuffer_getSize(uint64_t handle) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle, 0)
    return buffer->getSize();
}

uint8_t Qor_DmxSecuredBuffer_getValue(uint64_t handle, uint32_t channel) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle, 0)
    return buffer->getValue(channel);
}

void Qor_DmxSecuredBuffer_setValue(uint64_t handle, uint32_t channel, uint32_t value) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    buffer->setValue(channel, value);
}

uint8_t* Qor_DmxSecuredBuffer_copyFrom(uint64_t handle, uint32_t count) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle, nullptr)
    return copyZeros(*buffer.get(), 0, count);
}

uint8_t* Qor_DmxSecuredBuffer_copyFromStartChannel(uint64_t handle, uint32_t start,
                                                   uint32_t count) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle, nullptr)
    return copyZeros(*buffer.get(), start, count);
}

// The whole source must fit: 256 channels into a buffer of 512 pass, 512 into 256 are refused and
// leave the destination unchanged.
void Qor_DmxSecuredBuffer_copyFromDMXSecuredBuffer(uint64_t handle, uint64_t sourceHandle) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    QOR_CW_OBJECT(source, Qor_DmxSecuredBuffer, sourceHandle)
    if (outOfBounds(0, source->getSize(), buffer->getSize())) return;
    buffer->copyFrom(*source.get());
}

// No count comes with the pointer, so the caller must size the room behind bytes beforehand, from
// Qor_DmxSecuredBuffer_getSize.
void Qor_DmxSecuredBuffer_copyTo(uint64_t handle, uint8_t* bytes) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    QOR_CW_POINTER(bytes)
    buffer->copyTo(bytes);
}

// count is checked against the buffer's channels, not against the caller's array, whose room
// cannot be known here. A refused count leaves bytes unwritten.
void Qor_DmxSecuredBuffer_copyToSize(uint64_t handle, uint8_t* bytes, uint32_t count) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    QOR_CW_POINTER(bytes)
    if (outOfBounds(0, count, buffer->getSize())) return;
    buffer->copyTo(bytes, count);
}

void Qor_DmxSecuredBuffer_copyToStartChannel(uint64_t handle, uint32_t start, uint8_t* bytes,
                                             uint32_t count) {
    QOR_CW_OBJECT(buffer, Qor_DmxSecuredBuffer, handle)
    QOR_CW_POINTER(bytes)
    if (outOfBounds(start, count, buffer->getSize())) return;
    buffer->copyTo(start, bytes, count);
}

}  // extern "C"
