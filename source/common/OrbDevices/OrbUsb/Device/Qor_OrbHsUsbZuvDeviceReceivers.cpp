/*
 * Hands the packets gathered by a high-speed device to the DALI, drive or screen code of that same
 * device. The handlers share one path: check the length where fields are read here, ask whether
 * the interface is supported, fetch and cast it, then pass the data on. Packets that are too short
 * or meant for an unsupported interface are dropped silently, while a supported interface that
 * cannot be fetched is logged. The drive handler may also ask for more bytes and return before
 * anything is delivered.
 */
#include <cstring>

#include "Dali/Qor_DaliInterface.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "Interfaces/Qor_ScreenInterface.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbHsUsbZuvDevice.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbMultiDiskInterface.h"
#include "Runtime/Qor_Debug.h"

namespace {
// Copies with memcpy because a field may lie at an offset that is not aligned for T, where reading
// through a cast pointer would be undefined. The caller must already have proved that the packet
// holds offset + sizeof(T) bytes.
template <typename T>
T fieldAt(const std::vector<uint8_t>& packet, size_t offset) {
    T value{};
    std::memcpy(&value, packet.data() + offset, sizeof value);
    return value;
}
}  // namespace

void Qor_OrbHsUsbZuvDevice::processDaliHighSpeed(const std::vector<uint8_t>& packet) {
    // The reserved tail is not required: a packet that ends where it begins is still accepted.
    if (packet.size() < offsetof(HsUsbDaliPacket, reserved)) return;
    if (!isInterfaceSupported(Qor_InterfaceType_Dali)) return;
    auto* dali = dynamic_cast<Qor_DaliInterface*>(getInterface(Qor_InterfaceType_Dali));
    if (!dali) {
        QOR_ERROR_LINE(this, "[processDaliHighSpeed] Failed to get DALI interface ...");
        return;
    }
    dali->daliReceiver(
        fieldAt<uint16_t>(packet, offsetof(HsUsbDaliPacket, frame)),
        static_cast<uint8_t>(fieldAt<uint16_t>(packet, offsetof(HsUsbDaliPacket, line))),
        fieldAt<uint32_t>(packet, offsetof(HsUsbDaliPacket, status)));
}

void Qor_OrbHsUsbZuvDevice::processMultiDiskHighSpeed(const std::vector<uint8_t>& packet) {
    // Every drive packet holds its drive index; a read reply also its data length.
    if (packet.size() < sizeof(HsUsbMultiDiskStatusPacket)) return;
    const uint16_t type = fieldAt<uint16_t>(packet, offsetof(HsUsbHeader, protocolType));
    if (type == ProtocolType_DiskRead) {
        if (packet.size() < sizeof(HsUsbMultiDiskReadPacket)) return;
        const uint32_t length =
            fieldAt<uint32_t>(packet, offsetof(HsUsbMultiDiskReadPacket, dataLength));
        // A length no sector has would have the packet gathered without end.
        if (length > Qor_OrbUsbMultiDiskInterface::MaxSectorSize) return;
        // A read reply goes on only when it is whole. A 512-byte sector plus its header exceeds
        // one 512-byte transfer, so the first pass asks for more and the drive sees nothing yet.
        if (packet.size() < sizeof(HsUsbMultiDiskReadPacket) + length) {
            setAppendNext();
            return;
        }
    }
    if (!isInterfaceSupported(Qor_InterfaceType_MultiDrive)) return;
    auto* drives =
        dynamic_cast<Qor_MultiDriveInterface*>(getInterface(Qor_InterfaceType_MultiDrive));
    if (!drives) {
        QOR_ERROR_LINE(this, "[processMultiDiskHighSpeed] Failed to get multiDisk interface ...");
        return;
    }
    const uint16_t drive = fieldAt<uint16_t>(packet, offsetof(HsUsbMultiDiskStatusPacket, drive));
    // A nonzero notice byte is announced as a drive change and the packet goes no further. This
    // precedes the index check, so a change is announced even for an index at or above the current
    // drive count.
    if (type == ProtocolType_DiskIoCtl && packet.size() >= sizeof(HsUsbMultiDiskIoCtlPacket) &&
        packet[offsetof(HsUsbMultiDiskIoCtlPacket, notice)] != 0) {
        drives->emitChangeDriveReceived(static_cast<uint8_t>(fieldAt<uint32_t>(
                                            packet, offsetof(HsUsbMultiDiskIoCtlPacket, value))),
                                        static_cast<uint8_t>(drive));
        return;
    }
    // With two drives, indexes 0 and 1 pass and 2 is dropped without an error.
    if (drive >= drives->getDriveCount()) return;
    if (Qor_FileManagerInterface* store = drives->getDriveInterface(drive))
        store->diskReceiver(packet.data(), packet.size());
}

void Qor_OrbHsUsbZuvDevice::processScreenBacklight(const std::vector<uint8_t>& packet) {
    if (!isInterfaceSupported(Qor_InterfaceType_Screen)) return;
    auto* screen = dynamic_cast<Qor_ScreenInterface*>(getInterface(Qor_InterfaceType_Screen));
    if (!screen) {
        QOR_ERROR_LINE(this, "[processScreenBacklight] Failed to get Screen interface ...");
        return;
    }
    screen->backlightReceiver(packet.data(), packet.size());
}

void Qor_OrbHsUsbZuvDevice::processTouchPanelData(const std::vector<uint8_t>& packet) {
    if (!isInterfaceSupported(Qor_InterfaceType_Screen)) return;
    auto* screen = dynamic_cast<Qor_ScreenInterface*>(getInterface(Qor_InterfaceType_Screen));
    if (!screen) {
        QOR_ERROR_LINE(this, "[processTouchPanelData] Failed to get Screen interface ...");
        return;
    }
    screen->touchDataReceiver(packet.data(), packet.size());
}
