#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"

#include <cstring>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Interfaces/Qor_AtInterface.h"
#include "Interfaces/Qor_IoPortInterface.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

Qor_OrbHsUsbZuvDevice::Qor_OrbHsUsbZuvDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                             Qor_OrbUsbBus* bus, Qor_OrbCryptography* cipher)
    : Qor_Object("Qor_OrbHsUsbZuvDevice"),
      Qor_OrbUsbZuvDevice(std::move(transfer), bus),
      _cipher(cipher) {}

Qor_OrbHsUsbZuvDevice::~Qor_OrbHsUsbZuvDevice() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pStopUsbAsyncIn();
    // Completions still on their way must not reach this object any more.
    if (const auto transfer = getUsbTransfert()) {
        transfer->removeAsynchronousTransferCallback(this);
        transfer->waitAsynchronousTransferEmitted(RequestTimeoutMs);
    }
}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbHsUsbZuvDevice::pHeld() const {
    Qor_MutexLocker locker(_heldLock);
    return _held;
}

bool Qor_OrbHsUsbZuvDevice::pStartUsbAsyncIn() {
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    const auto transfer = getUsbTransfert();
    {
        Qor_MutexLocker locker(_heldLock);
        _held = transfer;
    }
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "usb transfer is null");
        return false;
    }
    if (!transfer->isAsyncBulkTransferSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        Qor_MutexLocker locker(_heldLock);
        _held.reset();
        return false;
    }
    std::memset(_receive, 0, sizeof _receive);
    _bulkInState = BulkIn_Running;
    if (!transfer->asyncBulkTransfer(getUsbAsyncBulkInEndPoint(), _receive, ReceiveSize, 0)) {
        _bulkInState = BulkIn_Stopped;
        {
            Qor_MutexLocker locker(_heldLock);
            _held.reset();
        }
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

void Qor_OrbHsUsbZuvDevice::pStopUsbAsyncIn() {
    int running = BulkIn_Running;
    if (!_bulkInState.compare_exchange_strong(running, BulkIn_Stopping)) return;
    std::shared_ptr<Qor_UsbTransfert> held;
    {
        Qor_MutexLocker locker(_heldLock);
        held.swap(_held);
    }
    if (held && held->isOpen()) {
        held->cancelAsyncTransfer(getUsbAsyncBulkInEndPoint());
        // The receive buffer is the transfer's until its cancellation has been reported.
        Qor_HighResolutionTimer timer;
        while (held->hasPendingAsyncTransfer(getUsbAsyncBulkInEndPoint()) &&
               timer.getElapsedMilliSeconds() < RequestTimeoutMs)
            Qor_Thread::msleep(1);
        held->waitAsynchronousTransferEmitted(RequestTimeoutMs);
    }
    _bulkInState = BulkIn_Stopped;
}

bool Qor_OrbHsUsbZuvDevice::checkAll(bool communicationOnly, bool deviceCheckFlag) {
    if (!Qor_OrbUsbDevice::checkAll(communicationOnly, deviceCheckFlag)) return false;
    if (!communicationOnly && !isUsbAsyncInStarted()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbHsUsbZuvDevice::useAsyncBulk() {
    const auto held = pHeld();
    return getAsyncUsbDmxOutSupport() != 0 && held && held->isAsyncBulkTransferSupported();
}

bool Qor_OrbHsUsbZuvDevice::pwaitForPendingDmxOut(uint32_t timeoutMs) {
    const auto held = pHeld();
    if (!held) return true;
    Qor_HighResolutionTimer timer;
    while (held->hasPendingAsyncTransfer(getUsbAsyncBulkOutEndPoint())) {
        if (timer.getElapsedMilliSeconds() >= timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            return false;
        }
        Qor_Thread::msleep(1);
    }
    return true;
}

void Qor_OrbHsUsbZuvDevice::pRememberAsyncOut(std::vector<uint8_t> copy) {
    Qor_MutexLocker locker(_asyncOutLock);
    _asyncOut.push_back(std::move(copy));
}

bool Qor_OrbHsUsbZuvDevice::sendBulk(void* packet, uint64_t size, bool asynchronous) {
    const auto held = pHeld();
    if (!held) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
        return false;
    }
    if (!packet || size < sizeof(HsUsbHeader) || size > 0x7FFFFFFF) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    auto* bytes = static_cast<uint8_t*>(packet);
    if (bytes[1] != 0) {
        if (!_cipher) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalError, std::string());
            return false;
        }
        if (!_cipher->encryptBuffer(bytes + 8, static_cast<uint32_t>(size - 8))) {
            QOR_ERROR_LINE(this, "[Qor_OrbHsUsbDevice::sendBulk] encryptBuffer failed");
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
    }
    const uint8_t out = getUsbAsyncBulkOutEndPoint();
    if (!asynchronous)
        return held->syncBulkTransfer(out, bytes, static_cast<int>(size), nullptr,
                                      RequestTimeoutMs);
    // The caller's packet lives on its stack: the transfer gets a copy of its own.
    std::vector<uint8_t> copy(bytes, bytes + size);
    uint8_t* data = copy.data();
    pRememberAsyncOut(std::move(copy));
    if (held->asyncBulkTransfer(out, data, static_cast<int>(size), RequestTimeoutMs)) return true;
    Qor_MutexLocker locker(_asyncOutLock);
    for (auto it = _asyncOut.begin(); it != _asyncOut.end(); ++it) {
        if (it->data() == data) {
            _asyncOut.erase(it);
            break;
        }
    }
    return false;
}

void Qor_OrbHsUsbZuvDevice::onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                                           unsigned length) {
    const auto held = pHeld();
    if (endpoint == getUsbAsyncBulkOutEndPoint()) {
        Qor_MutexLocker locker(_asyncOutLock);
        if (!_asyncOut.empty()) _asyncOut.erase(_asyncOut.begin());
        return;
    }
    if (!held) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return;
    }
    if (endpoint != getUsbAsyncBulkInEndPoint()) return;
    const uint32_t count = length > ReceiveSize ? ReceiveSize : length;
    std::vector<uint8_t> received(_receive, _receive + count);
    if (_bulkInState == BulkIn_Running && held->isOpen())
        held->asyncBulkTransfer(getUsbAsyncBulkInEndPoint(), _receive, ReceiveSize, 0);
    pHandleReceived(received.data(), static_cast<uint32_t>(received.size()), error);
}

