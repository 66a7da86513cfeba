#pragma once

#include <cstdint>
#include <string>

#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_ApiObject.h"

class Qor_UdpSocket;

// One-shot time query: one client request to UDP port 123, the server's
// transmit seconds as Unix time. No clock discipline, no round-trip correction.
class Qor_NtpClient : public Qor_ApiObject {
public:
    static constexpr unsigned PacketSize = 48;
    static constexpr uint16_t NtpPort = 123;
    static constexpr unsigned AnswerTimeOutMs = 1000;
    // Seconds from 1 January 1900 to 1 January 1970.
    static constexpr uint64_t UnixEpochOffset = 2208988800ull;
    static constexpr uint64_t EraSeconds = 1ull << 32;

    Qor_NtpClient();
    Qor_NtpClient(const Qor_NtpClient&) = delete;
    Qor_NtpClient& operator=(const Qor_NtpClient&) = delete;
    ~Qor_NtpClient() override;

    bool openConnection();
    void closeConnection();
    static void formatNtpPacket(uint8_t packet[PacketSize]);
    bool askNtpTimeToHost(uint64_t& unixSeconds, const Qor_HostAddress& server);
    bool askNtpTimeToServer(uint64_t& unixSeconds, const std::string& serverName);
    static bool getNtpTime(uint64_t& unixSeconds, const std::string& serverName);

    // The port the system gave the open socket, 0 while closed.
    uint16_t getLocalPort() const { return uint16_t(_localPort); }

private:
    uint32_t _localPort = 0;
    Qor_UdpSocket* _socket = nullptr;
};
