#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Firmware/Qor_BootloaderInterface.h"
#include "Interfaces/Qor_UsbInterface.h"
#include "ObjectModel/Qor_Version.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/Qor_OrbDmxDevice.h"

class Qor_OrbUsbBus;
struct Qor_UsbTransfertWaiter;

// Base of the device models reached through the maker's USB protocol: one device
// object bound to one USB connection shared with the bus. Requests go to endpoint 0
// as vendor control requests; a failed one goes through catchUsbError, which turns
// transport errors into device states.
class Qor_OrbUsbDevice : public virtual Qor_Object,
                         public virtual Qor_OrbDmxDevice,
                         public Qor_UsbInterface,
                         public Qor_UsbTransfert::AsynchronousTransferCallback,
                         public Qor_OrbUsbConstantes {
public:
    using Qor_OrbDmxDevice::getInterface;
    static constexpr uint32_t RequestTimeoutMs = 5000;
    static constexpr uint32_t ReenumerationTimeoutMs = 30000;

    Qor_OrbUsbDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus);
    ~Qor_OrbUsbDevice() override;

    // Identity
    uint16_t getVid() const override { return ORB_USB_VENDOR_ID; }
    std::string getUsbDescriptorProductName() const override;
    std::string getUsbPath() const override;
    // "0000" and the declared serial as eight upper-case hexadecimal digits.
    std::string getDescriptorSerialNumber() const;
    virtual uint16_t getBootLoaderPid() const = 0;
    Qor_BusType getOwnerBusType() const override { return Qor_BusType_OrbUsb; }
    std::string getDevicePath() const override { return "USB"; }
    bool isInterfaceSupported(Qor_InterfaceType type) const override;
    Qor_Interface* getInterface(Qor_InterfaceType type) override;
    Qor_OrbUsbBus* getOrbUsbBus() const { return _bus; }

    std::shared_ptr<Qor_UsbTransfert> getUsbTransfert() const;
    // Binds (or, with null, unbinds) a connection; the bus keeps its maps in step.
    virtual void pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer);
    uint64_t getDeviceMemorySize() const { return _deviceMemorySize; }
    bool hasDescriptorSerialFault() const { return _descriptorSerialFault; }

    // Constants a model may change
    virtual uint32_t getAsyncUsbDmxOutSupport() { return 0; }
    virtual bool ingnorePipeErrorInEnterBootloaderMode() { return false; }
    virtual bool getExtraDataChangeMode(Mode mode, void*& data, size_t& size);
    virtual uint32_t getReloadTime() { return 500; }
    virtual bool isUsbStackReady() { return true; }
    bool canUpdateFirmware() override { return true; }
    bool isGetHardwareUIDSupported() override { return true; }
    bool isDeviceSideBackwardCompatibilitySupported() override { return false; }

    // Checks and errors
    bool checkAll(bool communicationOnly, bool deviceCheckFlag) const override;
    virtual bool checkAll(bool communicationOnly, bool deviceCheckFlag);
    // Code -1 stands for the thread's last error: 14 closes to state 10; 17, 18, 45, 46
    // close to state 9; a stall (44) asks the device for its own error first.
    virtual void catchUsbError(Qor_ErrorCode code, bool unsupportedIsExpected);
    void catchCommnunicationError(Qor_ErrorCode code, bool expected) override {
        catchUsbError(code, expected);
    }
    bool isCommunicationStackReady() override { return isUsbStackReady(); }

    // Vendor requests
    bool readLastDeviceError(Qor_ErrorCode& code);
    bool checkMasterVersion(bool& accepted) override;
    bool sendMasterVersion() override;
    uint64_t getDeviceFirmwareDate() const override;
    bool getComponentUID(std::vector<uint32_t>& words, ComponentUid component) override;
    virtual bool needUpdateCapsens();
    bool getDeviceBootloaderVersion(uint16_t& version) override;
    // The packed version of one firmware module (request 0x67); 0 when it cannot be read.
    virtual Qor_Version askModuleVersion(uint8_t module);
    virtual bool isModuleVersionSupported(uint8_t) const { return true; }
    bool writeRawConfig(const uint8_t* data, uint32_t size) override;
    bool readRawConfig(uint8_t* data, uint32_t size) override;
    virtual bool writeCEP(uint8_t request, uint16_t index, uint32_t length, const uint8_t* data,
                          uint32_t timeOutMs);
    bool readCEP(uint8_t request, uint16_t index, uint32_t length, uint8_t* data,
                 uint32_t timeOutMs);
    // IN requests of 64 bytes each (wValue = block number); false for a short block (18).
    virtual bool readCEP_by64(uint8_t request, uint16_t index, uint32_t length, uint8_t* buffer);

    // Single vendor requests on the device's connection.
    bool hasUsbTransfert() const { return getUsbTransfert() != nullptr; }
    virtual bool readVendorRequest(uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                                   uint32_t length, uint32_t* transferred, uint32_t timeOutMs);
    // A read that must bring `length` bytes. A failed transfer goes to catchUsbError; a
    // shorter answer fails with 18 and `shortText`, whatever error an earlier call left on
    // the thread, and the device stays open.
    bool readWholeVendorRequest(uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                                uint32_t length, uint32_t timeOutMs, const char* shortText);
    virtual bool writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                    const uint8_t* data, uint32_t length, uint32_t* transferred,
                                    uint32_t timeOutMs);
    Qor_Mutex& getUsbDeviceMutex() { return *static_cast<Qor_Device*>(this); }

    void onAsynchronousTransferFinished(unsigned, Qor_ErrorCode, unsigned) override {}
    void pAboutToBeDestroyed() override;
    bool initializeBusyDeviceWithInterCom(uint64_t& instanceId) override;
    // Universes in RDM mode go back to output.
    void pStopRdm();
    // The same from a model's close, for a close into a state that ends the session (closed,
    // open but not initialized, error, disconnected, restarting).
    void pStopRdmOnClose(Qor_DeviceState finalState);

    // Restart and re-enumeration. A false emitHotPlug keeps the departure from the
    // application: the same object is bound to the returning connection.
    bool enterBootloaderMode(bool emitHotPlug, uint8_t index);
    using Qor_FirmwareManagementInterface::enterBootloaderMode;
    bool pWaitForDisconnection(std::shared_ptr<Qor_UsbTransfert> transfer);
    // Consumes the waiter; reopens for at most getReopenLimitMs while the open says 29.
    bool pReloadUsbTransfert(Qor_UsbTransfertWaiter* waiter);
    virtual uint32_t getReopenLimitMs() const { return 20000; }

    // Firmware updates
    struct CapsensFirmware {
        const uint8_t* image = nullptr;
        uint32_t imageSize = 0;
        const uint8_t* security = nullptr;
        uint32_t securitySize = 0;
        const uint8_t* checksum = nullptr;
        uint32_t checksumSize = 0;
    };
    // The capacitive-touch controller's image; none in the base.
    virtual CapsensFirmware getCapsensFirmware() const { return CapsensFirmware(); }
    bool updateFirmware(Qor_FirmwareChannel channel) override;
    bool updateBootloader() override;
    bool updateCapsensFirmware();
    bool installBackupFirmware() override;

    // Forwards the bootloader's progress as this device's own.
    class CallBackOnProgressReroute : public Qor_BootloaderInterface::CallBackOnProgress {
    public:
        explicit CallBackOnProgressReroute(Qor_OrbUsbDevice* device) : _device(device) {}
        void onFirmwareUpdatingProgress(const Qor_Device* device, uint32_t step, uint32_t count,
                                        const Qor_WString& text) override;

    private:
        Qor_OrbUsbDevice* _device;
    };
    // The bootloader device (checked, closed again) or null; the caller owns it.
    virtual Qor_Device* enterBootloaderModeAndGetDevice(bool emitHotPlug);
    // Consumes the waiter. Serial 0 accepts any bootloader; another serial gives null (54).
    virtual Qor_Device* pGetBootloaderDevice(uint32_t serial, Qor_UsbTransfertWaiter*& waiter);
    // One USB device at a time goes through its bootloader, process wide.
    static Qor_Mutex& enterBooloaderMutex();

