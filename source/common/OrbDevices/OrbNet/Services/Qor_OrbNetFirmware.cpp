#include "OrbDevices/OrbNet/Services/Qor_OrbNetFirmware.h"

#include <cstdio>
#include <cstring>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetServicePackets.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedExchange.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiterRemover.h"
#include "Runtime/Qor_MutexLocker.h"

Qor_OrbNetFirmware::Qor_OrbNetFirmware(Qor_OrbNetDevice* device)
    : Qor_Object("Qor_OrbNetFirmware"), _netDevice(device) {}

Qor_OrbNetFirmware::~Qor_OrbNetFirmware() = default;

uint64_t Qor_OrbNetFirmware::getDeviceFirmwareDate() const {
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(false, false)) return 0;
    const Qor_OrbNetConstant::TcpCommand42 request(_netDevice->getOrbNetDeviceType(),
                                                   Qor_OrbNetConstant::OpFirmwareDate);
    Qor_TcpSocket* socket = _netDevice->takeTcpChannel();
    if (!socket) return 0;
    Qor_OrbNetHeaderWaiter waiter(Qor_OrbNetConstant::OpFirmwareDate, _netDevice);
    Qor_PacketWaiterRemover remover(&waiter, _netDevice);
    if (!_netDevice->addPacketWaiter(&waiter)) return 0;
    if (!socket->sendAll(&request, sizeof(request))) {
        _netDevice->removePacketWaiter(&waiter);
        _netDevice->catchNetworkError(Qor_Error_NotSet);
        return 0;
    }
    if (!waiter.wait(Qor_OrbNetDevice::ReplyTimeOutMs)) return 0;
    Qor_OrbNetConstant::TcpFirmwareDateReply reply;
    if (!Qor_OrbNetConstant::readPacket(waiter.getRawData(), waiter.getRawDataSize(), reply))
        return 0;
    return reply.firmwareDate;
}

bool Qor_OrbNetFirmware::updateFirmware(Qor_FirmwareChannel) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_OrbNetFirmware::pBootloaderExchange(uint16_t opCode, std::vector<uint8_t>& reply) {
    Qor_MutexLocker locker(_netDevice);
    if (!_netDevice->checkAll(opCode == Qor_OrbNetConstant::OpBootloaderVersion, false))
        return false;
    const uint64_t stamp = _netDevice->getStamp();
    // Both requests are the bare versioned header, layout version 0.
    const Qor_OrbNetConstant::VersionedStampedHeader header(
        _netDevice->getOrbNetDeviceType(), opCode, stamp, 0,
        sizeof(Qor_OrbNetConstant::VersionedStampedHeader));
    return Qor_OrbNetVersionedExchange::run(_netDevice, header, sizeof(header), reply, "");
}

bool Qor_OrbNetFirmware::getDeviceBootloaderVersion(uint16_t& version) {
    if (!canUpdateBootloader()) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    std::vector<uint8_t> bytes;
    if (!pBootloaderExchange(Qor_OrbNetConstant::OpBootloaderVersion, bytes)) return false;
    Qor_OrbNetConstant::BootloaderVersionReply reply;
    if (!Qor_OrbNetConstant::readPacket(bytes.data(), bytes.size(), reply)) return false;
    version = reply.bootloaderVersion;
    return true;
}

bool Qor_OrbNetFirmware::launchBootloaderUpdate() {
    std::vector<uint8_t> bytes;
    return pBootloaderExchange(Qor_OrbNetConstant::OpBootloaderLaunchUpdate, bytes);
}

bool Qor_OrbNetFirmware::pRunsImageOf(Qor_FirmwareChannel channel) {
    const uint32_t image = getLibraryFirmwareVersion(channel);
    const uint32_t running = getDeviceFirmwareVersion();
    if (image == 0 || running == image) return true;
    // Versions are BCD: their hex digits read as the decimal the device shows.
    char text[80];
    std::snprintf(text, sizeof(text), "the device came back with firmware %X, not the image's %X",
                  running, image);
    QOR_SET_ERROR(running < image ? Qor_Error_Qor_FirmwareTooOld : Qor_Error_Qor_FirmwareTooRecent,
                  text);
    return false;
}
