#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "OrbDevices/OrbUsb/Bus/Qor_DeviceDescriptor.h"
#include "Runtime/Qor_ErrorCode.h"
#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WaitCondition.h"

// One USB connection of one physical device. It does no I/O itself: a concrete
// transport supplies the transfers and the identity. Shared by the bus, the device
// built on it and the re-enumeration waiters. The object's own mutex (recursive) is
// the transfer lock.
class Qor_UsbTransfert : public virtual Qor_Object, public Qor_Mutex {
public:
    class AsynchronousTransferCallback : public Qor_Listener {
    public:
        ~AsynchronousTransferCallback() override = default;
        virtual void onAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                                    unsigned length) = 0;
    };

    // A short look at the connection's identity: under the connection's lock, opened
    // for the look only when it was closed, and left as it was found. A device bound
    // to the connection may open it at the same time.
    class Look {
    public:
        explicit Look(Qor_UsbTransfert& transfer);
        ~Look();
        Look(const Look&) = delete;
        Look& operator=(const Look&) = delete;
        bool isOpen() const { return _open; }

    private:
        Qor_UsbTransfert& _transfer;
        bool _locked = false;
        bool _openedHere = false;
        bool _open = false;
    };

    Qor_UsbTransfert();
    ~Qor_UsbTransfert() override;

    virtual void close() = 0;
    virtual bool isOpen() const = 0;
    virtual bool controlTransfer(uint8_t requestType, uint8_t request, uint16_t value,
                                 uint16_t index, const void* data, size_t length,
                                 size_t* transferred, unsigned timeoutMs) = 0;
    virtual bool writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                    const void* data, size_t length, size_t* transferred,
                                    unsigned timeoutMs);
    virtual bool readVendorRequest(uint8_t request, uint16_t value, uint16_t index, void* data,
                                   size_t length, size_t* transferred, unsigned timeoutMs);
    virtual bool interruptTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                                   unsigned timeoutMs) = 0;
    virtual bool syncBulkTransfer(uint8_t endpoint, uint8_t* data, int length, int* transferred,
                                  unsigned timeoutMs) = 0;
    virtual bool isAsyncBulkTransferSupported() = 0;
    // The two selectors are the transport's: completion asks (true, true).
    virtual bool hasPendingAsyncTransfer(bool first, bool second) = 0;
    virtual bool hasPendingAsyncTransfer(uint8_t endpoint) = 0;
    virtual bool waitForPendingTransferDone(uint64_t timeoutMs, bool first, bool second);
    virtual bool asyncBulkTransfer(uint8_t endpoint, uint8_t* data, int length,
                                   unsigned timeoutMs) = 0;
    virtual bool cancelAsyncTransfer(uint8_t endpoint) = 0;
    virtual unsigned getPid() = 0;
    virtual unsigned getVid() = 0;
    virtual uint16_t getBcdReleaseNumber() = 0;
    // Constant for the connection's life; equal for two objects of the same port.
    virtual std::string getPath() = 0;
    virtual std::string getProductName() = 0;
    virtual std::string getSerialNumber() = 0;
    virtual unsigned getUintSerialNumber(bool* ok);
    virtual bool canGetBcdReleaseNumber() = 0;
    virtual bool pOpen() = 0;

    bool open();
    void cachSerialNumber();
    unsigned getCachedSerialNumber(bool* ok) const;
    bool isOpened() const { return _opened; }

    void setTransferDisconnected();
    void setTransferConnected();
    bool isDisconnected() const;
    bool waitForDisconnection(unsigned timeoutMs);

    // Off while the device re-enumerates at its own command: its departure is not
    // reported and it is not closed.
    void setEmitHotPlugEvent(bool emit) { _emitHotPlugEvent = emit; }
    bool mustEmitHotPlugEvent() const { return _emitHotPlugEvent; }

    bool isADeviceWith(unsigned vid, unsigned pid, const std::string& serial);

    void addAsynchronousTransferCallback(AsynchronousTransferCallback* callback);
    void removeAsynchronousTransferCallback(AsynchronousTransferCallback* callback);
    // Called by the transport once a transfer has ended and is no longer pending.
    void emitOnAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                            unsigned length);
    bool waitAsynchronousTransferEmitted(uint64_t timeoutMs);
    bool isAsynchronousTransferEmitting() const;

    bool getDeviceDescriptor(Qor_DeviceDescriptor& descriptor, unsigned timeoutMs);

    static bool isOutEndPoint(uint8_t value) { return (value & 0x80) == 0; }
    static bool isOutRequestType(uint8_t value) { return (value & 0x80) == 0; }
    static bool isInEndPoint(uint8_t value) { return (value & 0x80) != 0; }
    static bool isInRequestType(uint8_t value) { return (value & 0x80) != 0; }
    // Leading hexadecimal digits as a 32-bit number; 0xFFFFFFFF when none.
    static unsigned readHexSerial(const std::string& text, bool* ok);

private:
    Qor_ListenerManager<AsynchronousTransferCallback> _asyncListeners;
    std::atomic<bool> _emitHotPlugEvent{true};
    Qor_WaitCondition _pendingDone;
    bool _disconnected = false;
    Qor_WaitCondition _disconnection;
    mutable Qor_Mutex _disconnectionLock{Qor_Mutex::Recursive};
    std::atomic<bool> _opened{false};
    mutable Qor_Mutex _serialLock{Qor_Mutex::Recursive};
    std::string _cachedSerial;
};
