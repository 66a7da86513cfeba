/*
 * Answers network questions about a device over its USB link. The MAC and status queries follow
 * one path: lock the device mutex, check the device, send a vendor request, then let pQueryFailed
 * sort a failure or pWhole refuse a short answer. Outputs are written only after both steps pass,
 * so a failed query leaves the caller's value as it was. The reachability check sends no USB
 * request here and asks the network bus instead.
 */
#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"

#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint32_t RequestTimeoutMs = 5000;
}  // namespace

Qor_UsbEthernetInterface::Qor_UsbEthernetInterface(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_UsbEthernetInterface"),
      Qor_OrbEthernetInterface(device),
      _usbDevice(device) {}

Qor_UsbEthernetInterface::~Qor_UsbEthernetInterface() = default;

// Chooses by the last error the failed request left behind, so it must be called right after that
// request, before another call can replace the error.
void Qor_UsbEthernetInterface::pQueryFailed() {
    if (Qor_Object::getLastError() == Qor_Error_Qor_InternalUsbPipeError) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return;
    }
    _usbDevice->catchUsbError(Qor_Error_NotSet, false);
}

// For a MAC of 6 bytes, a count of 4 is refused and a count of 6 passes.
bool Qor_UsbEthernetInterface::pWhole(uint32_t count, size_t size) {
    // The bytes the device did not send are not part of its answer.
    if (count >= size) return true;
    QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short answer");
    return false;
}

bool Qor_UsbEthernetInterface::getMac(std::vector<uint8_t>& mac) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    uint8_t bytes[6] = {};
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(RequestMac, 0, 0, bytes, sizeof bytes, &count,
                                       RequestTimeoutMs)) {
        pQueryFailed();
        return false;
    }
    if (!pWhole(count, sizeof bytes)) return false;
    mac.assign(bytes, bytes + sizeof bytes);
    return true;
}

// The index is checked before any lock or transfer, so a wrong one costs no USB traffic.
bool Qor_UsbEthernetInterface::getMac(uint32_t adapterIndex, std::vector<uint8_t>& mac) {
    if (adapterIndex != 0) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return false;
    }
    return getMac(mac);
}

bool Qor_UsbEthernetInterface::getNetworkStatus(NetworkStatus& status) {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    uint32_t value = 0;
    uint32_t count = 0;
    // The four bytes land straight in the integer, so they are taken in the host's byte order.
    if (!_usbDevice->readVendorRequest(RequestNetworkStatus, 0, 0,
                                       reinterpret_cast<uint8_t*>(&value), sizeof value, &count,
                                       RequestTimeoutMs)) {
        pQueryFailed();
        return false;
    }
    if (!pWhole(count, sizeof value)) return false;
    // Passing through int32_t keeps negative states negative: 0xFFFFFFFF becomes -1 before it is
    // turned into the enumeration.
    status = static_cast<NetworkStatus>(static_cast<int32_t>(value));
    return true;
}

bool Qor_UsbEthernetInterface::releaseDhcp() {
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    // Support is asked only once the device has passed its check, and a model without the function
    // is refused before anything is sent.
    if (!isDhcpReleaseSupported()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    if (!_usbDevice->getUsbTransfert()) {
        QOR_SET_ERROR(Qor_Error_Qor_InvalidUsbTransfer, std::string());
        return false;
    }
    // The request carries a single data byte of 0; it must outlive the call, which reads it
    // through a pointer.
    const uint8_t release = 0;
    return _usbDevice->writeVendorRequest(RequestReleaseDhcp, 0, 0, &release, 1, nullptr,
                                          RequestTimeoutMs);
}

// Searches by serial number, so the answer tells whether the device is seen on the network, not
// whether USB works. Without a bus the result is false and no error is set here.
bool Qor_UsbEthernetInterface::checkNetworkConnection(uint64_t* replyTimeUs) {
    Qor_OrbNetBus* bus = Qor_OrbNetBus::getInstance();
    if (!bus) return false;
    return bus->findDevice(_usbDevice->getSerialNumber(), replyTimeUs);
}

bool Qor_UsbEthernetInterface::checkNetworkConnection(uint64_t& replyTimeUs) {
    return checkNetworkConnection(&replyTimeUs);
}

Qor_HostAddress Qor_UsbEthernetInterface::getLocalNetworkAddress() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return Qor_HostAddress::NoAddress();
}

Qor_HostAddress Qor_UsbEthernetInterface::getNetworkMask() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return Qor_HostAddress::NoAddress();
}