void Qor_OrbHsUsbZuvDevice::pHandleReceived(const uint8_t* bytes, uint32_t length,
                                            Qor_ErrorCode error) {
    if (_appendNext) {
        _packet.insert(_packet.end(), bytes, bytes + length);
        _appendNext = false;
    } else {
        _packet.assign(bytes, bytes + length);
    }
    if (error != Qor_Error_NoError) return;
    pDispatch();
}

void Qor_OrbHsUsbZuvDevice::pDispatch() {
    // The whole header must be there before its type is read.
    if (_packet.size() < sizeof(HsUsbHeader)) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbHsUsbDevice::onAsynchronousTransferFinished] received too "
                       "small packet:"
                           << _packet.size());
        return;
    }
    if (_packet[0] != 1) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbHsUsbDevice::onAsynchronousTransferFinished] received "
                       "invalid usb version: "
                           << unsigned(_packet[0]));
        return;
    }
    uint16_t typeWord = 0;
    std::memcpy(&typeWord, _packet.data() + 6, 2);
    switch (typeWord & 0x7F) {
        case ProtocolType_None:
        case ProtocolType_Unused:
            return;
        case ProtocolType_Dmx:
            processDmxHighSpeed(_packet);
            return;
        case ProtocolType_Dali:
            processDaliHighSpeed(_packet);
            return;
        case ProtocolType_Rdm:
            processRdmHighSpeed(_packet);
            return;
        case ProtocolType_DiskStatus:
        case ProtocolType_DiskInit:
        case ProtocolType_DiskRead:
        case ProtocolType_DiskWrite:
        case ProtocolType_DiskIoCtl:
            processMultiDiskHighSpeed(_packet);
            return;
        case ProtocolType_IoPort:
            processIoPortHighSpeed(_packet);
            return;
        case ProtocolType_AtStream:
            processAtStreamHighSpeed(_packet);
            return;
        case ProtocolType_ScreenBacklight:
            processScreenBacklight(_packet);
            return;
        case ProtocolType_TouchPanel:
            processTouchPanelData(_packet);
            return;
        default:
            QOR_ERROR_LINE(this,
                           "[Qor_OrbHsUsbDevice::onAsynchronousTransferFinished] received "
                           "invalid protocol: "
                               << (typeWord & 0x7F));
    }
}

