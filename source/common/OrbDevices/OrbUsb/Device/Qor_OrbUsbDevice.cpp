#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"

#include <cstdio>

#include "Dmx/Qor_DmxUniverse.h"
#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbUsbDevice::Qor_OrbUsbDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_OrbUsbDevice"), _bus(bus) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pSetUsbTransfer(std::move(transfer));
}

Qor_OrbUsbDevice::~Qor_OrbUsbDevice() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pSetUsbTransfer(nullptr);
}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbUsbDevice::getUsbTransfert() const {
    Qor_MutexLocker locker(_transferLock);
    return _transfer;
}

void Qor_OrbUsbDevice::pTakeReleaseNumber(Qor_UsbTransfert& transfer) {
    if (transfer.canGetBcdReleaseNumber()) pSetFirmwareVersion(transfer.getBcdReleaseNumber());
}

void Qor_OrbUsbDevice::pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer) {
    std::shared_ptr<Qor_UsbTransfert> previous;
    {
        Qor_MutexLocker locker(_transferLock);
        previous.swap(_transfer);
        _transfer = transfer;
    }
    if (previous) previous->removeAsynchronousTransferCallback(this);
    if (!transfer) return;
    pTakeReleaseNumber(*transfer);
    transfer->addAsynchronousTransferCallback(this);
    const Qor_DeviceState state = getDeviceState();
    if (state == Qor_DeviceState_ErrorDisconnected || state == Qor_DeviceState_Restarting)
        pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
}

std::string Qor_OrbUsbDevice::getDescriptorSerialNumber() const {
    char text[16];
    std::snprintf(text, sizeof text, "0000%08X", static_cast<unsigned>(getSerialNumber()));
    return text;
}

std::string Qor_OrbUsbDevice::getUsbPath() const {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_ERROR_LINE(this, " [error][Qor_OrbUsbDevice::getPath] Try to use a null USB transfer");
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return std::string();
    }
    return transfer->getPath();
}

std::string Qor_OrbUsbDevice::getUsbDescriptorProductName() const {
    if (!Qor_Device::isCommunicationOpen()) return std::string();
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_ERROR_LINE(this,
                       " [error][Qor_OrbUsbDevice::getUsbDescriptorProductName] Try to use "
                       "a null USB transfer");
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return std::string();
    }
    return transfer->getProductName();
}

bool Qor_OrbUsbDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_Usb) return true;
    return Qor_OrbDmxDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_OrbUsbDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_Usb) return static_cast<Qor_UsbInterface*>(this);
    return Qor_OrbDmxDevice::getInterface(type);
}

bool Qor_OrbUsbDevice::getExtraDataChangeMode(Mode, void*& data, size_t& size) {
    data = nullptr;
    size = 0;
    return true;
}

bool Qor_OrbUsbDevice::checkAll(bool communicationOnly, bool deviceCheckFlag) const {
    return const_cast<Qor_OrbUsbDevice*>(this)->checkAll(communicationOnly, deviceCheckFlag);
}

bool Qor_OrbUsbDevice::checkAll(bool communicationOnly, bool deviceCheckFlag) {
    const bool ready = communicationOnly ? Qor_Device::isCommunicationOpen() : isOpen();
    if (!ready) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    // Without a bus (the network tunnel) there is no platform check to ask.
    return _bus ? _bus->deviceCheck(this, deviceCheckFlag) : true;
}

