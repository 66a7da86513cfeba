#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbZuvDevice.h"
#include "OrbDevices/Qor_OrbDmxUniverse.h"

class Qor_OrbCryptography;

// Base of the devices that speak the high-speed packet protocol: one bulk IN transfer
// stays armed while the device is open, what arrives is gathered into packets and
// handed by protocol type to its consumer; sendBulk is the one way out on bulk OUT.
class Qor_OrbHsUsbZuvDevice : public Qor_OrbUsbZuvDevice {
public:
    class Qor_OrbHighSpeedDmxUniverse;
    static constexpr uint32_t ReceiveSize = 512;
    enum BulkInState : int { BulkIn_Stopped = 0, BulkIn_Running = 1, BulkIn_Stopping = 2 };

    Qor_OrbHsUsbZuvDevice(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus,
                          Qor_OrbCryptography* cipher = nullptr);
    ~Qor_OrbHsUsbZuvDevice() override;

    virtual uint8_t getUsbAsyncBulkInEndPoint() const = 0;
    virtual uint8_t getUsbAsyncBulkOutEndPoint() const = 0;

    bool pStartUsbAsyncIn();
    void pStopUsbAsyncIn();
    bool isUsbAsyncInStarted() const { return _bulkInState == BulkIn_Running; }
    // Enciphers the payload in place when the header asks for it. An asynchronous send
    // keeps its own copy of the packet until the transfer has ended.
    bool sendBulk(void* packet, uint64_t size, bool asynchronous);
    // Whether sends may be asynchronous: the model and the connection both allow it.
    bool useAsyncBulk();
    // Waits until the previous asynchronous DMX or RDM packet has gone.
    bool pwaitForPendingDmxOut(uint32_t timeoutMs);

    using Qor_OrbUsbDevice::checkAll;
    bool checkAll(bool communicationOnly, bool deviceCheckFlag) override;
    void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                        unsigned length) override;
    void pSetUsbTransfer(std::shared_ptr<Qor_UsbTransfert> transfer) override;
    void deInitialize() override;

    // Consumers of the collected packet, on the completion thread.
    virtual void processDmxHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processRdmHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processDaliHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processMultiDiskHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processIoPortHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processAtStreamHighSpeed(const std::vector<uint8_t>& packet);
    virtual void processScreenBacklight(const std::vector<uint8_t>& packet);
    virtual void processTouchPanelData(const std::vector<uint8_t>& packet);

    // The completion step's packet handling, for the receive path alone.
    void pHandleReceived(const uint8_t* bytes, uint32_t length, Qor_ErrorCode error);

protected:
    bool initialize(bool reload) override;
    void pClose(Qor_DeviceState finalState, Qor_ErrorCode error) override;
    bool pRestart(bool emitHotPlug, bool waitReload) override;
    // A consumer that found the packet incomplete asks for the next transfer to be added.
    void setAppendNext() { _appendNext = true; }

private:
    void pDispatch();
    std::shared_ptr<Qor_UsbTransfert> pHeld() const;
    void pRememberAsyncOut(std::vector<uint8_t> copy);

    std::atomic<int> _bulkInState{BulkIn_Stopped};
    std::shared_ptr<Qor_UsbTransfert> _held;
    mutable Qor_Mutex _heldLock{Qor_Mutex::Recursive};
    bool _appendNext = false;
    std::vector<uint8_t> _packet;
    Qor_OrbCryptography* _cipher;
    uint8_t _receive[ReceiveSize] = {};
    // Packets of asynchronous sends, kept until their transfer has ended.
    std::vector<std::vector<uint8_t>> _asyncOut;
    Qor_Mutex _asyncOutLock{Qor_Mutex::Recursive};
};

// One DMX port of a high-speed device: a 536-byte packet per frame out, DMX packets in.
class Qor_OrbHsUsbZuvDevice::Qor_OrbHighSpeedDmxUniverse
    : public Qor_OrbMarrowNxpDevice::Qor_OrbMarrowNxpDmxUniverse {
public:
    Qor_OrbHighSpeedDmxUniverse(uint32_t index, Qor_OrbHsUsbZuvDevice* device,
                                const DongleInfo& info, uint8_t outEndPoint, uint8_t inEndPoint,
                                bool channelCountTuning);

    bool setIoMode(Qor_IoMode mode) override;
    bool sendDmx(const Qor_DmxSecuredBuffer& frame) override;
    bool receiveDmx(Qor_DmxSecuredBuffer& buffer) override;
    bool rdmSend(const std::vector<uint8_t>& frame) override;
    void usbDataReceived(const Qor_OrbUsbConstantes::HsUsbDmxPacket& packet);

private:
    Qor_OrbHsUsbZuvDevice* _device;
};
