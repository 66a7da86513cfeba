/*
 * Adds a device-supplied name and a product-code rule to the network device base. Every
 * constructor ends in the one taking a place, which creates the tunnel that name reads go through.
 * Initializing runs the base first, then fetches the name into a cached string guarded by its own
 * lock. The name getters return that string, or the base class's name while it is empty.
 */
#include "OrbDevices/OrbNet/Device/Qor_OrbNetZuvDevice.h"

#include <cstring>

#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetTestInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_UsbTranfertOverOrbNet.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_String.h"
#include "Runtime/Qor_ThreadPool.h"

Qor_OrbNetZuvDevice::Qor_OrbNetZuvDevice(const Qor_HostAddress& address,
                                         const Qor_HostAddress& mask, uint16_t port,
                                         Qor_OrbNetBus* bus)
    : Qor_OrbNetZuvDevice(Qor_OrbNetDevicePlace::discovered(address, mask, port), bus) {}

Qor_OrbNetZuvDevice::Qor_OrbNetZuvDevice(
    const Qor_OrbNetBusConfiguration::ManualDeviceReference& reference, Qor_OrbNetBus* bus)
    : Qor_OrbNetZuvDevice(Qor_OrbNetDevicePlace::byHand(reference), bus) {}

Qor_OrbNetZuvDevice::Qor_OrbNetZuvDevice(const Qor_OrbNetDevicePlace& place, Qor_OrbNetBus* bus)
    : Qor_OrbEthernetInterface(this),
      Qor_OrbNetDevice(place, bus, new Qor_OrbNetTestInterface(this)),
      _usb(std::make_shared<Qor_UsbTranfertOverOrbNet>(this)) {}

std::shared_ptr<Qor_UsbTransfert> Qor_OrbNetZuvDevice::getZuvUsbTransfert() const { return _usb; }

Qor_OrbNetZuvDevice::~Qor_OrbNetZuvDevice() {
    // A reference kept elsewhere must not reach this device any more.
    _usb->detachDevice();
    _usb.reset();
    // Jobs still using this device are withdrawn here, before its members and base are destroyed.
    Qor_LibraryServices::get().withdrawJobsUsing(this);
}

bool Qor_OrbNetZuvDevice::initialize(bool full) {
    const bool result = Qor_OrbNetDevice::initialize(full);
    // With no open communication there is nothing to read through, so the base's result stands.
    if (!isCommunicationOpen()) return result;
    if (!pReadDeviceName()) return false;
    return result;
}

bool Qor_OrbNetZuvDevice::pReadDeviceName() {
    uint8_t buffer[NameLength] = {};
    size_t transferred = 0;
    if (!_usb->readVendorRequest(NameRequest, 0, 0, buffer, sizeof(buffer), &transferred, 5000)) {
        // The error is saved first and set again at the end, so the caller gets the transfer's own
        // error whatever the handling in between does to it.
        const Qor_ErrorCode error = Qor_Object::getLastError();
        catchCommnunicationError(Qor_Error_NotSet, false);
        {
            Qor_MutexLocker locker(_nameLock);
            _deviceName.clear();
        }
        Qor_Object::setErrorD(error, std::string());
        return false;
    }
    Qor_MutexLocker locker(_nameLock);
    if (transferred > sizeof(buffer)) transferred = sizeof(buffer);
    // An empty reply or a first byte outside printable ASCII means no name, not a failure:
    // initialization goes on and the getters fall back.
    if (transferred == 0 || buffer[0] < 0x20 || buffer[0] > 0x7E) {
        _deviceName.clear();
        return true;
    }
    const Qor_String text =
        Qor_AsciiStringOf(reinterpret_cast<const char*>(buffer), transferred, false, true);
    _deviceName.fromString(text);
    return true;
}

Qor_WString Qor_OrbNetZuvDevice::getDeviceName() {
    {
        Qor_MutexLocker locker(_nameLock);
        if (!_deviceName.empty()) return _deviceName;
    }
    return Qor_OrbDevice::getDeviceName();
}

std::string Qor_OrbNetZuvDevice::getName() const {
    {
        Qor_MutexLocker locker(_nameLock);
        if (!_deviceName.empty()) return _deviceName.toString();
    }
    return Qor_OrbDevice::getName();
}

void Qor_OrbNetZuvDevice::setName(const std::string& name) { Qor_OrbDevice::setName(name); }

// Without bit 31, or with all bits set, the result is -1; otherwise the low 31 bits must be below
// 57. So 0x80000005 gives 5, 0x80000039 (57) gives -2 and plain 5 gives -1.
Qor_ProductCode Qor_OrbNetZuvDevice::productCodeOf(uint32_t rawCode) {
    if ((rawCode & 0x80000000u) == 0 || rawCode == 0xFFFFFFFFu) return Qor_ProductCode(-1);
    const uint32_t value = rawCode & 0x7FFFFFFFu;
    return value < 57 ? Qor_ProductCode(value) : Qor_ProductCode(-2);
}

Qor_ProductCode Qor_OrbNetZuvDevice::getProductCode() const {
    return productCodeOf(getHwProductCode());
}