void Qor_OrbUsbDevice::catchUsbError(Qor_ErrorCode code, bool unsupportedIsExpected) {
    if (code == Qor_Error_NotSet) code = Qor_Object::getLastError();
    switch (code) {
        case Qor_Error_Qor_DeviceDisconnected:
            if (!isClosing()) close(Qor_DeviceState_ErrorDisconnected, code);
            return;
        case Qor_Error_Qor_TimeOut:
        case Qor_Error_Qor_InternalUsbError:
        case Qor_Error_System_GenFailure:
        case Qor_Error_System_IoError:
            if (!isClosing()) close(Qor_DeviceState_Error, code);
            return;
        case Qor_Error_Qor_InternalUsbPipeError: {
            Qor_ErrorCode deviceCode = Qor_Error_NoError;
            if (readLastDeviceError(deviceCode)) {
                if (deviceCode == Qor_Error_NoError)
                    deviceCode = Qor_Error_Qor_InternalUsbPipeError;
                if (deviceCode != Qor_Error_Qor_InternalUsbPipeError) return;
                if (unsupportedIsExpected)
                    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
                else
                    close(Qor_DeviceState_Error, Qor_Error_Qor_InternalUsbPipeError);
                return;
            }
            if (unsupportedIsExpected)
                QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            else if (!isClosing())
                close(Qor_DeviceState_Error, Qor_Error_Qor_InternalUsbPipeError);
            return;
        }
        default:
            return;
    }
}

void Qor_OrbUsbDevice::pCatchQueryError() {
    const Qor_ErrorCode code = Qor_Object::getLastError();
    if (code == Qor_Error_Qor_InternalUsbError || code == Qor_Error_Qor_InternalUsbPipeError)
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    else
        catchUsbError(Qor_Error_NotSet, false);
}

// Life cycle

bool Qor_OrbUsbDevice::pOpenCommunication(bool full) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const Qor_DeviceState state = getDeviceState();
    if (state == Qor_DeviceState_DeviceDestroyed) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError,
                      "try to open a device that is in Destroyed state");
        return false;
    }
    if (state == Qor_DeviceState_ErrorDisconnected || state == Qor_DeviceState_Restarting ||
        state == Qor_DeviceState_Error || !getUsbTransfert()) {
        setConfigDirty();
        clearSetting();
        invalidCompatibilityModeCache();
        if (_bus) _bus->findAndUpdateUsbTransfert(this);
    }
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    {
        // The bus may be looking at the connection's identity: wait for its look to end.
        Qor_MutexLocker transferLock(static_cast<Qor_Mutex&>(*transfer));
        if (!transfer->open()) return false;
    }
    if (!Qor_OrbDmxDevice::pOpenCommunication(full)) {
        transfer->close();
        return false;
    }
    pTakeReleaseNumber(*transfer);
    _communicationOpened = true;
    return true;
}

// An open connection alone is not an open device: the bus opens connections for a
// moment to read their identity.
bool Qor_OrbUsbDevice::pIsCommunicationOpen() const {
    const auto transfer = getUsbTransfert();
    return _communicationOpened && transfer && transfer->isOpen();
}

bool Qor_OrbUsbDevice::initialize(bool full) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const bool ok = Qor_OrbDmxDevice::initialize(full);
    const auto transfer = getUsbTransfert();
    if (!ok) {
        if (transfer) pSetSerialNumber(transfer->getUintSerialNumber(nullptr));
        return false;
    }
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, std::string());
        return false;
    }
    bool read = false;
    const unsigned descriptor = transfer->getUintSerialNumber(&read);
    const uint32_t declared = getSerialNumber();
    if (!read) {
        QOR_ERROR_LINE(this, "[Qor_OrbUsbDevice::initialize]Cannot read SN from USB decriptor:"
                                 << transfer->getSerialNumber());
        _descriptorSerialFault = true;
    } else if (descriptor == declared) {
        _descriptorSerialFault = false;
    } else {
        QOR_ERROR_LINE(this, "[Qor_OrbUsbDevice::initialize]Serial number in usb descriptor ("
                                 << descriptor << ") doesn't fit SN declared by device ("
                                 << declared << ")");
        QOR_ERROR_LINE(this, "[Qor_OrbUsbDevice::initialize]Advanced hotplug feature may not work");
        _descriptorSerialFault = true;
    }
    return true;
}

