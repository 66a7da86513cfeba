#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Firmware/Qor_BootloaderInterface.h"
#include "Interfaces/Qor_UsbInterface.h"
#include "ObjectModel/Qor_Device.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Mutex.h"

class Qor_OrbUsbBus;

// A device of the maker's USB family running its bootloader: vendor control requests on
// endpoint 0 write the image in 256-byte blocks, read the device's error after a failed
// transfer and send the device back to its application. The plain bootloader takes the
// image as it is and refuses the identity requests; the ciphered classes add those.
class Qor_OrbUsbBootloaderDevice : public Qor_Device,
                                   public Qor_UsbInterface,
                                   public Qor_BootloaderInterface,
                                   public Qor_OrbUsbConstantes {
public:
    using Qor_Device::getInterface;
    static constexpr uint32_t BlockSize = 256;
    static constexpr uint32_t RequestTimeoutMs = 5000;
    static constexpr uint32_t ReenumerationTimeoutMs = 30000;
    static constexpr uint32_t BlockTries = 3;
    static constexpr uint32_t PipeErrorPauseMs = 1000;
    enum Request : uint8_t {
        RequestExit = 0x01,
        RequestDeviceError = 0x09,
        RequestFirmwareBlock = 0x10,
        RequestProductionBlock = 0x16,
        RequestKeyBlock = 0x22,
        RequestUniqueId = 0x23,
        RequestSerialNumber = 0x24,
        RequestStatus = 0x26,
        RequestBackupFirmware = 0x28
    };

    Qor_OrbUsbBootloaderDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbUsbBootloaderDevice() override;

    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbUsb; }
    std::string getDevicePath() const override { return "USB-BL"; }
    std::string getUid() const override;

    // Whole blocks with up to three tries (a pipe error pauses 1000 ms), the rest zero
    // padded in one; progress before each whole block.
    virtual bool writeFlash(uint32_t request, uint64_t length, const uint8_t* data,
                            const Qor_WString& text);
    virtual const uint8_t* getFirmware(Qor_FirmwareChannel channel) const = 0;
    virtual uint32_t getFirmwareSize(Qor_FirmwareChannel channel) const = 0;

    std::string getUsbPath() const override;
    uint16_t getVid() const override { return ORB_USB_VENDOR_ID; }
    std::string getUsbDescriptorProductName() const override;

    bool exitBootloaderMode(bool emitHotPlug) override;
    bool exitBootloaderModeAndSynchronizeDevice(bool emitHotPlug,
                                                Qor_Device* applicationDevice) override;
    bool exitBootloaderModeAndgetOldDevice(bool emitHotPlug, Qor_Device*& device,
                                           uint16_t productId) override;
    // A channel without an image is refused (28) before the device is touched.
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    uint32_t getSerialNumber() override;
    bool test_writeFirmwareFlashBuffer(const std::vector<uint8_t>& image) override;
    bool getHardwareUID(uint32_t words[4]) override;
    bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) override;
    HwUids getHwUids() override;
    bool isGetFlashUIDSupported() override;
    bool installBackupFirmware() override;
    uint16_t getDeviceBlVersion() override;

    bool writeCEP(uint32_t request, uint32_t index, uint64_t length, const uint8_t* data,
                  uint32_t timeoutMs);
    bool readCEP(uint32_t request, uint32_t index, uint64_t length, uint8_t* destination);
    std::shared_ptr<Qor_UsbTransfert> getUsbTransfert() const;
    // After a failed transfer: 14 closes (state 10); 18 or 44 fetch the device's own code,
    // or close (state 9) when it cannot be read.
    void catchUsbError();
    // Codes above 197 read 1; -1 when unread.
    bool readLastDeviceError(Qor_ErrorCode& code);
    bool checkAll() const;
    void pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer);
    Qor_OrbUsbBus* getOrbUsbBus() const { return _bus; }

    // One synchronisation with a returning device at a time, process wide.
    static Qor_Mutex& exitBLOldDeviceMutex();

protected:
    bool pOpenCommunication(bool full) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool pIsCommunicationOpen() const override;
    std::vector<Qor_FileManagerInterface*> pFileManagerInterfaceFactory() override { return {}; }
    // The exit request's data: one zero byte here, none on the ciphered bootloaders.
    virtual bool pExitCarriesDataByte() const { return true; }
    bool pOut(uint8_t request, uint16_t value, uint16_t index, const uint8_t* data, size_t length,
              uint32_t timeoutMs);
    bool pIn(uint8_t request, uint16_t value, uint16_t index, uint8_t* data, size_t length,
             size_t* transferred, uint32_t timeoutMs);
    // A transfer is bound and the bytes are there (15, 28).
    bool pCanWrite(uint64_t length, const uint8_t* data) const;
    // The channel's image and its length; false with 28 when the model offers none.
    bool pChannelImage(Qor_FirmwareChannel channel, const uint8_t*& image, uint32_t& size) const;

public:
    bool initialize(bool full) override { return Qor_Device::initialize(full); }

private:
    mutable Qor_Mutex _transferLock{Qor_Mutex::Recursive};
    std::atomic<bool> _communicationOpened{false};
    std::shared_ptr<Qor_UsbTransfert> _transfer;
    Qor_OrbUsbBus* _bus;
};
