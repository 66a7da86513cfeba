#include "Network/Qor_NtpClient.h"

#include <arpa/inet.h>

#include <cstring>
#include <new>
#include <vector>

#include "Network/Qor_UdpSocket.h"
#include "Runtime/Qor_HighResolutionTimer.h"

Qor_NtpClient::Qor_NtpClient() : Qor_Object("Qor_NtpClient") {}

Qor_NtpClient::~Qor_NtpClient() { closeConnection(); }

bool Qor_NtpClient::openConnection() {
    closeConnection();
    _socket = new (std::nothrow) Qor_UdpSocket(Qor_HostAddress::Ipv4);
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return false;
    }
    // Port 0: the system picks a free ephemeral port, so no drawing and never
    // a reserved port below 1024.
    if (!_socket->bind(0, false)) {
        SafeDeleteAndNull(_socket);
        return false;
    }
    _localPort = _socket->getLocalPort();
    return _socket->setNonBlocking();
}

void Qor_NtpClient::closeConnection() {
    _localPort = 0;
    if (!_socket) return;
    if (_socket->isValidSocket()) _socket->close();
    SafeDeleteAndNull(_socket);
}

void Qor_NtpClient::formatNtpPacket(uint8_t packet[PacketSize]) {
    std::memset(packet, 0, PacketSize);
    packet[0] = 0xE3;  // not synchronised, version 4, client
    packet[1] = 0;     // stratum
    packet[2] = 6;     // poll interval exponent
    packet[3] = 0xEC;  // precision -20
    packet[12] = '1';
    packet[13] = 'N';
    packet[14] = '1';
    packet[15] = '4';
}

bool Qor_NtpClient::askNtpTimeToHost(uint64_t& unixSeconds, const Qor_HostAddress& server) {
    if (!_socket) {
        QOR_SET_ERROR(Qor_Error_Qor_Network_InvalidSocket, "");
        return false;
    }
    uint8_t request[PacketSize];
    formatNtpPacket(request);
    if (!_socket->sendTo(request, PacketSize, server, NtpPort)) return false;
    // Only the asked server's answer counts: datagrams from anyone else are dropped
    // while the one-second wait lasts.
    const Qor_HighResolutionTimer timer;
    std::vector<uint8_t> answer;
    for (;;) {
        const uint64_t elapsed = timer.getElapsedMilliSeconds();
        const unsigned left = elapsed >= AnswerTimeOutMs ? 0 : unsigned(AnswerTimeOutMs - elapsed);
        if (!_socket->poll(left, true, false)) return false;
        Qor_HostAddress sender;
        if (!_socket->receive(answer, sender)) return false;
        if (sender.isIpv4() && sender.toIPv4Address() == server.toIPv4Address() &&
            ntohs(sender.getPort()) == NtpPort)
            break;
    }
    if (answer.size() < PacketSize) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "");
        return false;
    }
    const uint64_t seconds = (uint64_t(answer[40]) << 24) | (uint64_t(answer[41]) << 16) |
                             (uint64_t(answer[42]) << 8) | uint64_t(answer[43]);
    // A zero transmit time is a server that does not know the time (or a
    // kiss-o'-death answer), not 1900.
    if (seconds == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "NTP answer without a transmit time");
        return false;
    }
    // The 32-bit seconds roll over on 7 February 2036: with the top bit clear the
    // time lies in the next era (2036-2104), with it set in 1968-2036, whose part
    // before 1970 has no Unix time.
    const uint64_t sinceNineteenHundred = (seconds & 0x80000000u) ? seconds : seconds + EraSeconds;
    if (sinceNineteenHundred < UnixEpochOffset) {
        QOR_SET_ERROR(Qor_Error_Qor_CommunicationError, "NTP transmit time before 1970");
        return false;
    }
    unixSeconds = sinceNineteenHundred - UnixEpochOffset;
    return true;
}

bool Qor_NtpClient::askNtpTimeToServer(uint64_t& unixSeconds, const std::string& serverName) {
    const std::vector<Qor_HostAddress> addresses = Qor_HostAddress::getHostsByName(serverName);
    if (addresses.empty()) {
        QOR_SET_ERROR(Qor_Error_System_Network_is_unreachable, "");
        return false;
    }
    for (const Qor_HostAddress& address : addresses)
        if (address.isIpv4() && askNtpTimeToHost(unixSeconds, address)) return true;
    return false;
}

bool Qor_NtpClient::getNtpTime(uint64_t& unixSeconds, const std::string& serverName) {
    Qor_NtpClient client;
    if (!client.openConnection()) return false;
    const bool ok = client.askNtpTimeToServer(unixSeconds, serverName);
    client.closeConnection();
    return ok;
}