void Qor_OrbUsbDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    const auto transfer = getUsbTransfert();
    switch (finalState) {
        case Qor_DeviceState_Closed:
            // The device is left in its stand-alone mode.
            if (isOpen()) pSetMode(Mode_StandAlone);
            _communicationOpened = false;
            if (transfer) transfer->close();
            break;
        case Qor_DeviceState_Error:
        case Qor_DeviceState_ErrorDisconnected:
        case Qor_DeviceState_Restarting:
        case Qor_DeviceState_BusyByAnotherApp:
            _communicationOpened = false;
            if (transfer) transfer->close();
            pSetUsbTransfer(nullptr);
            break;
        default:
            break;
    }
    setDmxIoModeUnknow();
    Qor_OrbDmxDevice::pClose(finalState, error);
}

void Qor_OrbUsbDevice::pAboutToBeDestroyed() {
    if (Qor_Device::isCommunicationOpen()) close(Qor_DeviceState_Closed, Qor_Error_NoError);
    // While the object is still whole: a completion that reached it once the derived
    // parts were gone (an unplug's, say) would call their virtuals.
    if (const auto transfer = getUsbTransfert()) {
        transfer->removeAsynchronousTransferCallback(this);
        transfer->waitAsynchronousTransferEmitted(RequestTimeoutMs);
    }
    Qor_OrbDmxDevice::pAboutToBeDestroyed();
}

bool Qor_OrbUsbDevice::initializeBusyDeviceWithInterCom(uint64_t& instanceId) {
    Qor_Qorstack* library = Qor_Qorstack::pInstance();
    Qor_InterCom* interCom = library ? library->getInterCom() : nullptr;
    if (!interCom) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    std::vector<uint8_t> record;
    if (!interCom->getDeviceConfigurationByUsbPath(getUsbPath(), instanceId, record,
                                                   InterComTimeoutMs))
        return false;
    if (!loadExternalConfiguration(record)) return false;
    const bool ok = initializeBusyDevice();
    setConfigDirty();
    return ok;
}

bool Qor_OrbUsbDevice::pSetMode(Mode mode) {
    // Told as the newer-NXP base tells it, or the caller would read an earlier call's error.
    if (!Qor_Device::isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    void* data = nullptr;
    size_t size = 0;
    if (!getExtraDataChangeMode(mode, data, size)) return false;
    const auto transfer = getUsbTransfert();
    if (!transfer || !transfer->writeVendorRequest(0x06, static_cast<uint16_t>(mode), 0, data, size,
                                                   nullptr, RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    if (!isUsbStackReady()) return false;
    return Qor_OrbDmxDevice::pSetMode(mode);
}

void Qor_OrbUsbDevice::pStopRdm() {
    const uint32_t count = getUniversesCount();
    for (uint32_t index = 0; index < count; ++index) {
        Qor_DmxUniverse* universe = pGetDmxUniverse(index);
        if (universe && universe->getIoMode() == Qor_DmxUniverse::IoMode_Rdm)
            universe->setIoMode(Qor_DmxUniverse::IoMode_Output);
    }
}

void Qor_OrbUsbDevice::pStopRdmOnClose(Qor_DeviceState finalState) {
    switch (finalState) {
        case Qor_DeviceState_Closed:
        case Qor_DeviceState_OpenNotInitialized:
        case Qor_DeviceState_Error:
        case Qor_DeviceState_ErrorDisconnected:
        case Qor_DeviceState_Restarting:
            pStopRdm();
            break;
        default:
            break;
    }
}

bool Qor_OrbUsbDevice::pCheckWithDeviceClosed(const std::function<bool()>& check) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    const bool wasOpen = Qor_Device::isOpen();
    if (wasOpen) {
        setEmitStateChange(false);
        Qor_OrbUsbDevice::pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
    }
    const bool found = check();
    const Qor_ErrorCode checkError = Qor_Object::getLastError();
    if (!wasOpen) return found;
    const bool reopened = Qor_Device::open(true);
    setEmitStateChange(true);
    if (!reopened) {
        // The application saw it open: it hears that it is not any more.
        const Qor_ErrorCode error = Qor_Object::getLastError();
        emitOnDeviceStateChange(this, Qor_DeviceState_Open, getDeviceState());
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    if (!found) Qor_Object::setErrorD(checkError, std::string());
    return found;
}
