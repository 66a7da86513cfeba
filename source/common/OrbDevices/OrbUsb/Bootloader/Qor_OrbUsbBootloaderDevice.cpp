#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbBootloaderDevice.h"

#include <cstring>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {
constexpr uint32_t MaxDeviceErrorCode = 197;
}  // namespace

Qor_Mutex& Qor_OrbUsbBootloaderDevice::exitBLOldDeviceMutex() {
    static Qor_Mutex mutex(Qor_Mutex::Recursive);
    return mutex;
}

Qor_OrbUsbBootloaderDevice::Qor_OrbUsbBootloaderDevice(std::shared_ptr<Qor_UsbTransfert> transfer,
                                                       Qor_OrbUsbBus* bus)
    : _bus(bus) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pSetUsbTransfer(std::move(transfer));
}

Qor_OrbUsbBootloaderDevice::~Qor_OrbUsbBootloaderDevice() {
    Qor_MutexLocker locker(_transferLock);
    _transfer.reset();
}

bool Qor_OrbUsbBootloaderDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    return type == Qor_InterfaceType_Usb || type == Qor_InterfaceType_Bootloader ||
           Qor_Device::isInterfaceSupported(type);
}

Qor_Interface* Qor_OrbUsbBootloaderDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_Usb) return static_cast<Qor_UsbInterface*>(this);
    if (type == Qor_InterfaceType_Bootloader) return static_cast<Qor_BootloaderInterface*>(this);
    return Qor_Device::getInterface(type);
}

std::string Qor_OrbUsbBootloaderDevice::getUid() const {
    const uint32_t serial = const_cast<Qor_OrbUsbBootloaderDevice*>(this)->getSerialNumber();
    return "ORB:" + getDeviceTypeName() + ":" + std::to_string(serial);
}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbUsbBootloaderDevice::getUsbTransfert() const {
    Qor_MutexLocker locker(_transferLock);
    return _transfer;
}

void Qor_OrbUsbBootloaderDevice::pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer) {
    {
        Qor_MutexLocker locker(_transferLock);
        _transfer.reset();
        _transfer = transfer;
    }
    // A device lost earlier can be opened again on its new connection.
    if (transfer && getDeviceState() == Qor_DeviceState_ErrorDisconnected)
        pClose(Qor_DeviceState_Closed, Qor_Error_NoError);
}

bool Qor_OrbUsbBootloaderDevice::pOpenCommunication(bool full) {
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
    if (!Qor_Device::pOpenCommunication(full)) {
        transfer->close();
        return false;
    }
    _communicationOpened = true;
    return true;
}

void Qor_OrbUsbBootloaderDevice::pClose(Qor_DeviceState finalState, Qor_ErrorCode error) {
    if (finalState == Qor_DeviceState_Closed || finalState == Qor_DeviceState_Error ||
        finalState == Qor_DeviceState_ErrorDisconnected ||
        finalState == Qor_DeviceState_BusyByAnotherApp) {
        _communicationOpened = false;
        if (const auto transfer = getUsbTransfert()) transfer->close();
    }
    Qor_Device::pClose(finalState, error);
}

// The bus opens connections for a moment to read their identity: that is not this
// device's communication.
bool Qor_OrbUsbBootloaderDevice::pIsCommunicationOpen() const {
    const auto transfer = getUsbTransfert();
    return _communicationOpened && transfer && transfer->isOpen();
}

