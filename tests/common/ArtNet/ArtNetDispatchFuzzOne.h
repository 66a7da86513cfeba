#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNet/Qor_ArtNetDevice.h"
#include "ArtNet/Qor_VirtualArtNetDevice.h"

// One datagram from outside into the Art-Net bus and its nodes: a found node at 10.0.0.2, a
// virtual node for 10.0.0.0/24 that makes ports for unknown addresses, no socket (nothing is
// sent). The first byte picks the sender, the rest is the datagram (at most what a receive
// gives).
inline void artNetDispatchFuzzOne(const uint8_t* data, size_t size) {
    static Qor_ArtNetBus* bus = [] {
        auto* made = new Qor_ArtNetBus();
        std::vector<uint8_t> reply(239, 0);
        const char id[] = "Art-Net";
        std::copy(id, id + 8, reply.begin());
        reply[9] = 0x21;
        reply[10] = 10;
        reply[13] = 2;
        reply[173] = 4;
        for (int port = 0; port < 4; ++port) {
            reply[174 + port] = 0xC0;
            reply[186 + port] = static_cast<uint8_t>(port);
        }
        reply[201] = 2;
        Qor_ArtNetTypesAndConstants::ArtPollReply record;
        Qor_ArtNetTypesAndConstants::readPollReply(reply.data(), reply.size(), record);
        auto* found = new Qor_ArtNetDevice(made, record, Qor_HostAddress(10, 0, 0, 2),
                                           Qor_HostAddress(255, 255, 255, 0));
        found->setPerformPeriodicPoll(false);
        made->addDevice(found);
        auto* node = new Qor_VirtualArtNetDevice(made, Qor_HostAddress(10, 0, 0, 50),
                                                 Qor_HostAddress(255, 255, 255, 0), false);
        node->addNewPort(Qor_ArtNetTypesAndConstants::PortType_Dmx512, true, 1, true, 1);
        made->addDevice(node);
        return made;
    }();
    if (size == 0) return;
    static const Qor_HostAddress senders[] = {Qor_HostAddress(10, 0, 0, 2),
                                              Qor_HostAddress(10, 0, 0, 7),
                                              Qor_HostAddress(192, 168, 1, 1)};
    const Qor_HostAddress& sender = senders[data[0] % 3];
    size_t length = size - 1;
    if (length > 1022) length = 1022;
    // A copy of exactly the received bytes, so a read past them is seen.
    std::vector<uint8_t> datagram(data + 1, data + 1 + length);
    bus->dispatchDatagram(datagram, sender);
}
