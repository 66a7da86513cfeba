#include <algorithm>
#include <cstring>
#include <new>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbPendleNxpDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_RandomGenerator.h"

using Universe = Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse;
using Parvo7Universe = Qor_OrbPendleNxpDevice::Qor_Parvo7UsbDmxUniverse;

namespace {
constexpr uint8_t RequestIoMode = 0x11;
constexpr uint8_t RequestDmxInput = 0x12;
constexpr uint32_t Block = 64;
constexpr uint32_t ChannelsPerBlock = 57;
constexpr uint32_t LastBlock = 8;
constexpr uint32_t LastBlockChannels = 56;
// IO-mode codes by universe: input, output.
constexpr uint16_t ModeValues[3][2] = {{2, 1}, {4, 3}, {6, 5}};

Qor_Device& deviceMutex(Qor_OrbPendleNxpDevice* device) {
    return static_cast<Qor_Device&>(*device);
}
}  // namespace

const uint8_t Universe::OutEnpoint[3] = {0x02, 0x05, 0x08};
const uint8_t Universe::InEnpoint[3] = {0x82, 0x85, 0x88};

Universe::Qor_OrbPendleNxpDmxUniverse(int index, Qor_OrbPendleNxpDevice* device,
                                      const DongleInfo* info)
    : Qor_Object("Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse"),
      Qor_DmxUniverse(info, device, static_cast<uint32_t>(index), false),
      _device(device),
      _cipher(dynamic_cast<Qor_OrbCryptography*>(device)) {}

Universe::~Qor_OrbPendleNxpDmxUniverse() = default;

uint8_t Universe::getOutEndPoint() const { return OutEnpoint[getUniverseNumber() % 3]; }
uint8_t Universe::getInEndPoint() const { return InEnpoint[getUniverseNumber() % 3]; }

bool Universe::checkBuffer() {
    if (_buffer) return true;
    _buffer.reset(new (std::nothrow) uint8_t[getHwDmxBufferSize()]());
    if (!_buffer) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, std::string());
        return false;
    }
    return true;
}

bool Universe::isIoModeSupported(Qor_IoMode mode) const {
    if (mode == IoMode_EventInput) return false;
    return Qor_DmxUniverse::isIoModeSupported(mode);
}

bool Universe::pModeValue(Qor_IoMode mode, uint16_t& code) const {
    const uint32_t universe = getUniverseNumber();
    if (universe >= 3 || (mode != IoMode_Input && mode != IoMode_Output)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    code = ModeValues[universe][mode == IoMode_Output ? 1 : 0];
    return true;
}

bool Universe::setIoMode(Qor_IoMode mode) {
    if (mode == IoMode_NotSet) return true;
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (getIoMode() == mode) return true;
    uint16_t code = 0;
    if (!isIoModeSupported(mode)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!pModeValue(mode, code)) return false;
    const uint8_t zero = 0;
    if (!_device->writeVendorRequest(RequestIoMode, code, 0, &zero, 1, nullptr,
                                     Qor_OrbUsbDevice::RequestTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return Qor_DmxUniverse::setIoMode(mode);
}

bool Universe::encryptDmxBuffer(uint8_t* bytes, uint32_t length) {
    Qor_MutexLocker locker(deviceMutex(_device));
    return !_cipher || _cipher->encryptBuffer(bytes, length);
}

bool Universe::pBuildFrame(const Qor_DmxSecuredBuffer& frame) {
    uint8_t* hw = _buffer.get();
    std::memset(hw, 0, getHwDmxBufferSize());
    const uint32_t count = std::min(getChannelsCount(), frame.getSize());
    if (count) frame.copyTo(0, hw, std::min(count, getHwDmxBufferSize()));
    std::memset(_frame, 0, sizeof _frame);
    // Three random bytes lead every block, so equal frames never encipher alike. They come
    // from a pool refilled every RandomFrames frames rather than one system read a frame.
    if (_randomUsed + FrameRandomBytes > sizeof _random) {
        if (!Qor_RandomGenerator::FillBuffer(_random, sizeof _random)) return false;
        _randomUsed = 0;
    }
    const uint8_t* random = _random + _randomUsed;
    _randomUsed += FrameRandomBytes;
    bool ok = true;
    for (uint32_t block = 0; block <= LastBlock && ok; ++block) {
        uint8_t* out = _frame + Block * block;
        out[0] = static_cast<uint8_t>(block);
        std::memcpy(out + 1, random + 3 * block, 3);
        const uint32_t channels = block < LastBlock ? ChannelsPerBlock : LastBlockChannels;
        std::memcpy(out + 4, hw + ChannelsPerBlock * block, channels);
        if (block == LastBlock) out[63] = 0xFF;
        ok = encryptDmxBuffer(out, Block);
    }
    std::memset(hw, 0, getHwDmxBufferSize());
    return ok;
}

bool Universe::sendDmx(const Qor_DmxSecuredBuffer& frame) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (_pacing.getElapsedMilliSeconds() < getPacingMs()) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        increaseDroppedFramesCount();
        return true;
    }
    _pacing.reset();
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Output) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (!checkBuffer()) return false;
    const auto transfer = _device->getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    const bool async = transfer->isAsyncBulkTransferSupported();
    // Checked before the frame is built: the one in flight still reads the frame buffer.
    if (async && transfer->hasPendingAsyncTransfer(getOutEndPoint())) {
        QOR_SET_ERROR(Qor_Error_TryAgain, std::string());
        increaseDroppedFramesCount();
        return false;
    }
    // A block the cipher refused must not go out in the clear.
    if (!pBuildFrame(frame)) return false;
    bool ok = false;
    if (async) {
        ok = transfer->asyncBulkTransfer(getOutEndPoint(), _frame, FrameSize,
                                         Qor_OrbUsbDevice::RequestTimeoutMs);
    } else {
        int moved = 0;
        ok = transfer->syncBulkTransfer(getOutEndPoint(), _frame, FrameSize, &moved,
                                        Qor_OrbUsbDevice::RequestTimeoutMs);
    }
    if (!ok) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbPendleNxpDevice::Qor_OrbPendleNxpDmxUniverse::sendDmx]"
                       "bulkTransfert failed");
        _device->catchUsbError(Qor_Error_NotSet, false);
    }
    increaseFramesCount();
    return ok;
}