bool Qor_OrbUsbBootloaderDevice::checkAll() const {
    if (!isCommunicationOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbUsbBootloaderDevice::pOut(uint8_t request, uint16_t value, uint16_t index,
                                      const uint8_t* data, size_t length, uint32_t timeoutMs) {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    Qor_Object::setErrorD(Qor_Error_NoError, std::string(), false, __FILE__, __LINE__);
    return transfer->writeVendorRequest(request, value, index, data, length, nullptr, timeoutMs);
}

bool Qor_OrbUsbBootloaderDevice::pIn(uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                                     size_t length, size_t* transferred, uint32_t timeoutMs) {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    Qor_Object::setErrorD(Qor_Error_NoError, std::string(), false, __FILE__, __LINE__);
    return transfer->readVendorRequest(request, value, index, data, length, transferred, timeoutMs);
}

bool Qor_OrbUsbBootloaderDevice::writeCEP(uint32_t request, uint32_t index, uint64_t length,
                                          const uint8_t* data, uint32_t timeoutMs) {
    if (!isCommunicationOpen()) return false;
    return pOut(static_cast<uint8_t>(request), 0, static_cast<uint16_t>(index), data,
                static_cast<size_t>(length), timeoutMs);
}

bool Qor_OrbUsbBootloaderDevice::readCEP(uint32_t request, uint32_t index, uint64_t length,
                                         uint8_t* destination) {
    if (!isCommunicationOpen()) return false;
    const uint64_t chunks = length / 64;
    for (uint64_t n = 0; n < chunks; ++n)
        if (!pIn(static_cast<uint8_t>(request), static_cast<uint16_t>(n),
                 static_cast<uint16_t>(index), destination + 64 * n, 64, nullptr, RequestTimeoutMs))
            return false;
    if (length & 0x3F)
        return pIn(static_cast<uint8_t>(request), static_cast<uint16_t>(chunks),
                   static_cast<uint16_t>(index), destination + 64 * chunks,
                   static_cast<size_t>(length & 0x3F), nullptr, RequestTimeoutMs);
    return true;
}

bool Qor_OrbUsbBootloaderDevice::readLastDeviceError(Qor_ErrorCode& code) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    code = static_cast<Qor_ErrorCode>(-1);
    if (!pIsCommunicationOpen()) return false;
    uint8_t bytes[4] = {};
    size_t transferred = 0;
    if (!pIn(RequestDeviceError, 0, 0, bytes, sizeof bytes, &transferred, RequestTimeoutMs) ||
        transferred < sizeof bytes)
        return false;
    const uint32_t value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
                           static_cast<uint32_t>(bytes[2]) << 16 |
                           static_cast<uint32_t>(bytes[3]) << 24;
    code = static_cast<Qor_ErrorCode>(value <= MaxDeviceErrorCode ? value : 1);
    return true;
}

void Qor_OrbUsbBootloaderDevice::catchUsbError() {
    const Qor_ErrorCode error = Qor_Object::getLastError();
    if (error == Qor_Error_Qor_DeviceDisconnected) {
        close(Qor_DeviceState_ErrorDisconnected, error);
        QOR_SET_ERROR(error, std::string());
        return;
    }
    if (error != Qor_Error_Qor_InternalUsbError && error != Qor_Error_Qor_InternalUsbPipeError)
        return;
    Qor_ErrorCode deviceCode = Qor_Error_NoError;
    if (readLastDeviceError(deviceCode)) {
        // A device with no error of its own leaves the transfer's: the call still failed.
        QOR_SET_ERROR(deviceCode != Qor_Error_NoError ? deviceCode : error, std::string());
        return;
    }
    const Qor_ErrorCode readError = Qor_Object::getLastError();
    close(Qor_DeviceState_Error, readError);
    QOR_SET_ERROR(readError, std::string());
}

bool Qor_OrbUsbBootloaderDevice::pCanWrite(uint64_t length, const uint8_t* data) const {
    if (!getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    if (length && !data) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbUsbBootloaderDevice::writeFlash(uint32_t request, uint64_t length, const uint8_t* data,
                                            const Qor_WString& text) {
    if (!pCanWrite(length, data)) return false;
    const uint8_t code = static_cast<uint8_t>(request);
    const uint64_t blocks = length / BlockSize;
    for (uint64_t i = 0; i < blocks; ++i) {
        emitFirmwareUpdatingBlProgress(this, static_cast<uint32_t>(i),
                                       static_cast<uint32_t>(blocks), text);
        const uint64_t offset = BlockSize * i;
        bool sent = false;
        for (uint32_t attempt = 0; attempt < BlockTries && !sent; ++attempt) {
            sent = pOut(code, static_cast<uint16_t>(offset & 0xFFFF),
                        static_cast<uint16_t>(offset >> 16), data + offset, BlockSize,
                        RequestTimeoutMs);
            if (sent) break;
            if (Qor_Object::getLastError() != Qor_Error_Qor_InternalUsbPipeError) break;
            if (attempt + 1 < BlockTries) Qor_Thread::msleep(PipeErrorPauseMs);
        }
        if (!sent) {
            catchUsbError();
            return false;
        }
    }
    if (length % BlockSize) {
        uint8_t padded[BlockSize] = {};
        const uint64_t offset = BlockSize * blocks;
        std::memcpy(padded, data + offset, static_cast<size_t>(length % BlockSize));
        if (!pOut(code, static_cast<uint16_t>(offset & 0xFFFF), static_cast<uint16_t>(offset >> 16),
                  padded, BlockSize, RequestTimeoutMs)) {
            catchUsbError();
            return false;
        }
    }
    return true;
}

bool Qor_OrbUsbBootloaderDevice::pChannelImage(Qor_FirmwareChannel channel, const uint8_t*& image,
                                               uint32_t& size) const {
    size = getFirmwareSize(channel);
    image = getFirmware(channel);
    if (!size || !image) {
        if (Qor_Object::getLastError() == Qor_Error_NoError)
            QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    return true;
}

bool Qor_OrbUsbBootloaderDevice::updateFirmware(Qor_FirmwareChannel channel) {
    const uint8_t* image = nullptr;
    uint32_t size = 0;
    if (!pChannelImage(channel, image, size)) return false;
    return writeFlash(RequestFirmwareBlock, size, image, Qor_WString(L"Updating firmware"));
}

bool Qor_OrbUsbBootloaderDevice::test_writeFirmwareFlashBuffer(const std::vector<uint8_t>& image) {
    return writeFlash(RequestFirmwareBlock, image.size(), image.data(),
                      Qor_WString(L"Qor_OrbUsbBootloaderDevice::test_writeFlashBuffer"));
}

bool Qor_OrbUsbBootloaderDevice::exitBootloaderMode(bool emitHotPlug) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll()) return false;
    const auto transfer = getUsbTransfert();
    transfer->setEmitHotPlugEvent(emitHotPlug);
    const uint8_t zero = 0;
    const bool withByte = pExitCarriesDataByte();
    if (pOut(RequestExit, 0, 0, withByte ? &zero : nullptr, withByte ? 1 : 0, RequestTimeoutMs))
        return true;
    // The device may reset before it acknowledges.
    const Qor_ErrorCode code = Qor_Object::getLastError();
    if (code == Qor_Error_NoError || code == Qor_Error_Qor_InternalUsbError ||
        code == Qor_Error_Qor_InternalUsbPipeError || code == Qor_Error_Qor_USBTransferWasCanceled)
        return true;
    catchUsbError();
    return false;
}

bool Qor_OrbUsbBootloaderDevice::exitBootloaderModeAndSynchronizeDevice(
    bool emitHotPlug, Qor_Device* applicationDevice) {
    Qor_MutexLocker exitLock(exitBLOldDeviceMutex());
    auto* application = dynamic_cast<Qor_OrbUsbDevice*>(applicationDevice);
    if (!application || !_bus) {
        QOR_SET_ERROR(Qor_Error_InvalidArgument, std::string());
        return false;
    }
    Qor_UsbTransfertWaiter* waiter = _bus->prepareWaitFortUsbTransfertWith(
        application->getVid(), application->getPid(), application->getDescriptorSerialNumber());
    if (!exitBootloaderMode(emitHotPlug)) {
        _bus->removeUsbTransfertWaiter(waiter);
        return false;
    }
    {
        Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
        std::shared_ptr<Qor_UsbTransfert> old;
        {
            Qor_MutexLocker transferLocker(_transferLock);
            old.swap(_transfer);
        }
        if (old) old->close();
    }
    const auto transfer = _bus->waitFortUsbTransfertWith(waiter, ReenumerationTimeoutMs);
    if (!transfer) return false;
    if (!_bus->updateUsbTransfert(application, transfer)) return false;
    return application->open(true);
}

bool Qor_OrbUsbBootloaderDevice::exitBootloaderModeAndgetOldDevice(bool emitHotPlug,
                                                                   Qor_Device*& device,
                                                                   uint16_t productId) {
    device = nullptr;
    const auto own = getUsbTransfert();
    if (!_bus || !own) {
        QOR_SET_ERROR(!_bus ? Qor_Error_InvalidArgument : Qor_Error_Qor_InvalidUsbTransfer,
                      std::string());
        return false;
    }
    // Only this device's own serial number matches, never any device of that model.
    Qor_UsbTransfertWaiter* waiter =
        _bus->prepareWaitFortUsbTransfertWith(ORB_USB_VENDOR_ID, productId, own->getSerialNumber());
    if (!exitBootloaderMode(emitHotPlug)) {
        _bus->removeUsbTransfertWaiter(waiter);
        return false;
    }
    const auto transfer = _bus->waitFortUsbTransfertWith(waiter, ReenumerationTimeoutMs);
    if (!transfer) return false;
    device = _bus->factoryUsbDevice(transfer);
    return true;
}

std::string Qor_OrbUsbBootloaderDevice::getUsbPath() const {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbUsbBootloaderDevice::getPath] try to use a null usb transfer");
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return std::string();
    }
    return transfer->getPath();
}

