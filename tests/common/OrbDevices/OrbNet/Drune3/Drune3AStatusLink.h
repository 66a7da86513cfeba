#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Drune3/Qor_Drune3ANet.h"

// A loopback TCP link: the library's end reads what the test's end (peer) writes.
struct Drune3AStatusLink {
    Qor_TcpSocket link;
    int peer = -1;

    Drune3AStatusLink() {
        const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (listener < 0) return;
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof at;
        if (bind(listener, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0 &&
            listen(listener, 1) == 0 &&
            getsockname(listener, reinterpret_cast<sockaddr*>(&at), &length) == 0 &&
            link.connectToHost(Qor_HostAddress(127, 0, 0, 1), ntohs(at.sin_port), 2000))
            peer = accept(listener, nullptr, nullptr);
        ::close(listener);
    }
    ~Drune3AStatusLink() {
        if (peer >= 0) ::close(peer);
    }
    // Writes the bytes and, when asked, ends the peer's sending side.
    bool write(const std::vector<uint8_t>& bytes, bool end = false) {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(peer, bytes.data() + done, bytes.size() - done);
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return !end || ::shutdown(peer, SHUT_WR) == 0;
    }
};

// A Drune3A that is never connected, firmware 2.10.
inline Qor_Drune3ANet* makeStatusDrune3A() {
    Qor_OrbNetConstant::DeviceInfo4 record{};
    record.serialNumber = 650102;
    record.firmwareVersion = 210;
    return dynamic_cast<Qor_Drune3ANet*>(Qor_Drune3ANet::createDiscovered(
        Qor_OrbNetConstant::NetDevice_Drune3A, Qor_HostAddress(10, 0, 0, 9),
        Qor_HostAddress(255, 255, 255, 0), Qor_OrbNetBus::getInstance(), record));
}

// One input for the status reader: its first byte picks the opcode of each message in turn,
// the rest is what the device sends; the peer's end closes after it, so reading stops there.
inline void drune3AStatusFuzzOne(Qor_Drune3ANet* device, const uint8_t* data, size_t size) {
    static const uint16_t opCodes[] = {Qor_Drune3ANet::OpStatusV0, Qor_Drune3ANet::OpStatusV1,
                                       Qor_Drune3ANet::OpStatusV2, Qor_Drune3ANet::OpStatusV3,
                                       Qor_Drune3ANet::OpStatusV4};
    if (size == 0 || size > 8192) return;
    Drune3AStatusLink pair;
    if (pair.peer < 0 || !pair.write(std::vector<uint8_t>(data + 1, data + size), true)) return;
    uint8_t header[10] = {'D', 'r', 'u', 'n', 'e', '_', '3', 'A', 0, 0};
    for (unsigned round = 0; round < 200; ++round) {
        const uint16_t opCode = opCodes[(data[0] + round) % 5];
        header[8] = static_cast<uint8_t>(opCode);
        header[9] = static_cast<uint8_t>(opCode >> 8);
        if (!device->processExtraRemoteOpCode(opCode, header, &pair.link)) break;
    }
}
