/*
 * Carries out the control work of DMX devices on newer NXP controllers: changing mode, draining
 * output, probing the IO-mode protocol and reading configuration or screen test results. Completed
 * transfers come in by endpoint and lower the count of frames in flight, which a mode change waits
 * on before it sends its request. The p-prefixed methods and the completion path take no device
 * lock here, while the public methods that send requests directly lock first. The start-scene
 * helpers translate between a position and a name in the list that startSceneVector builds.
 */
#include "OrbDevices/OrbUsb/Device/Qor_OrbMarrowNxpDevice.h"

#include <algorithm>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Interfaces/Qor_DmxComputedStandAloneInterface.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"
#include "StandAlone/Qor_SceneIndex.h"

namespace {
constexpr uint8_t RequestConfiguration = 0x02;
constexpr uint8_t RequestSetMode = 0x06;
constexpr uint8_t RequestIoMode2 = 0x30;
constexpr uint8_t RequestScreenTest = 0x61;
}  // namespace

// Entry by entry, an IN address is the matching OUT address with the USB direction bit 0x80 set,
// as in 0x05 and 0x85. The paired tables must keep the same order.
const uint8_t Qor_OrbMarrowNxpDevice::Lpc17xxOutEnpoint[3] = {0x02, 0x05, 0x08};
const uint8_t Qor_OrbMarrowNxpDevice::Lpc17xxInEnpoint[3] = {0x82, 0x85, 0x88};
const uint8_t Qor_OrbMarrowNxpDevice::Lpc15xxOutEnpoint[3] = {0x01, 0x02, 0x03};
const uint8_t Qor_OrbMarrowNxpDevice::Lpc15xxInEnpoint[3] = {0x81, 0x82, 0x83};

// Qor_Object is a virtual base, so the most derived class constructs it; the name given here
// counts only when this class is itself the most derived one.
Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                               Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_OrbMarrowNxpDevice"), Qor_OrbUsbDevice(std::move(transfer), bus) {}

Qor_OrbMarrowNxpDevice::~Qor_OrbMarrowNxpDevice() = default;

// DMX input and output is offered only while the device is open. getInterface makes no such check
// and returns the pointer either way, so ask here first.
bool Qor_OrbMarrowNxpDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_DmxIo) return isOpen();
    return Qor_OrbUsbDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_OrbMarrowNxpDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_DmxIo) return static_cast<Qor_DmxIoInterface*>(this);
    return Qor_OrbUsbDevice::getInterface(type);
}

// A base initialisation that succeeds is still refused while the serial number descriptor is
// faulty. The TryAgain code tells this case apart from a device that failed outright.
bool Qor_OrbMarrowNxpDevice::initialize(bool full) {
    const bool ok = Qor_OrbUsbDevice::initialize(full);
    if (ok && hasDescriptorSerialFault()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, "Usb descriptor not ready");
        return false;
    }
    return ok;
}

// The comparison is strict: firmware dated exactly RestartFirmwareDate still counts as old.
// canRestart applies the same limit and must stay in step with it.
bool Qor_OrbMarrowNxpDevice::isDeviceSideBackwardCompatibilitySupported() {
    return getDeviceFirmwareDate() > RestartFirmwareDate;
}

bool Qor_OrbMarrowNxpDevice::canRestart() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_Device::isCommunicationOpen() && getDeviceFirmwareDate() > RestartFirmwareDate;
}

bool Qor_OrbMarrowNxpDevice::readRawConfig(uint8_t* data, uint32_t size) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!pIsCommunicationOpen()) return false;
    return readCEP_by64(RequestConfiguration, 0, size, data);
}

bool Qor_OrbMarrowNxpDevice::setDmxIoMode() { return setMode(Mode_DmxInOut); }

bool Qor_OrbMarrowNxpDevice::pSetMode(Mode mode) {
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    // Frames still travelling go out before the device changes mode.
    if (getAsyncUsbDmxOutSupport() != 0 && transfer->isAsyncBulkTransferSupported() &&
        !pwaitForPendingDmxOut(PendingWaitMs))
        return false;
    // The device is asked first and the base class is told last, so a refused request or a USB
    // stack that is not ready never reaches the base class as a completed mode change.
    if (!transfer->writeVendorRequest(RequestSetMode, static_cast<uint16_t>(mode), 0, nullptr, 0,
                                      nullptr, SetModeTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (!isUsbStackReady()) return false;
    return Qor_OrbDmxDevice::pSetMode(mode);
}

void Qor_OrbMarrowNxpDevice::onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                                            unsigned length) {
    const uint32_t count = getUniversesCount();
    for (uint32_t i = 0; i < count; ++i) {
        auto* universe = dynamic_cast<Qor_OrbMarrowNxpDmxUniverse*>(pGetDmxUniverse(i));
        if (!universe) continue;
        if (endpoint == universe->getInEndPoint()) {
            universe->usbDataReceived(error, length);
        } else if (endpoint == universe->getOutEndPoint()) {
            // The frame is counted off whatever its error code, since a failed transfer is no
            // longer travelling either. Otherwise one failure would make later waits run into
            // their time-out.
            endPendingDmxOut();
        }
    }
    Qor_OrbUsbDevice::onAsynchronousTransferFinished(endpoint, error, length);
}

// A failed exchange reloads pending, so the zero test is repeated on the fresh value. With a count
// of 1 and two completions, the first makes it 0 and the second leaves it there; a plain
// subtraction would wrap to 4294967295.
void Qor_OrbMarrowNxpDevice::endPendingDmxOut() {
    uint32_t pending = _pendingDmxOut.load();
    while (pending > 0 && !_pendingDmxOut.compare_exchange_weak(pending, pending - 1)) {
    }
}

bool Qor_OrbMarrowNxpDevice::pwaitForPendingDmxOut(uint64_t timeoutMs) {
    if (_pendingDmxOut.load() == 0) return true;
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    Qor_HighResolutionTimer timer;
    while (_pendingDmxOut.load() != 0) {
        // The remaining time limits the last slice: with a time-out of 5000 ms and 4996 ms gone,
        // the wait is 4 ms and not 10.
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed > timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            break;
        }
        // In short slices: an armed IN keeps the transfer busy, so the wake-up for "nothing
        // pending" may never come while our own frames are long done.
        transfer->waitForPendingTransferDone(std::min<uint64_t>(timeoutMs - elapsed, 10), false,
                                             true);
    }
    return _pendingDmxOut.load() == 0;
}

