#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"

// A scripted OrbNet device on the far end of a loopback TCP connection that
// answers the link-cipher requests: key exchange (opcode 15, 82 bytes in, 86
// out), crypto state (16, 18 in, 22 out) and switch on (17, 18 in, 22 out).
// Layouts: family id (8 bytes), u16 opcode, u64 stamp; replies add a u32 at 18
// (status or state) and, for the exchange, the 64-byte device key at 22.
class OrbNetCryptoPeer {
public:
    enum class ExchangeFault { None, Silent, WrongStamp, OffCurveKey };

    explicit OrbNetCryptoPeer(const std::string& family);
    ~OrbNetCryptoPeer();
    OrbNetCryptoPeer(const OrbNetCryptoPeer&) = delete;
    OrbNetCryptoPeer& operator=(const OrbNetCryptoPeer&) = delete;

    bool connected() const { return _peer >= 0; }
    Qor_TcpSocket& hostSocket() { return _host; }
    EccLinkDeviceKeys& keys() { return _keys; }

    // The script. State answers are taken in order; the last one repeats.
    void setStates(std::vector<uint32_t> states);
    // What opcode 17 answers, and the state the device goes to when that is 0.
    void setSwitchReply(uint32_t status, uint32_t stateAfter = 4);
    void setExchangeStatus(uint32_t status) { _exchangeStatus = status; }
    void setExchangeFault(ExchangeFault fault) { _exchangeFault = fault; }

    int requests(uint16_t opCode) const;
    // Every request received, as raw bytes, in order.
    std::vector<std::vector<uint8_t>> received() const;

private:
    void serve();
    bool readExact(uint8_t* buffer, size_t size);
    void reply(const uint8_t* request, uint32_t word, const uint8_t* key);

    std::string _family;
    Qor_TcpSocket _host;
    int _peer = -1;
    EccLinkDeviceKeys _keys;
    mutable std::mutex _mutex;
    std::vector<uint32_t> _states{1};
    size_t _nextState = 0;
    uint32_t _switchStatus = 0, _stateAfterSwitch = 4;
    std::atomic<uint32_t> _exchangeStatus{0};
    std::atomic<ExchangeFault> _exchangeFault{ExchangeFault::None};
    std::map<uint16_t, int> _counts;
    std::vector<std::vector<uint8_t>> _received;
    std::atomic<bool> _stop{false};
    std::thread _thread;
};
