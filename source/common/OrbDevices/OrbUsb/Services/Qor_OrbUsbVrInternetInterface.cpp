/*
 * Asks a USB device for its UPnP state with one vendor request and decodes the fixed-size reply by
 * byte offset. The query holds the device mutex from the readiness check through the transfer, and
 * decodes the bytes only when the whole record has arrived. The caller's record is cleared before
 * the transfer, so a failure after that point leaves no stale fields. The address and port getters
 * touch no hardware.
 */
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrInternetInterface.h"

#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint32_t RequestTimeoutMs = 5000;

// Low byte first, whatever the host's byte order or the alignment: bytes 0x34 0x12 give 0x1234.
uint16_t u16At(const uint8_t* bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Each byte is widened before its shift; as a plain int, a top byte of 0x80 or more would be
// shifted into the sign bit.
uint32_t u32At(const uint8_t* bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) | (static_cast<uint32_t>(bytes[at + 1]) << 8) |
           (static_cast<uint32_t>(bytes[at + 2]) << 16) |
           (static_cast<uint32_t>(bytes[at + 3]) << 24);
}
}  // namespace

Qor_OrbUsbVrInternetInterface::Qor_OrbUsbVrInternetInterface(Qor_OrbUsbDevice* device)
    : Qor_Object("Qor_OrbVrUsbInternetInterface"),
      Qor_OrbInternetInterface(device),
      _usbDevice(device) {}

Qor_OrbUsbVrInternetInterface::~Qor_OrbUsbVrInternetInterface() = default;

// The array parameter is only a pointer, so the caller must supply all the bytes: the last field
// reaches offset 19. Bytes 10, 11 and 17 are skipped.
Qor_InternetInterface::UpnpInformations Qor_OrbUsbVrInternetInterface::upnpFromReply(
    const uint8_t reply[UpnpReplySize]) {
    UpnpInformations informations;
    informations.enabled = reply[0];
    informations.clientState = reply[1];
    informations.localTcpPort = u16At(reply, 2);
    informations.publicTcpPort = u16At(reply, 4);
    informations.localUdpPort = u16At(reply, 6);
    informations.publicUdpPort = u16At(reply, 8);
    informations.externalIpv4Address = u32At(reply, 12);
    informations.lastAction = reply[16];
    informations.lastErrorCode = u16At(reply, 18);
    return informations;
}

bool Qor_OrbUsbVrInternetInterface::getUpnpInformations(UpnpInformations* informations) {
    if (!informations) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    uint8_t reply[UpnpReplySize] = {};
    *informations = UpnpInformations();
    // Taken before the check, so no other holder of this mutex can come between the check and the
    // transfer.
    Qor_MutexLocker locker(_usbDevice->getUsbDeviceMutex());
    if (!_usbDevice->checkAll(false, false)) return false;
    uint32_t count = 0;
    if (!_usbDevice->readVendorRequest(RequestUpnp, 0, 0, reply, sizeof reply, &count,
                                       RequestTimeoutMs)) {
        _usbDevice->catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // The fields the device did not send would read as ports and an address of 0.
    if (count < sizeof reply) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short UPnP record");
        return false;
    }
    *informations = upnpFromReply(reply);
    return true;
}

bool Qor_OrbUsbVrInternetInterface::getUpnpInformations(UpnpInformations& informations) {
    return getUpnpInformations(&informations);
}

Qor_HostAddress Qor_OrbUsbVrInternetInterface::getInternetAddress() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return Qor_HostAddress::NoAddress();
}

uint16_t Qor_OrbUsbVrInternetInterface::getInternetPort() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return 0;
}