// The device mutex stays held for the whole wait. The count can still fall meanwhile, because
// endPendingDmxOut works on an atomic and needs no lock.
bool Qor_OrbMarrowNxpDevice::waitForPendingDmxOut(uint64_t timeoutMs) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return pwaitForPendingDmxOut(timeoutMs);
}

// _ioMode2Support is 0 while unknown, 1 for supported and 2 for refused. Only a clear answer is
// stored; after any other failure it stays 0, so the next call probes again.
bool Qor_OrbMarrowNxpDevice::isIoMode2Supported() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_ioMode2Support.load() == 0) {
        const auto transfer = getUsbTransfert();
        if (transfer && transfer->writeVendorRequest(RequestIoMode2, 0xFFFF, 0, nullptr, 0, nullptr,
                                                     RequestTimeoutMs)) {
            _ioMode2Support = 1;
        } else {
            const Qor_ErrorCode code = Qor_Object::getLastError();
            if (transfer &&
                (code == Qor_Error_NoError || code == Qor_Error_Qor_InternalUsbPipeError)) {
                // Older firmware stalls the unknown request: it speaks the older protocol.
                QOR_SET_ERROR(Qor_Error_NoError, std::string());
                _ioMode2Support = 2;
            } else {
                catchUsbError(Qor_Error_NotSet, false);
            }
        }
    }
    return _ioMode2Support.load() == 1;
}

// The order is part of the meaning. With a clock, position 0 is the last scene played and position
// 1 is the first scene; without one, the first scene is at position 0. When no scene index can be
// made, the list holds at most the clock entry.
std::vector<Qor_Variant> Qor_OrbMarrowNxpDevice::startSceneVector() {
    std::vector<Qor_Variant> choices;
    if (isInterfaceSupported(Qor_InterfaceType_Rtc))
        choices.emplace_back(std::string(LastScenePlayed));
    // The computed interface carries the model's limits; an NSA one answers for them too.
    Qor_Interface* standAlone = getInterface(Qor_InterfaceType_DmxComputedStandAlone);
    Qor_SceneIndex* index = nullptr;
    if (auto* computed = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(standAlone))
        index = computed->getCsaSpecification()->createSceneIndex();
    else if (auto* nsaLimits = dynamic_cast<Qor_NsaSpecification*>(standAlone))
        index = nsaLimits->createSceneIndex();
    if (!index) return choices;
    for (index->init(); index->isSceneIndexValid(); index->getIndexAndNext())
        choices.emplace_back(index->getCurrentSceneEnglishName());
    // The index was created for this call and belongs to it, so it is released once the names are
    // copied.
    delete index;
    return choices;
}

bool Qor_OrbMarrowNxpDevice::leadsWithLastScenePlayed(const std::vector<Qor_Variant>& choices) {
    return !choices.empty() && choices.front().toString() == LastScenePlayed;
}

// With three choices, position 2 gives the third, while -1 and 3 both give the first. An empty
// list leaves value as it was.
void Qor_OrbMarrowNxpDevice::startSceneChoice(const std::vector<Qor_Variant>& choices,
                                              int64_t position, Qor_Variant& value) {
    if (choices.empty()) return;
    const bool inside = position >= 0 && static_cast<uint64_t>(position) < choices.size();
    value = inside ? choices[static_cast<size_t>(position)] : choices.front();
}

// Choices are matched by their text, and the lowest position wins when two scenes share a name. On
// failure position is left unchanged.
bool Qor_OrbMarrowNxpDevice::startScenePosition(const std::vector<Qor_Variant>& choices,
                                                const Qor_Variant& value, int64_t& position) {
    const std::string wanted = value.toString();
    for (size_t i = 0; i < choices.size(); ++i) {
        if (choices[i].toString() != wanted) continue;
        position = static_cast<int64_t>(i);
        return true;
    }
    QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
    return false;
}

// The return value says whether the test ran, and ok holds its verdict. ok is written only on
// success, so it must not be read after false.
bool Qor_OrbMarrowNxpDevice::checkScreenCommunicationTest(bool& ok) {
    if (!isScreenTestSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(true, false)) return false;
    uint8_t result = 0;
    uint32_t count = 0;
    if (!readVendorRequest(RequestScreenTest, 0, 0, &result, 1, &count, RequestTimeoutMs)) {
        // These two codes are taken as the device refusing the request and become NotSupported;
        // other errors go through the usual USB error handling.
        const Qor_ErrorCode code = Qor_Object::getLastError();
        if (code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError)
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        else
            catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Without its byte the answer would read as a screen that does not answer.
    if (count < 1) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short screen test result");
        return false;
    }
    // Only bit 0 is the verdict: a result of 3 passes and 2 does not.
    ok = (result & 1) != 0;
    return true;
}
