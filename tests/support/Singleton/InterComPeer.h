#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Another library instance as the tests play it: a UDP socket on the announcement
// port that builds its datagrams byte by byte from the documented layout and reads
// every datagram sent to the loopback broadcast address.
class InterComPeer {
public:
    // Binds the port with address and port reuse, as every instance does. With a
    // source address, the peer sends from that address and listens on nothing.
    explicit InterComPeer(uint16_t port, const std::string& sourceAddress = std::string());
    ~InterComPeer();
    InterComPeer(const InterComPeer&) = delete;
    InterComPeer& operator=(const InterComPeer&) = delete;

    bool isReady() const { return _fd >= 0; }
    bool send(const std::vector<uint8_t>& datagram) const;
    // The next datagram within the time, or empty.
    std::vector<uint8_t> receive(int timeoutMs) const;
    // The next datagram with this opcode whose sender id differs from `skipSender`.
    std::vector<uint8_t> receiveOpCode(uint16_t opCode, int timeoutMs,
                                       uint64_t skipSender = 0) const;

    // Layout helpers.
    static std::vector<uint8_t> header(uint64_t senderId, uint32_t frameId, uint16_t opCode);
    static void appendLe(std::vector<uint8_t>& bytes, uint64_t value, int width);
    static void appendText(std::vector<uint8_t>& bytes, const std::string& text, size_t width);
    static uint64_t readLe(const std::vector<uint8_t>& bytes, size_t offset, int width);

    static std::vector<uint8_t> instanceReply(uint64_t senderId, uint32_t frameId, uint32_t code,
                                              const std::string& name);
    static std::vector<uint8_t> withUid(uint64_t senderId, uint32_t frameId, uint16_t opCode,
                                        const std::string& uid);
    static std::vector<uint8_t> stateChange(uint64_t senderId, const std::string& uid,
                                            uint16_t state);
    static std::vector<uint8_t> chunk(uint64_t senderId, uint32_t frameId, uint16_t index,
                                      uint16_t count, const std::vector<uint8_t>& data);

private:
    int _fd = -1;
    uint16_t _port;
};
