#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"

#include <cstring>
#include <sstream>

#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_UsbTransfert::Qor_UsbTransfert()
    : Qor_Object("Qor_UsbTransfert"), Qor_Mutex(Qor_Mutex::Recursive) {}

Qor_UsbTransfert::~Qor_UsbTransfert() {
    // A completion step holding the transfer lock ends before the members go.
    lock();
    unlock();
}

bool Qor_UsbTransfert::writeVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                          const void* data, size_t length, size_t* transferred,
                                          unsigned timeoutMs) {
    return controlTransfer(0x40, request, value, index, data, length, transferred, timeoutMs);
}

bool Qor_UsbTransfert::readVendorRequest(uint8_t request, uint16_t value, uint16_t index,
                                         void* data, size_t length, size_t* transferred,
                                         unsigned timeoutMs) {
    return controlTransfer(0xC0, request, value, index, data, length, transferred, timeoutMs);
}

bool Qor_UsbTransfert::waitForPendingTransferDone(uint64_t timeoutMs, bool first, bool second) {
    Qor_MutexLocker locker(*this);
    if (!hasPendingAsyncTransfer(first, second)) return true;
    Qor_HighResolutionTimer timer;
    uint64_t remaining = timeoutMs;
    bool done = false;
    bool woken = true;
    while (woken && !done && remaining > 0) {
        woken = _pendingDone.wait(this, remaining);
        done = !hasPendingAsyncTransfer(first, second);
        if (!done) {
            const uint64_t elapsed = timer.getElapsedMilliSeconds();
            remaining = elapsed >= timeoutMs ? 0 : timeoutMs - elapsed;
        }
    }
    if (!done) QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
    return done;
}

unsigned Qor_UsbTransfert::readHexSerial(const std::string& text, bool* ok) {
    unsigned result = 0xFFFFFFFF;
    std::istringstream stream(text);
    unsigned value = 0;
    stream >> std::hex >> value;
    const bool read = !stream.fail();
    if (read) result = value;
    if (ok) *ok = read;
    return result;
}

unsigned Qor_UsbTransfert::getUintSerialNumber(bool* ok) {
    return readHexSerial(getSerialNumber(), ok);
}

Qor_UsbTransfert::Look::Look(Qor_UsbTransfert& transfer) : _transfer(transfer) {
    _locked = _transfer.lock();
    _open = _transfer.isOpen();
    if (!_open) _open = _openedHere = _transfer.open();
}

Qor_UsbTransfert::Look::~Look() {
    if (_openedHere) _transfer.close();
    if (_locked) _transfer.unlock();
}

bool Qor_UsbTransfert::open() {
    if (!pOpen()) return false;
    cachSerialNumber();
    _opened = true;
    return true;
}

void Qor_UsbTransfert::cachSerialNumber() {
    std::string serial = getSerialNumber();
    Qor_MutexLocker locker(_serialLock);
    _cachedSerial = std::move(serial);
}

unsigned Qor_UsbTransfert::getCachedSerialNumber(bool* ok) const {
    Qor_MutexLocker locker(_serialLock);
    return readHexSerial(_cachedSerial, ok);
}

void Qor_UsbTransfert::setTransferDisconnected() {
    Qor_MutexLocker locker(_disconnectionLock);
    _disconnected = true;
    _disconnection.wakeAll();
}

void Qor_UsbTransfert::setTransferConnected() {
    Qor_MutexLocker locker(_disconnectionLock);
    _disconnected = false;
}

bool Qor_UsbTransfert::isDisconnected() const {
    Qor_MutexLocker locker(_disconnectionLock);
    return _disconnected;
}

bool Qor_UsbTransfert::waitForDisconnection(unsigned timeoutMs) {
    Qor_HighResolutionTimer timer;
    Qor_MutexLocker locker(_disconnectionLock);
    while (!_disconnected) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        if (elapsed > timeoutMs) {
            QOR_SET_ERROR(Qor_Error_Qor_TimeOut, std::string());
            break;
        }
        _disconnection.wait(&_disconnectionLock, timeoutMs - elapsed);
    }
    return _disconnected;
}

bool Qor_UsbTransfert::isADeviceWith(unsigned vid, unsigned pid, const std::string& serial) {
    if (getPid() != pid || getVid() != vid) return false;
    if (serial.empty()) return true;
    const std::string own = getSerialNumber();
    if (own == serial) return true;
    bool ownOk = false;
    bool otherOk = false;
    const unsigned ownValue = readHexSerial(own, &ownOk);
    const unsigned otherValue = readHexSerial(serial, &otherOk);
    return ownOk && otherOk && ownValue != 0 && otherValue != 0 && ownValue == otherValue;
}

void Qor_UsbTransfert::addAsynchronousTransferCallback(AsynchronousTransferCallback* callback) {
    _asyncListeners.addListener(callback);
}

void Qor_UsbTransfert::removeAsynchronousTransferCallback(AsynchronousTransferCallback* callback) {
    _asyncListeners.removeListener(callback);
}

void Qor_UsbTransfert::emitOnAsynchronousTransferFinished(unsigned endpoint, Qor_ErrorCode error,
                                                          unsigned length) {
    _asyncListeners.emitListener(&AsynchronousTransferCallback::onAsynchronousTransferFinished,
                                 endpoint, error, length);
    Qor_MutexLocker locker(*this);
    if (!hasPendingAsyncTransfer(true, true)) _pendingDone.wakeAll();
}

bool Qor_UsbTransfert::waitAsynchronousTransferEmitted(uint64_t timeoutMs) {
    return _asyncListeners.waitEmitingDone(timeoutMs);
}

bool Qor_UsbTransfert::isAsynchronousTransferEmitting() const {
    return _asyncListeners.isEmiting();
}

bool Qor_UsbTransfert::getDeviceDescriptor(Qor_DeviceDescriptor& descriptor, unsigned timeoutMs) {
    std::memset(&descriptor, 0, sizeof(descriptor));
    if (!isOpen()) {
        QOR_SET_ERROR(Qor_Error_Qor_DeviceNotOpened, std::string());
        return false;
    }
    size_t count = 0;
    const bool ok =
        controlTransfer(0x80, 6, 0x0100, 0, &descriptor, sizeof(descriptor), &count, timeoutMs);
    return ok && count == sizeof(descriptor);
}