std::string Qor_OrbUsbBootloaderDevice::getUsbDescriptorProductName() const {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_ERROR_LINE(this,
                       "[Qor_OrbUsbBootloaderDevice::getUsbDescriptorProductName] try to use a "
                       "null USB transfer");
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return std::string();
    }
    return transfer->getProductName();
}

uint16_t Qor_OrbUsbBootloaderDevice::getDeviceBlVersion() {
    const auto transfer = getUsbTransfert();
    if (!transfer) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return 0;
    }
    return transfer->getBcdReleaseNumber();
}

uint32_t Qor_OrbUsbBootloaderDevice::getSerialNumber() {
    pNotSupported();
    return 0;
}

bool Qor_OrbUsbBootloaderDevice::getHardwareUID(uint32_t[4]) { return pNotSupported(); }

bool Qor_OrbUsbBootloaderDevice::getComponentUID(std::vector<uint32_t>&, ComponentUid) {
    return pNotSupported();
}

Qor_BootloaderInterface::HwUids Qor_OrbUsbBootloaderDevice::getHwUids() {
    pNotSupported();
    return {};
}

bool Qor_OrbUsbBootloaderDevice::isGetFlashUIDSupported() { return pNotSupported(); }

bool Qor_OrbUsbBootloaderDevice::installBackupFirmware() { return pNotSupported(); }
