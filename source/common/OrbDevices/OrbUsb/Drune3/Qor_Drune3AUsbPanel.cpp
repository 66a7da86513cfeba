#include <array>

#include "OrbDevices/OrbUsb/Drune3/Qor_Drune3AUsb.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

bool failWith(Qor_ErrorCode code) {
    QOR_SET_ERROR(code, std::string());
    return false;
}

const std::array<const char*, Qor_Drune3AUsb::ButtonCount> ButtonNames = {
    "OK", "On/Off", "Right", "Scene", "Speed", "Undo", "cancel", "left", "Dimmer", "Color"};

Qor_HostAddress addressAt(const uint8_t* bytes) {
    return Qor_HostAddress(bytes[0], bytes[1], bytes[2], bytes[3]);
}

}  // namespace

unsigned int Qor_Drune3AUsb::getButtonCount() const {
    return pFirmware() >= FirmwarePanel ? ButtonCount : 8;
}

std::string Qor_Drune3AUsb::getButtonName(unsigned int index) const {
    return index < ButtonNames.size() ? ButtonNames[index] : std::string();
}

bool Qor_Drune3AUsb::readButtonState(unsigned int index, bool& pressed) {
    if (!updateAllIoPort()) return false;
    const State report = getState();
    if (index < 8)
        pressed = ((report[1] >> index) & 1) == 0;
    else if (index < 16)
        pressed = ((report[2] >> (index - 8)) & 1) == 0;
    return true;
}

unsigned int Qor_Drune3AUsb::getSliderCount() const { return pFirmware() >= FirmwarePanel; }

std::string Qor_Drune3AUsb::getSliderName(unsigned int index) const {
    if (index == 0) return "Color-Wheel";
    failWith(Qor_Error_OutOfBoundsParameter);
    return std::string();
}

unsigned int Qor_Drune3AUsb::getSliderMax(unsigned int index) const {
    if (index == 0) return 255;
    return failWith(Qor_Error_OutOfBoundsParameter);
}

bool Qor_Drune3AUsb::readSliderState(unsigned int index, bool& touched, unsigned int& value) {
    if (index != 0) return failWith(Qor_Error_OutOfBoundsParameter);
    if (!updateAllIoPort()) return false;
    const State report = getState();
    touched = ((report[2] >> 2) & 1) == 0;
    value = report[3];
    return true;
}

bool Qor_Drune3AUsb::canUpdateCapsens() {
    return pFirmware() >= FirmwareDhcpRelease && getSerialNumber() > CapsensSerialAbove;
}

std::string Qor_Drune3AUsb::getPeripheralName(uint32_t index) {
    if (index == 0) return "Capsens";
    failWith(Qor_Error_OutOfBoundsParameter);
    return std::string();
}

bool Qor_Drune3AUsb::canUpdatePeripheral(uint32_t index) {
    if (index != 0) return failWith(Qor_Error_OutOfBoundsParameter);
    return canUpdateCapsens();
}

// The device is not asked: whoever may update is offered the update.
bool Qor_Drune3AUsb::needUpdatePeripheral(uint32_t index) { return canUpdatePeripheral(index); }

bool Qor_Drune3AUsb::updatePeripheral(uint32_t index, bool) {
    if (index != 0) return failWith(Qor_Error_OutOfBoundsParameter);
    // Without an image the controller would be sent empty blocks and left without firmware.
    if (!hasCapsensImage()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "no touch-key image is provisioned");
        return false;
    }
    return updateCapsensFirmware();
}

bool Qor_Drune3AUsb::getCurrentIpConf(uint32_t adapter, bool& ethernetEnabled, bool& dhcpEnabled,
                                      Qor_HostAddress& address, Qor_HostAddress& mask,
                                      Qor_HostAddress& gateway, std::vector<uint8_t>& mac,
                                      std::list<Qor_HostAddress>& dnsServers) {
    if (pFirmware() < FirmwareFat) return failWith(Qor_Error_Qor_FirmwareTooOld);
    if (adapter >= getNetworkAdaptersCount()) return failWith(Qor_Error_OutOfBoundsParameter);
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    uint8_t reply[CurrentIpSize] = {};
    if (!readWholeVendorRequest(RequestCurrentIp, 0, 0, reply, sizeof reply, RequestTimeoutMs,
                                "short IP configuration")) {
        // A cut reply is no configuration: nothing of it is taken.
        return false;
    }
    ethernetEnabled = _configuration.ethernetEnabled != 0;
    dhcpEnabled = _configuration.dhcp != 0;
    address = addressAt(reply);
    mask = addressAt(reply + 4);
    gateway = addressAt(reply + 8);
    // A caller's list from an earlier read is replaced, not grown.
    dnsServers.clear();
    dnsServers.push_back(addressAt(reply + 18));
    if (!Qor_UsbEthernetInterface::getMac(mac)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    return true;
}

bool Qor_Drune3AUsb::getNetworkStatus(NetworkStatus& status) {
    status = NetworkStatus_FeedbackNotSupported;
    return true;
}

void Qor_Drune3AUsb::pRefreshCurrentIp() {
    (void)getCurrentIpConf(0, _current.enabled, _current.dhcp, _current.address, _current.mask,
                           _current.gateway, _current.mac, _current.dns);
}

Qor_HostAddress Qor_Drune3AUsb::getLocalNetworkAddress() {
    if (pFirmware() < FirmwareFat) {
        failWith(Qor_Error_Qor_NotSupported);
        return Qor_HostAddress::NoAddress();
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pRefreshCurrentIp();
    return _current.address;
}

Qor_HostAddress Qor_Drune3AUsb::getNetworkMask() {
    if (pFirmware() < FirmwareFat) {
        failWith(Qor_Error_Qor_NotSupported);
        return Qor_HostAddress::NoAddress();
    }
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    pRefreshCurrentIp();
    return _current.mask;
}
