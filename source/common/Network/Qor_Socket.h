#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "Runtime/Qor_Object.h"

class Qor_SocketPlateform;
class Qor_SocketFlag;
class Qor_InterruptSelect;
struct sockaddr_storage;

// Base of the library's sockets: one platform descriptor and a time-out. Every
// operation answers success and leaves the detail in the calling thread's last error.
class Qor_Socket : public virtual Qor_Object {
public:
    enum Protocol : int { Unknown = 0, Tcp = 1, Udp = 2 };

    Qor_Socket(Protocol protocol, Qor_HostAddress::IpVersion ipVersion);
    // The copy has the same protocol, IP version and time-out but no descriptor.
    Qor_Socket(const Qor_Socket& other);
    Qor_Socket& operator=(const Qor_Socket&) = delete;
    ~Qor_Socket() override;

    virtual bool receive(void* buffer, unsigned size, unsigned& received, int flags);

    static void initialize();
    static void finalize();
    static unsigned getUseCount();

    bool isValidSocket() const;
    bool close();
    bool shutdown(bool receiveSide, bool sendSide);
    bool setNonBlocking();
    bool setBlocking();
    // Milliseconds, 0 for none; 32 bits wide so that long reply waits (480 000 ms)
    // are not cut short.
    bool setTimeOut(uint32_t milliseconds);
    uint32_t getTimeOut() const { return _timeOut; }
    Protocol getProtocol() const;
    Qor_HostAddress::IpVersion getIpVersion() const;
    bool isTcp() const { return getProtocol() == Tcp; }
    bool isUdp() const { return getProtocol() == Udp; }
    static std::string getNameOfProtocol(Protocol protocol);
    static Protocol getProtocolOfName(const std::string& name);
    static Protocol getProtocoleOfName(const std::string& name) { return getProtocolOfName(name); }
    std::string toString() const;

    unsigned getSendBufferSize(bool* ok = nullptr) const;
    unsigned getReceiveBufferSize(bool* ok = nullptr) const;
    bool setSendBufferSize(unsigned size);
    bool setReceiveBufferSize(unsigned size);
    bool setNoSigPipe();

    bool receiveUntilPatern(const std::vector<uint8_t>& pattern, std::vector<uint8_t>& output);
    bool flushReceive();

    bool poll(unsigned milliseconds, bool read, bool write);
    static constexpr unsigned InfiniteTimeOut = 0xFFFFFFFFu;
    static bool select(std::set<Qor_SocketFlag>& read, std::set<Qor_SocketFlag>& write,
                       std::set<Qor_SocketFlag>& except, unsigned milliseconds,
                       Qor_InterruptSelect* interrupt = nullptr);
    static bool interruptSelect(Qor_InterruptSelect* interrupt);
    static void resetSocketFlag(std::set<Qor_SocketFlag>& flags);

    static bool toConnectionAddress(sockaddr_storage& storage, const Qor_HostAddress& address,
                                    uint16_t port);

    Qor_SocketPlateform* getPlateform() const { return _platform; }

protected:
    // Creates the descriptor of the socket's protocol when there is none; on
    // failure logs the given line and records the system error.
    bool pOpenDescriptor(Qor_HostAddress::IpVersion ipVersion, const char* failureLine);
    // The time-out kept for receive error reporting; the descriptor's own is set apart.
    void storeTimeOut(uint32_t milliseconds) { _timeOut = milliseconds; }

private:
    Qor_SocketPlateform* _platform = nullptr;
    uint32_t _timeOut = 0;
};
