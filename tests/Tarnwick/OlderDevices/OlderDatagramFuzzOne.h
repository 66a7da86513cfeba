#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Tarnwick/EnumerationRequest.h"
#include "Tarnwick/Parvo7B.h"
#include "Tarnwick/RequestDrune1.h"

// One UDP datagram from outside, as a discovery reply, a Drune1 status and a
// Parvo7B status (through the device's receive handler, the datagram from its
// own address, split at a point the first byte picks). No socket is used.
inline void olderDatagramFuzzOne(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::uint8_t> datagram(data, data + size);
    Tarnwick::EnumerationRequest reply;
    reply.dataToRequest(datagram);
    if (reply.name.size() > 10 || reply.password.size() > 10) __builtin_trap();
    Tarnwick::RequestDrune1 drune1;
    drune1.dataToRequest(datagram);

    static const auto device = Tarnwick::Parvo7B::make("Fuzz", "10.0.0.9");
    const std::size_t cut = size > 0 ? data[0] % (size + 1) : 0;
    for (const auto& piece :
         {datagram, std::vector<std::uint8_t>(datagram.begin(), datagram.begin() + cut),
          std::vector<std::uint8_t>(datagram.begin() + cut, datagram.end())}) {
        device->didReceiveData(piece, "10.0.0.9");
        const auto& status = device->request;
        if (status.dimmerValue > 1000 || status.speedValue > 1000 || status.currentScene < 0 ||
            status.currentScene >= 50 || status.currentZone < 0 || status.currentZone > 65535 / 50)
            __builtin_trap();
    }
}