// Consumers

void Qor_OrbHsUsbZuvDevice::processDmxHighSpeed(const std::vector<uint8_t>& packet) {
    if (packet.size() < sizeof(HsUsbDmxPacket)) {
        setAppendNext();
        return;
    }
    HsUsbDmxPacket received(0, nullptr, 0);
    std::memcpy(&received, packet.data(), sizeof received);
    if (received.channelCount > DmxChannels || received.universe >= getUniversesCount()) return;
    auto* universe = dynamic_cast<Qor_OrbHighSpeedDmxUniverse*>(getDmxUniverse(received.universe));
    if (universe) universe->usbDataReceived(received);
}

void Qor_OrbHsUsbZuvDevice::processRdmHighSpeed(const std::vector<uint8_t>& packet) {
    if (packet.size() < 14) return;
    uint16_t index = 0, length = 0, kind = 0;
    std::memcpy(&index, packet.data() + 8, 2);
    std::memcpy(&length, packet.data() + 10, 2);
    std::memcpy(&kind, packet.data() + 12, 2);
    if (length > RdmFrameMax || packet.size() < 14u + length || index >= getUniversesCount())
        return;
    auto* universe = dynamic_cast<Qor_OrbHighSpeedDmxUniverse*>(getDmxUniverse(index));
    if (!universe) return;
    universe->rdmReceiver(kind,
                          std::vector<uint8_t>(packet.begin() + 14, packet.begin() + 14 + length));
}

// The DALI, drive and screen consumers are in Qor_OrbHsUsbZuvDeviceReceivers.cpp.

void Qor_OrbHsUsbZuvDevice::processIoPortHighSpeed(const std::vector<uint8_t>& packet) {
    if (packet.size() < 10) return;
    uint16_t count = 0;
    std::memcpy(&count, packet.data() + 8, 2);
    if (packet.size() < 10u + count) return;
    if (!isInterfaceSupported(Qor_InterfaceType(4))) return;
    auto* ports = dynamic_cast<Qor_IoPortInterface*>(getInterface(Qor_InterfaceType(4)));
    if (!ports) {
        QOR_ERROR_LINE(this, " Failed to get I/O interface ...");
        return;
    }
    ports->updateAllIoPort(std::vector<uint8_t>(packet.begin() + 10, packet.begin() + 10 + count));
}

void Qor_OrbHsUsbZuvDevice::processAtStreamHighSpeed(const std::vector<uint8_t>& packet) {
    if (!isInterfaceSupported(Qor_InterfaceType(23))) return;
    auto* at = dynamic_cast<Qor_AtInterface*>(getInterface(Qor_InterfaceType(23)));
    if (!at) {
        QOR_ERROR_LINE(this, " Failed to get AT interface ...");
        return;
    }
    at->emitAtReplyReceived(packet);
}

// Life cycle

bool Qor_OrbHsUsbZuvDevice::initialize(bool reload) {
    if (reload && !pStartUsbAsyncIn()) return false;
    const bool ok = Qor_OrbUsbZuvDevice::initialize(reload);
    if (!ok) pStopUsbAsyncIn();
    return ok;
}

void Qor_OrbHsUsbZuvDevice::deInitialize() {
    if (isUsbAsyncInStarted()) pStopUsbAsyncIn();
    Qor_Device::deInitialize();
}

void Qor_OrbHsUsbZuvDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    switch (finalState) {
        case Qor_DeviceState_Closed:
        case Qor_DeviceState_OpenNotInitialized:
        case Qor_DeviceState_Error:
        case Qor_DeviceState_ErrorDisconnected:
        case Qor_DeviceState_Restarting:
            pStopUsbAsyncIn();
            break;
        default:
            break;
    }
    Qor_OrbUsbZuvDevice::pClose(finalState, error);
}

bool Qor_OrbHsUsbZuvDevice::pRestart(bool emitHotPlug, bool waitReload) {
    pStopUsbAsyncIn();
    return Qor_OrbUsbZuvDevice::pRestart(emitHotPlug, waitReload);
}

void Qor_OrbHsUsbZuvDevice::pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pStopUsbAsyncIn();
    Qor_OrbUsbZuvDevice::pSetUsbTransfer(std::move(transfer));
    if (Qor_Device::isCommunicationOpen()) pStartUsbAsyncIn();
}
