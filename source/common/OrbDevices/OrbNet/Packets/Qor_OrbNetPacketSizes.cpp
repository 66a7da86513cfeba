#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"

#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"

namespace {

struct SizeEntry {
    uint16_t opCode;
    uint16_t request;
    uint16_t reply;
};

using C = Qor_OrbNetConstant;

constexpr SizeEntry kSizes[] = {
    {C::OpPoll, 42, 42},
    {C::OpDeviceInfoV1, 42, 42},
    {C::OpSetMode, 12, 12},
    {C::OpTcpConnect, 16, 16},
    {C::OpMasterVersion, 14, 14},
    {C::OpWriteConfiguration, 534, 22},
    {C::OpReadConfiguration, 20, 538},
    {C::OpEccKeyExchange, 82, 86},
    {C::OpGetCryptoState, 18, 22},
    {C::OpActivateCrypto, 18, 22},
    {C::OpAlive, 18, 18},
    {C::OpDmxInput, 528, 528},
    {C::OpDmxOutput, 528, 528},
    {C::OpSetDmxIoMode, 14, 14},
    {C::OpCryptDmxOutput, 576, 576},
    {C::OpGetDmxInfo, 20, 44},
    {C::OpRdm, 278, 280},
    {C::OpFormatSdCard, 18, 22},
    {C::OpEraseFile, 82, 22},
    {C::OpWriteFileChunk, 560, 560},
    {C::OpReadFileChunk, 560, 560},
    {C::OpFileAck, 560, 560},
    {C::OpEraseShow, 10, 10},
    {C::OpZoneStatus, 20, 40},
    {C::OpRestart, 42, 42},
    {C::OpFirmwareDate, 42, 18},
    {C::OpEnterBootloader, 42, 42},
    {C::OpUdpPortSubscription, 20, 22},
    {C::OpQuit, 14, 14},
    {C::OpOpConnect, 14, 14},
    {C::OpGetSalt, 18, 54},
    {C::OpAuthenticate, 114, 22},
    {C::OpSendEvent, 14, 14},
    {C::OpSceneState, 24, 24},
    {C::OpDiskWrite, 535, 22},
    {C::OpDiskRead, 23, 534},
    {C::OpDiskIoCtl, 23, 26},
    {C::OpWriteShow, 540, 22},
    {C::OpReadShow, 28, 536},
    {C::OpDiskInit, 18, 22},
    {C::OpDiskStatus, 18, 22},
    {C::OpDnsDummyResolveQuery, 18, 22},
    {C::OpGetCurrentIpConfiguration, 18, 38},
    {C::OpGetUpnpInfo, 18, 42},
    {C::OpGetHwUidInfo, 18, 38},
    {C::OpUsbOverOrbNet, 279, 279},
    {C::OpAtForwarding, 19, 19},
    {C::OpAtForwardingReply, 22, 22},
    {C::OpAtCommand, 278, 278},
    {C::OpAtData, 22, 22},
    {C::OpPollReply, 58, 58},
    {C::OpDaliCommand, 40, 40},
    {C::OpDaliAnswer, 30, 30},
    {C::OpGetPeripheralUidInfo, 23, 284},
    {C::OpDmxSelfTest, 29, 29},
    {C::OpMultiDiskStatus, 27, 27},
    {C::OpMultiDiskInit, 27, 27},
    {C::OpMultiDiskRead, 36, 36},
    {C::OpMultiDiskWrite, 36, 36},
    {C::OpMultiDiskIoCtl, 32, 32},
    {C::OpIoInputEvent, 22, 22},
    {C::OpFindMeUpdate, 22, 26},
    {C::OpLastFindMeUpdateStamp, 22, 34},
    {C::OpGetModuleVersion, 19, 27},
    {C::OpBootloaderVersion, 22, 28},
    {C::OpBootloaderLaunchUpdate, 22, 26},
};

}  // namespace

uint32_t Qor_OrbNetPacketSizes::getPacketSizeStatic(uint16_t opCode, bool reply) {
    for (const SizeEntry& entry : kSizes)
        if (entry.opCode == opCode) return reply ? entry.reply : entry.request;
    return 0;
}
