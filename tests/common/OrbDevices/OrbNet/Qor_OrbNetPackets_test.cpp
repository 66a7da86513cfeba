// Builders against wire bytes written by hand from the packet layouts.
#include <gtest/gtest.h>

#include <functional>

#include "Network/Qor_HostAddress.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "common/OrbDevices/OrbNet/OrbNetBytes.h"

namespace {

using C = Qor_OrbNetConstant;
using OrbNetBytes::Bytes;
using OrbNetBytes::of;
using OrbNetBytes::pattern;

constexpr uint64_t kStamp = 0x0102030405060708ull;
const std::string S = " 08 07 06 05 04 03 02 01 ";
const std::string P11 = "'Parvo11A' ";
const C::NetDeviceType T = C::NetDevice_Parvo11A;

struct Golden {
    const char* name;
    std::function<Bytes()> build;
    std::string expected;
};

const uint8_t kKey[64] = {
    0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
    0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
    0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5,
    0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5, 0xa5};

const std::vector<Golden>& headerAndLinkCases() {
    static const std::vector<Golden> cases = {
        {"Header", [] { return of(C::Header(T, C::OpGetDmxInfo)); }, P11 + "1a 00"},
        {"Header of no family", [] { return of(C::Header(C::NetDevice_None, 5)); }, "00*8 05 00"},
        {"StampedHeader default", [] { return of(C::StampedHeader()); }, "00*10 ff*8"},
        {"VersionedStampedHeader",
         [] { return of(C::VersionedStampedHeader(T, C::OpGetRtc, kStamp, 1, 22)); },
         P11 + "0c 01" + S + "01 00 16 00"},
        {"PollRecord", [] { return of(C::PollRecord(C::NetDevice_Drune5A)); },
         "'Drune_5A' 00 00 12 00 00 00"},
        {"OrbPoolBuffer row",
         [] {
             auto& row = C::OrbPoolBuffer[C::NetDevice_All];
             return Bytes(row.begin(), row.end());
         },
         "'VORN_ALL' 00 00 12 00 00 00"},
        {"TcpConnect", [] { return of(C::TcpConnect(T, 0xC0A8010Au, 2430)); },
         P11 + "07 00 a8 c0 0a 01 7e 09"},
        {"TcpConnect from a host address",
         [] { return of(C::TcpConnect(T, Qor_HostAddress(192, 168, 1, 10), 24301)); },
         P11 + "07 00 a8 c0 0a 01 ed 5e"},
        {"TcpOpConnect", [] { return of(C::TcpOpConnect(T)); }, P11 + "46 00 00 00 00 00"},
        {"TcpMasterVersion", [] { return of(C::TcpMasterVersion(T, 18)); },
         P11 + "09 00 12 00 00 00"},
        {"TcpSetMode", [] { return of(C::TcpSetMode(T, 2)); }, P11 + "05 00 02 00"},
        {"TcpAlive", [] { return of(C::TcpAlive(T, kStamp)); }, P11 + "12 00" + S},
        {"TcpAlive default", [] { return of(C::TcpAlive()); }, "00*10 ff*8"},
        {"firmware date request", [] { return of(C::TcpCommand42(T, C::OpFirmwareDate)); },
         P11 + "2e 00 00*32"},
        {"TcpGetSalt", [] { return of(C::TcpGetSalt(kStamp)); }, "'VORN_ALL' 47 00" + S},
        {"TcpAuthenticate default", [] { return of(C::TcpAuthenticate()); }, "00*114"},
        {"TcpWriteConfiguration",
         [] {
             const uint8_t chunk[] = {0xde, 0xad, 0xbe, 0xef};
             return of(C::TcpWriteConfiguration(T, kStamp, 3, 4, chunk));
         },
         P11 + "0a 00" + S + "03 00 04 00 de ad be ef 00*508"},
        {"TcpWriteConfiguration of 600 bytes",
         [] {
             std::vector<uint8_t> chunk(600, 0x42);
             return of(C::TcpWriteConfiguration(T, kStamp, 0, 600, chunk.data()));
         },
         P11 + "0a 00" + S + "00 00 00 02 42*512"},
        {"TcpReadConfiguration", [] { return of(C::TcpReadConfiguration(T, kStamp, 1)); },
         P11 + "0b 00" + S + "01 00"},
        {"TcpEccKeyExchange", [] { return of(C::TcpEccKeyExchange(T, kStamp, kKey)); },
         P11 + "0f 00" + S + "a5*64"},
        {"TcpGetCryptoState", [] { return of(C::TcpGetCryptoState(T, kStamp)); },
         P11 + "10 00" + S},
        {"TcpActivateCrypto", [] { return of(C::TcpActivateCrypto(T, kStamp)); },
         P11 + "11 00" + S},
    };
    return cases;
}

const std::vector<Golden>& dmxCases() {
    static const std::vector<Golden> cases = {
        {"KemDmx2 of 600 channels",
         [] {
             std::vector<uint8_t> values(600, 0x11);
             return of(C::KemDmx2(C::NetDevice_Parvo7B, C::OpDmxOutput, 1, values.data(), 600));
         },
         "'Parvo_7B' 17 00 00 00 01 00 00 02 11*512"},
        {"KemSequencedDmx",
         [] {
             const uint8_t values[] = {1, 2, 3, 4};
             return of(C::KemSequencedDmx(C::NetDevice_Ek1, 5, 3, values, 4));
         },
         "'Ostrel__' 14 00 05 00 03 00 01 02 03 00*509"},
        {"DatagramSendCryptDmx of 600 channels",
         [] {
             std::vector<uint8_t> values(600, 0x22);
             uint8_t counter = 254;
             return of(C::DatagramSendCryptDmx(T, kStamp, 2, 100, counter, 0x7e, values.data(), 600,
                                               0x1112131415161718ull));
         },
         P11 + "19 00" + S + "02 00 00 02 64 fe 18 17 16 15 14 13 12 11" + S +
             "18 17 16 15 14 13 12 11 00*15 7e 22*512"},
        {"DatagramSendCryptDmx default", [] { return of(C::DatagramSendCryptDmx()); },
         "00*8 19 00 00*566"},
        {"TcpSetDmxIoMode", [] { return of(C::TcpSetDmxIoMode(T, 1, 3)); },
         P11 + "18 00 01 00 03 00"},
        {"TcpGetDmxInfo", [] { return of(C::TcpGetDmxInfo(T, kStamp, 2)); },
         P11 + "1a 00" + S + "02 00"},
        {"TcpRdmSendOverOrbNet of 256 bytes",
         [] { return of(C::TcpRdmSendOverOrbNet(T, kStamp, 1, std::vector<uint8_t>(256, 0xcc))); },
         P11 + "1b 00" + S + "01 00 cc*256 00 01"},
        {"TcpRdmSendOverOrbNet of 300 bytes carries none of them",
         [] { return of(C::TcpRdmSendOverOrbNet(T, kStamp, 1, std::vector<uint8_t>(300, 0xcc))); },
         P11 + "1b 00" + S + "01 00 00*256 00 00"},
        {"TcpDaliCommmand",
         [] {
             uint16_t value = 0x0304;
             return of(C::TcpDaliCommmand(T, 1, kStamp, 0x1a5, 0x90, value));
         },
         P11 + "00 01" + S + "01 00 28 00 00 00 a5 00 04 03 90 00*11"},
        {"TcpDmxSelftest", [] { return of(C::TcpDmxSelftest(T, kStamp, 3)); },
         P11 + "03 01" + S + "01 00 1d 00 03 00 00*5"},
        {"TcpSetIoOutput with its bytes",
         [] {
             const uint8_t outputs[] = {9, 8, 7, 6};
             return C::appendData(C::TcpSetIoOutput(T, kStamp, 4), outputs, 4);
         },
         P11 + "11 01" + S + "01 00 1c 00 04 00 09 08 07 06"},
        {"TcpIoPort default", [] { return of(C::TcpIoPort()); }, "00*10 ff*8 00 00 00 00"},
        {"KemRemoteControlUnsized",
         [] { return of(C::KemRemoteControlUnsized(T, 1, C::NoStamp, 5, 5)); },
         P11 + "0a 01 ff*8 01 00 1d 00 05 05"},
        {"remote control: start scene",
         [] {
             return C::KemRemoteControlUnsized::frame(
                 T, 1, C::NoStamp, 1, C::KemRemoteControlUnsized::commandData(1, 0x0102, 9));
         },
         P11 + "0a 01 ff*8 01 00 1b 00 01 03 02 01 09"},
        {"remote control: set colour",
         [] {
             return C::KemRemoteControlUnsized::frame(
                 T, 1, C::NoStamp, 7,
                 C::KemRemoteControlUnsized::commandData(7, 3, 2, 0x1111, 0x2222, 0x3333));
         },
         P11 + "0a 01 ff*8 01 00 21 00 07 09 03 00 02 11 11 22 22 33 33"},
        {"remote control: set hue keeps three bytes",
         [] { return C::KemRemoteControlUnsized::commandData(11, 3, 2, 0xaabbccdd); },
         "03 00 02 dd cc bb"},
        {"remote control: set extra colour",
         [] { return C::KemRemoteControlUnsized::commandData(12, 3, 2, 0x0506, 0x0708); },
         "03 00 02 06 05 08 07"},
        {"remote control: set dimmer",
         [] { return C::KemRemoteControlUnsized::commandData(5, 4, 1, 0x0fff); }, "04 00 01 ff 0f"},
        {"remote control: reset scene",
         [] { return C::KemRemoteControlUnsized::commandData(4, 4, 1, 0x0fff); }, "04 00 01"},
        {"remote control: blackout on has no data",
         [] { return C::KemRemoteControlUnsized::commandData(9, 4, 1); }, ""},
        {"SceneStatusRequestUnsized",
         [] { return of(C::SceneStatusRequestUnsized(T, 1, kStamp, 7)); },
         P11 + "0b 01" + S + "01 00 18 00 07 00"},
        {"KemTriggerScene",
         [] { return of(C::KemTriggerScene(T, 0x00010002u, 3, 0x1234, 0x0506, 0xaabbccddu)); },
         P11 + "6d 00 02 00 00 03 34 12 06 05 00 00 dd cc bb aa"},
        {"KemSendEvent", [] { return of(C::KemSendEvent(T, 4, 2, 0x0102)); },
         P11 + "65 00 04 02 02 01"},
        {"DatagramGetZoneStatus", [] { return of(C::DatagramGetZoneStatus(T, kStamp, 9)); },
         P11 + "25 00" + S + "09 00"},
        {"UdpSubscribeUdpPort", [] { return of(C::UdpSubscribeUdpPort(T, kStamp, 2430)); },
         P11 + "30 00" + S + "7e 09"},
    };
    return cases;
}

const std::vector<Golden>& storageCases() {
    static const std::vector<Golden> cases = {
        {"TcpDiskInit", [] { return of(C::TcpDiskInit(T, kStamp)); }, P11 + "74 00" + S},
        {"TcpDiskStatus", [] { return of(C::TcpDiskStatus(T, kStamp)); }, P11 + "75 00" + S},
        {"TcpDiskRead",
         [] {
             C::TcpDiskRead read(T, kStamp);
             read.sector = 0x01020304;
             return of(read);
         },
         P11 + "70 00" + S + "04 03 02 01 01"},
        {"TcpDiskWrite",
         [] {
             C::TcpDiskWrite write(T, kStamp);
             std::fill(std::begin(write.data), std::end(write.data), 0x5a);
             write.sector = 7;
             return of(write);
         },
         P11 + "6f 00" + S + "5a*512 07 00 00 00 01"},
        {"TcpDiskIoCtl",
         [] {
             C::TcpDiskIoCtl control(T, kStamp);
             control.command = 2;
             control.argument = 0x10;
             return of(control);
         },
         P11 + "71 00" + S + "02 10 00 00 00"},
        {"TcpMultiDiskStatus", [] { return of(C::TcpMultiDiskStatus(T, kStamp, 1, 2)); },
         P11 + "04 01" + S + "01 00 1b 00 02 00 00 00 00"},
        {"TcpMultiDiskInit", [] { return of(C::TcpMultiDiskInit(T, kStamp, 1, 2)); },
         P11 + "05 01" + S + "01 00 1b 00 02 00 00 00 00"},
        {"TcpMultiDiskRead of a 512-byte sector",
         [] {
             C::TcpMultiDiskRead read(T, kStamp, 1, 2);
             read.setSector(5, 512);
             return of(read);
         },
         P11 + "06 01" + S + "01 00 24 02 02 05 00 00 00 01 00 02 00 00 00 00 00 00"},
        {"TcpMultiDiskWrite with its data",
         [] {
             C::TcpMultiDiskWrite write(T, kStamp, 1, 2);
             write.setSector(5, 3);
             const uint8_t sector[] = {0xaa, 0xbb, 0xcc};
             return C::appendData(write, sector, 3);
         },
         P11 + "07 01" + S + "01 00 27 00 02 05 00 00 00 01 03 00 00 00 00 00 00 00 aa bb cc"},
        {"TcpMultiDiskIoCtl",
         [] {
             C::TcpMultiDiskIoCtl control(T, kStamp, 1, 1);
             control.command = 4;
             control.argument = 9;
             return of(control);
         },
         P11 + "08 01" + S + "01 00 20 00 01 04 09 00 00 00 00 00 00 00"},
        {"TcpMultiDiskIoCtl default", [] { return of(C::TcpMultiDiskIoCtl()); },
         "00*10 ff*8 00*14"},
        {"TcpWriteShow of 700 bytes",
         [] {
             std::vector<uint8_t> chunk(700, 0x33);
             return of(C::TcpWriteShow(T, kStamp, 0x100, chunk.data(), chunk.size()));
         },
         P11 + "72 00" + S + "00 01 00*6 00 02 33*512"},
        {"TcpReadShow", [] { return of(C::TcpReadShow(T, kStamp, 0x200, 300)); },
         P11 + "73 00" + S + "00 02 00*6 2c 01"},
        {"TcpEraseFile of an 80-character name",
         [] { return of(C::TcpEraseFile(T, kStamp, std::string(80, 'a'))); },
         P11 + "1d 00" + S + "61*63 00"},
        {"TcpFormatSdCard", [] { return of(C::TcpFormatSdCard(T, kStamp)); }, P11 + "1c 00" + S},
        {"KemShowFile", [] { return of(C::KemShowFile(T, C::OpEraseShow)); }, P11 + "21 00"},
        {"KemFileChunk",
         [] {
             C::KemFileChunk chunk;
             const uint8_t data[] = {1, 2, 3, 4};
             EXPECT_TRUE(
                 chunk.fill(C::NetDevice_Parvo7B, C::OpWriteFileChunk, "show.bin", 3, data, 4));
             return of(chunk);
         },
         "'Parvo_7B' 1e 00 'show.bin' 00*24 03 00 04 00 00 00 01 02 03 04 00*508"},
        {"KemFileChunkBugOpCode",
         [] {
             C::KemFileChunkBugOpCode chunk;
             const uint8_t data[] = {1, 2, 3, 4};
             EXPECT_TRUE(chunk.fill(C::NetDevice_Parvo7B, 30, "show.bin", 3, data, 4));
             return of(chunk);
         },
         "'Parvo_7B' 1e 'show.bin' 00*24 03 04 00 01 02 03 04 00*508"},
        {"Ek1ShowFrame, second chunk of 1000 bytes",
         [] {
             std::vector<uint8_t> show(1000, 0x44);
             return of(C::Ek1ShowFrame(C::NetDevice_Ek1, 30, 1, show.data(), show.size()));
         },
         "'Ostrel__' 1e 01 02 00 44*208 00*584 00*218"},
        {"Ek1ShowFrame read request",
         [] { return of(C::Ek1ShowFrame(C::NetDevice_Ek1, 31, 2, nullptr, 0)); },
         "'Ostrel__' 1f 02 00 00 00*1010"},
    };
    return cases;
}

const std::vector<Golden>& serviceCases() {
    static const std::vector<Golden> cases = {
        {"GetRtcRequest", [] { return of(C::GetRtcRequest(T, 1, kStamp)); },
         P11 + "0c 01" + S + "01 00 16 00"},
        {"SetRtcRequest keeps the low bytes",
         [] {
             C::RtcRecord record{0x1ff, 30, 12, 21, 12, 0x107ea, 3, 355};
             return of(C::SetRtcRequest(T, 1, kStamp, record));
         },
         P11 + "0d 01" + S +
             "01 00 36 00 ff 00 00 00 1e 00 00 00 0c 00 00 00 15 00 00 00 0c 00 00 00 "
             "ea 07 00 00 00*8"},
        {"TcpDnsDummyResolveQuery", [] { return of(C::TcpDnsDummyResolveQuery(T, kStamp)); },
         P11 + "76 00" + S},
        {"TcpGetCurrentIpConfiguration",
         [] { return of(C::TcpGetCurrentIpConfiguration(T, kStamp)); }, P11 + "79 00" + S},
        {"TcpGetCurrentIpConfiguration, old opcode",
         [] { return of(C::TcpGetCurrentIpConfiguration(T, kStamp, true)); }, P11 + "78 00" + S},
        {"TcpGetUpnpInfo", [] { return of(C::TcpGetUpnpInfo(T, kStamp)); }, P11 + "7a 00" + S},
        {"TcpGetHWUIDInfo", [] { return of(C::TcpGetHWUIDInfo(T, kStamp)); }, P11 + "7b 00" + S},
        {"TcpGetModuleVersion", [] { return of(C::TcpGetModuleVersion(T, kStamp, 2)); },
         P11 + "14 01" + S + "02"},
        {"TcpGetPeripheralUIDInfo", [] { return of(C::TcpGetPeripheralUIDInfo(T, kStamp, 1, 3)); },
         P11 + "02 01" + S + "01 00 28 00 03"},
        {"FindMeUpdateRequest", [] { return of(C::FindMeUpdateRequest(T, kStamp)); },
         P11 + "0e 01" + S + "00 00 16 00"},
        {"LastFindMeUpdateStampRequest",
         [] { return of(C::LastFindMeUpdateStampRequest(T, kStamp)); },
         P11 + "0f 01" + S + "00 00 16 00"},
        {"CloudAssociationRequest with a 40-character account",
         [] {
             uint8_t block[32];
             std::fill(std::begin(block), std::end(block), 0xb1);
             return of(C::CloudAssociationRequest(T, 0, kStamp, block, 0x01020304,
                                                  std::string(40, 'x'), 0x0506, 1));
         },
         P11 + "10 01" + S + "00 00 64 00 b1*32 04 03 02 01 78*32 20 06 05 01 00*6"},
        {"BootloaderVersionRequest", [] { return of(C::BootloaderVersionRequest(T, 0, kStamp)); },
         P11 + "18 01" + S + "00 00 16 00"},
        {"BootloaderLaunchUpdateRequest",
         [] { return of(C::BootloaderLaunchUpdateRequest(T, 0, kStamp)); },
         P11 + "19 01" + S + "00 00 16 00"},
        {"TcpAtForwarding", [] { return of(C::TcpAtForwarding(T, kStamp, true)); },
         P11 + "7d 00" + S + "01"},
        {"TcpAtCommand", [] { return of(C::TcpAtCommand(T, kStamp, "AT+GMR", 1000)); },
         P11 + "7f 00" + S + "e8 03 00 00 'AT+GMR' 00*250"},
        {"TcpAtCommand of bytes with control characters",
         [] {
             return of(C::TcpAtCommand(T, kStamp, std::vector<uint8_t>{'A', 'T', '\r', '\n'}, 5));
         },
         P11 + "7f 00" + S + "05 00 00 00 'AT' 0d 0a 00*252"},
        {"TcpAtCommand default", [] { return of(C::TcpAtCommand()); }, "00*8 7f 00 00*268"},
        {"TcpUsbOverOrbNet with 256 bytes out",
         [] {
             std::vector<uint8_t> out(256, 0x77);
             return of(C::TcpUsbOverOrbNet(T, kStamp, 0, 0, 0, 0x40, 0x21, 0x0102, 0x0001,
                                           out.data(), 256));
         },
         P11 + "7c 00" + S + "00 00 00 00 00 00 40 21 02 01 01 00 77*256 00 01"},
        {"TcpUsbOverOrbNet with 300 bytes out carries nothing",
         [] {
             std::vector<uint8_t> out(300, 0x77);
             return of(C::TcpUsbOverOrbNet(T, kStamp, 0, 0, 0, 0x40, 0x21, 0x0102, 0x0001,
                                           out.data(), 300));
         },
         P11 + "7c 00" + S + "00 00 00 00 00 00 40 21 02 01 01 00 00*256 00 00"},
    };
    return cases;
}

void checkGolden(const std::vector<Golden>& cases) {
    for (const Golden& golden : cases) {
        SCOPED_TRACE(golden.name);
        EXPECT_EQ(OrbNetBytes::hex(golden.build()), OrbNetBytes::hex(pattern(golden.expected)));
    }
}

}  // namespace

TEST(QorOrbNetGolden, HeaderAndLinkPackets) { checkGolden(headerAndLinkCases()); }
TEST(QorOrbNetGolden, DmxRdmDaliAndPortPackets) { checkGolden(dmxCases()); }
TEST(QorOrbNetGolden, StoragePackets) { checkGolden(storageCases()); }
TEST(QorOrbNetGolden, ServicePackets) { checkGolden(serviceCases()); }
