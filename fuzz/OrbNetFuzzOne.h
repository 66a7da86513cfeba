/*
 * Feeds arbitrary bytes to the OrbNet code in two unrelated ways. orbNetPacketsFuzzOne treats the
 * whole input as one datagram and hands it to one packet reader after another, comparing what each
 * gives back with the input size. orbNetSplitterFuzzOne treats it as a TCP stream, using
 * OrbNetFuzzDevice as the owner of its waiters, and keeps a running count of bytes. Both report a
 * broken rule through orbNetFuzzCheck, and neither keeps state between calls, so an input behaves
 * the same on its own as in a long run.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetStreamBuffer.h"
#include "OrbDevices/OrbNet/Device/Qor_OrbNetWaiterDevice.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetAckPacketWaiterBugOpCode.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetConstant.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetDeviceInfoWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetHeaderWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetPacketSizes.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetRawPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetVersionedStampedHeaderPacketWaiter.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetDali.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetInternet.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetMultiDiskInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetOldFileManagerInterface.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetRtc.h"

// Entries of the OrbNet fuzz targets, shared with the test programs that run
// them over generated inputs for a bounded count. A broken rule aborts.

inline void orbNetFuzzCheck(bool condition) {
    // An abort, unlike an assert, still stops the run in builds that define NDEBUG.
    if (!condition) std::abort();
}

// Every packet reader over the bytes: none may read past them, and what they
// hand back must lie within them.
inline void orbNetPacketsFuzzOne(const uint8_t* data, size_t size) {
    using C = Qor_OrbNetConstant;
    // One buffer serves many readers in turn, so the size checks below also rely on each
    // successful reader replacing what an earlier one left here.
    std::vector<uint8_t> out;
    C::getNetDeviceTypeOfDatagram(data, size);
    // This call gets no size, so the caller must first make sure that a whole header is there.
    if (size >= sizeof(C::Header)) C::getOpCodeOfDatagram(data);

    C::DeviceInfo4 info;
    const bool reply = info.readPollReply(data, size);
    if (reply) info.toString();
    // The receive thread's route: a discovery reply only when its record reads whole.
    const Qor_OrbNetBus::DatagramRoute route = Qor_OrbNetBus::routeOfDatagram(data, size);
    // The rule goes one way only: a readable poll reply may still take another route, but the
    // discovery route demands a readable reply.
    if (route == Qor_OrbNetBus::Route_Discovery) orbNetFuzzCheck(reply);
    if (route != Qor_OrbNetBus::Route_Drop) orbNetFuzzCheck(size >= sizeof(C::Header));
    // The reference the receive thread reads for an asked candidate: only from a reply.
    const Qor_HostAddress sender(10, 77, 0, 5);
    Qor_OrbNetBus::DeviceReference reference;
    // The two branches together demand that a reference is read exactly when the route is
    // discovery. On success fromSender must also agree with comparing the reference's IPv4 address
    // with 10.77.0.5.
    if (Qor_OrbNetBus::readDiscoveryReference(data, size, sender, reference))
        orbNetFuzzCheck(route == Qor_OrbNetBus::Route_Discovery &&
                        reference.fromSender ==
                            (reference.address.toIPv4Address() == sender.toIPv4Address()));
    else
        orbNetFuzzCheck(route != Qor_OrbNetBus::Route_Discovery);

    // The overhead is added to the result instead of being taken from size, because size is
    // unsigned: with 10 bytes, size - 44 would wrap to a huge number and such a check would pass
    // for anything.
    if (C::TcpIoPort::readInputEvent(data, size, out))
        orbNetFuzzCheck(out.size() + sizeof(C::VersionedStampedHeader) <= size);
    std::vector<C::SceneStatusReplyUnsized::Entry> entries;
    C::SceneStatusReplyUnsized::readEntries(data, size, entries);
    orbNetFuzzCheck(entries.size() <= size);
    std::vector<uint32_t> identifiers;
    // Byte 22 is read only when at least 23 bytes exist; shorter input passes 0. Each identifier
    // counts as 4 bytes, so three of them need 12 bytes beyond the fixed reply.
    if (C::TcpPeripheralUidReply::readIdentifiers(data, size, size > 22 ? data[22] : 0,
                                                  identifiers))
        orbNetFuzzCheck(identifiers.size() * 4 + sizeof(C::TcpPeripheralUidReply) <= size);
    orbNetFuzzCheck(C::TcpAtText::readText(data, size).size() <= size);

    C::TcpRdmAnswer rdm;
    if (C::TcpRdmAnswer::read(data, size, rdm, out)) orbNetFuzzCheck(out.size() <= 256);
    C::TcpMultiDiskReadReply sector;
    if (C::TcpMultiDiskReadReply::readSector(data, size, sector, out))
        orbNetFuzzCheck(out.size() + sizeof(sector) <= size);
    // Sized for the larger of the two sector sizes tried below; raising those sizes means raising
    // this too.
    uint8_t sectorBytes[4096];
    uint32_t status = 0;
    for (uint32_t sectorSize : {512u, 4096u})
        Qor_OrbNetMultiDiskInterface::readSectorReply(data, size, sectorSize, sectorBytes, status);
    uint8_t flag = 0;
    for (bool oldLayout : {false, true})
        if (Qor_OrbNetOldFileManagerInterface::readFilePacket(data, size, oldLayout, out, flag))
            orbNetFuzzCheck(out.size() <= C::MaxChunkSize && out.size() + 44 <= size);
    C::TcpReadShowReply show;
    if (C::TcpReadShowReply::readData(data, size, 0xFFFF, show, out))
        orbNetFuzzCheck(out.size() <= C::MaxChunkSize && out.size() + 24 <= size);
    if (C::KemFileChunk::readData(data, size, out)) orbNetFuzzCheck(out.size() + 48 <= size);
    if (C::KemFileChunkBugOpCode::readData(data, size, out))
        orbNetFuzzCheck(out.size() + 44 <= size);
    uint16_t chunks = 0;
    // chunks is declared outside the loop, so the pass with first set to false starts from
    // whatever the pass with true left in it.
    for (bool first : {true, false})
        if (C::Ek1ShowFrame::readAnswer(data, size, first, chunks, out))
            orbNetFuzzCheck(out.size() + 12 <= size);

    C::TcpDaliAnswer dali;
    uint8_t answer = 0;
    // The answer is evaluated against its own address field, so the input need not hit upon a
    // particular address.
    if (C::readPacket(data, size, dali)) dali.evaluate(dali.address, answer);
    Qor_OrbNetDali::readReply(data, size, 1, answer);
    C::checkVersionedPacket(data, size, sizeof(C::VersionedStatusReply));

    C::GetRtcReply clock;
    Qor_RtcInterface::RtcData rtc;
    // The conversion runs only on a packet that was read successfully, as do the ones for dali and
    // upnp.
    if (C::readPacket(data, size, clock)) Qor_OrbNetRtc::fromWire(clock.clock, rtc);
    C::TcpUpnpInfoReply upnp;
    if (C::readPacket(data, size, upnp)) Qor_OrbNetInternet::fromWire(upnp);
    C::KemDmx2 dmx;
    if (C::readPacket(data, size, dmx)) orbNetFuzzCheck(size >= sizeof(dmx));
}

// The device the splitter's waiters belong to.
class OrbNetFuzzDevice : public Qor_OrbNetWaiterDevice {
public:
    const char* getKemID() const override { return "Parvo11A"; }
    // Sizes come from the static packet size function, not from a stand-alone table kept here.
    uint32_t getPacketSize(uint16_t opCode, bool reply) const override {
        return Qor_OrbNetPacketSizes::getPacketSizeStatic(opCode, reply);
    }
    Qor_TcpSocket* getWaiterSocket() const override { return socket; }
    // Accepts the packet without acting on it; the loop in orbNetSplitterFuzzOne looks at the
    // waiters itself.
    bool dispatchTcpFrame(Qor_OrbNetAbstractPacketWaiter*) override { return true; }
    void stopTcpCommunication() override {}
    bool removePacketWaiter(Qor_OrbNetAbstractPacketWaiter*) override { return true; }
    // Borrowed, not owned, and null until the splitter entry sets it.
    Qor_TcpSocket* socket = nullptr;
};

// The bytes, cut into pieces whose sizes and arrival times the first byte
// chooses, offered to one waiter of every kind. No byte may be lost or made
// up: what came in was taken, dropped or is still pending.
inline void orbNetSplitterFuzzOne(const uint8_t* data, size_t size) {
    using C = Qor_OrbNetConstant;
    // One byte seeds the cutting and at least one more is needed as stream content.
    if (size < 2) return;
    Qor_TcpSocket socket;  // a key only: nothing is read from it
    OrbNetFuzzDevice device;
    // Set before any waiter is built, so waiters given the device and waiters given the socket
    // directly refer to the same key. Both objects are declared ahead of the waiters and therefore
    // outlive them.
    device.socket = &socket;
    // Twelve bytes that begin with the same eight characters as getKemID returns. The waiters
    // below use different lengths of it: 12, 9 and the first 10.
    const std::vector<uint8_t> echo{'P', 'a', 'r', 'v', 'o', '1', '1', 'A', 5, 0, 2, 0};
    Qor_OrbNetHeaderWaiter alive(C::OpAlive, false, &device);
    Qor_OrbNetHeaderWaiter quit(C::OpQuit, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter state(C::OpGetCryptoState, 1, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter rdm(C::OpRdm, C::NoStamp, false, &device);
    Qor_OrbNetStampedHeaderPacketWaiter login(C::OpAuthenticate, 1, C::getKemId(C::NetDevice_All),
                                              C::KemIdSize, &socket);
    Qor_OrbNetVersionedStampedHeaderPacketWaiter event(C::OpIoInputEvent, C::NoStamp, false,
                                                       &device);
    Qor_OrbNetVersionedStampedHeaderPacketWaiter rtc(C::OpGetRtc, 1, false, &device);
    Qor_OrbNetAckPacketWaiter mode(C::OpSetMode, echo, 12, 12, false, &device);
    Qor_OrbNetAckPacketWaiterBugOpCode erase(C::OpEraseShow, echo, 9, 9, false, &device);
    Qor_OrbNetRawPacketWaiter raw(std::vector<uint8_t>(echo.begin(), echo.begin() + 10), &device);
    raw.setStopTcpComWhenDestroyed(false);
    Qor_OrbNetDeviceInfoWaiter info(C::NetDevice_Parvo11A, &socket);
    const std::vector<Qor_OrbNetAbstractPacketWaiter*> waiters{
        &alive, &quit, &state, &rdm, &login, &event, &rtc, &mode, &erase, &raw, &info};

    Qor_OrbNetStreamBuffer stream;
    // The first byte fixes the whole schedule, so a failing input replays identically.
    uint32_t step = data[0];
    uint64_t nowMs = 0;
    size_t appended = 0, taken = 0, dropped = 0;
    for (size_t position = 1; position < size;) {
        // Unsigned arithmetic wraps by definition here. Pieces are 1 to 97 bytes and gaps 0 to
        // 8999 ms: a first byte of 0 gives step 12345, hence a piece of 1 byte and a gap of 48 ms;
        // a first byte of 1 gives 58 bytes and 8654 ms.
        step = step * 1103515245u + 12345u;
        const size_t piece = std::min<size_t>(1 + (step >> 16) % 97, size - position);
        // Only what append reports is counted, while position moves on by the whole piece. A piece
        // is at least 1 byte, so the loop ends.
        appended += stream.append(data + position, piece);
        position += piece;
        nowMs += (step >> 8) % 9000;
        const Qor_OrbNetStreamBuffer::Result result = stream.offer(waiters, nowMs);
        taken += result.deliveredBytes;
        dropped += result.dropped;
        // Checked after every offer, so a miscount shows at the piece that caused it.
        orbNetFuzzCheck(appended == taken + dropped + stream.size());
        for (Qor_OrbNetAbstractPacketWaiter* waiter : waiters)
            if (waiter->hasReceivedPacket()) {
                orbNetFuzzCheck(waiter->getRawDataSize() > 0);
                // Reset before the next piece, so that a packet already checked is not taken for a
                // new one.
                waiter->reset();
            }
    }
}