protected:
    bool pOpenCommunication(bool full) override;
    bool pRestart(bool emitHotPlug, bool waitReload) override;
    bool initialize(bool full) override;
    bool pIsCommunicationOpen() const override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool pSetMode(Mode mode) override;
    // Runs a check that needs the device closed: an open device is closed around it without
    // state notices and opened again. A reopen that fails fails the check whatever it found,
    // with the open's error, and the listeners hear that the device is closed.
    bool pCheckWithDeviceClosed(const std::function<bool()>& check);
    bool pGetHardwareUID(uint32_t words[4]) override;
    bool pIsOrbNetReady(bool& ready);
    // A device answering "not ready" is polled at most timeoutMs too (then 17).
    bool pWaitOrbNetReady(uint32_t timeoutMs);
    void setDeviceMemorySize(uint64_t size) { _deviceMemorySize = size; }
    // Opens the bootloader device; deletes it and answers null when it cannot be opened
    // or has no bootloader interface (54).
    Qor_BootloaderInterface* pOpenBootloader(Qor_Device*& bootloader);

private:
    // A query the firmware does not know (18, 44) becomes 19; others go to catchUsbError.
    void pCatchQueryError();
    void pTakeReleaseNumber(Qor_UsbTransfert& transfer);
    bool pHotPlug() const;
    // After a refused block: the device's own code replaces a pipe error. Always false.
    bool pDeviceErrorAfterPipeError();
    bool pCapsensStep(uint16_t index, const uint8_t* data, uint32_t length, uint32_t timeoutMs);
    // The bus's deferred deletion, or a plain one without a bus.
    void pDropBootloader(Qor_Device*& bootloader);
    bool pVendorRequest(bool in, uint8_t request, uint16_t value, uint16_t index, uint8_t* data,
                        uint32_t length, uint32_t* transferred, uint32_t timeOutMs);
    bool pMasterVersionRequest(uint32_t& answer, uint32_t* transferred = nullptr);

    std::shared_ptr<Qor_UsbTransfert> _transfer;
    mutable Qor_Mutex _transferLock{Qor_Mutex::Recursive};
    std::atomic<bool> _communicationOpened{false};
    Qor_OrbUsbBus* const _bus;
    uint64_t _deviceMemorySize = 0;
    bool _descriptorSerialFault = false;
};