bool Universe::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    Qor_MutexLocker locker(deviceMutex(_device));
    if (!_device->checkAll(false, false)) return false;
    if (_device->getMode() != Qor_OrbDevice::Mode_DmxInOut || getIoMode() != IoMode_Input) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    if (!checkBuffer()) return false;
    const uint8_t zero = 0;
    const auto transfer = _device->getUsbTransfert();
    int moved = 0;
    if (!_device->writeVendorRequest(RequestDmxInput,
                                     static_cast<uint16_t>(getUniverseNumber() + 1), 0, &zero, 1,
                                     nullptr, Qor_OrbUsbDevice::RequestTimeoutMs) ||
        !transfer ||
        !transfer->syncBulkTransfer(getInEndPoint(), _buffer.get(),
                                    static_cast<int>(getHwDmxBufferSize()), &moved,
                                    Qor_OrbUsbDevice::RequestTimeoutMs)) {
        _device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // Only what arrived is copied.
    const uint32_t count = std::min<uint32_t>(
        {static_cast<uint32_t>(std::max(moved, 0)), getHwDmxBufferSize(), buffer.getSize()});
    if (count) buffer.copyFrom(_buffer.get(), count);
    return true;
}

Parvo7Universe::Qor_Parvo7UsbDmxUniverse(int index, Qor_OrbPendleNxpDevice* device,
                                         const DongleInfo* info)
    : Qor_Object("Qor_OrbPendleNxpDevice::Qor_Parvo7UsbDmxUniverse"),
      Qor_OrbPendleNxpDmxUniverse(index, device, info) {}

bool Parvo7Universe::receiveDmx(Qor_DmxSecuredBuffer& buffer) {
    Qor_OrbPendleNxpDevice* device = getPendleDevice();
    Qor_MutexLocker locker(deviceMutex(device));
    if (!device->checkAll(false, false) || !checkBuffer()) return false;
    const auto transfer = device->getUsbTransfert();
    int moved = 0;
    if (!transfer || !transfer->syncBulkTransfer(getInEndPoint(), getHwBuffer(),
                                                 static_cast<int>(getHwDmxBufferSize()), &moved,
                                                 ReceiveTimeoutMs)) {
        device->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    const uint32_t count = std::min<uint32_t>(
        {static_cast<uint32_t>(std::max(moved, 0)), getHwDmxBufferSize(), buffer.getSize()});
    if (count) buffer.copyFrom(getHwBuffer(), count);
    return true;
}
