#pragma once

#include <netinet/in.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <map>
#include <string>
#include <vector>

#include "Config.h"
#include "Crypto.h"
#include "EmulatorCloud.h"
#include "EmulatorDisk.h"
#include "EmulatorRdm.h"
#include "EmulatorRemote.h"
#include "Faults.h"

namespace emu {

// One emulated OrbNet device: its UDP sockets, its direct-connection listener,
// the command connections (reverse or direct), a control socket for the test
// and the record file. Everything runs on one thread around poll(); late
// answers wait in a queue, so nothing blocks the loop for long.
class Emulator {
public:
    explicit Emulator(Config& config);
    ~Emulator();
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    // Binds and serves until the time limit, SIGTERM/SIGINT or a "quit"
    // command; the exit code of the program.
    int run();

private:
    using Clock = std::chrono::steady_clock;

    struct Connection {
        int fd = -1;
        int id = 0;
        sockaddr_in peer{};
        bool direct = false;  // accepted on the listener: needs the login
        bool authenticated = false;
        bool resyncing = false;
        uint8_t salt[32] = {};
        bool saltValid = false;
        bool keyed = false;  // a link key was agreed on this connection
        Bytes in;
    };
    struct Pending {
        Clock::time_point due;
        enum class Kind { Tcp, Udp, Connect } kind = Kind::Tcp;
        int connection = 0;
        sockaddr_in to{};
        Bytes bytes;
    };

    bool openSockets();
    void loadSecrets();
    void loop();
    int pollTimeoutMs() const;
    void schedule(long delayMs, Pending pending);
    void runDue();

    // UDP side.
    void receiveUdp(int fd);
    // Records the datagrams the kernel dropped on the socket since the last look.
    void noteKernelDrops(int fd);
    // The steady clock's reading less the wall clock's at one instant.
    static Clock::duration wallToSteady();
    // The kernel's arrival stamp of a datagram (a wall time) on the steady clock.
    static Clock::time_point arrivalOf(const timespec& stamp, Clock::duration offset);
    void handleDatagram(const uint8_t* data, size_t size, const sockaddr_in& from);
    void plainDmx(const uint8_t* data, size_t size, const std::string& source, size_t expected,
                  const char* label, size_t labelAt);
    void handleCryptDmx(const uint8_t* data, size_t size, const sockaddr_in& from);
    void sendUdp(uint16_t requestOp, Bytes reply, const sockaddr_in& to, size_t statusOffset);
    void rawSendUdp(const Bytes& bytes, const sockaddr_in& to);
    Bytes infoRecord() const;
    Bytes discoveryReply() const;
    bool connectAllowed(in_addr_t host, const sockaddr_in& sender) const;
    void connectBack(const sockaddr_in& to);

    // TCP side.
    void acceptDirect();
    // A new command connection; its id.
    int addConnection(int fd, const sockaddr_in& peer, bool direct);
    void receiveTcp(Connection& connection);
    size_t frameLength(const Bytes& in) const;
    void handleFrame(Connection& connection, const Bytes& frame, bool paddingFollows);
    void handleLogin(Connection& connection, const Bytes& frame);
    void handleUsb(Connection& connection, const Bytes& frame);
    void sendTcp(Connection& connection, uint16_t requestOp, Bytes reply, size_t statusOffset);
    bool rawSendTcp(Connection& connection, const Bytes& bytes);
    Bytes stampedReply(const Bytes& request, size_t size) const;
    void closeConnection(int id, const std::string& reason);
    Connection* findConnection(int id);
    void goOffline(const std::string& reason);

    // Device services: DMX counters, self test, clock, UPnP (EmulatorServices.cpp).
    struct DmxCounters {
        uint64_t received = 0;
        int64_t extra = 0;
        uint32_t dropped = 0;
    };
    static Bytes initialClock();
    bool handleServiceFrame(Connection& connection, const Bytes& frame);
    bool serviceCommand(const std::string& verb, const std::string& rest, std::string& answer);
    void countDmx(uint16_t universe, bool received);
    void countUnreadDmx(uint16_t universe);

    // Find-me, cloud association, AT module, bootloader queries (EmulatorCloud.cpp).
    bool handleCloudFrame(Connection& connection, const Bytes& frame);
    bool cloudCommand(const std::string& verb, const std::string& rest, std::string& answer);

    // The Parvo 11 record, current IP configuration, outputs and pushed port state
    // (EmulatorParvo11.cpp).
    struct CurrentIp {
        in_addr_t address = 0, mask = 0, gateway = 0, dns = 0;
    };
    bool isParvo11() const;
    void defaultCurrentIp();
    void fillParvo11Record();
    bool handleParvo11Frame(Connection& connection, const Bytes& frame);
    bool parvo11Command(const std::string& verb, const std::string& rest, std::string& answer);
    // The Varn records and the screen status pushed on the logged-in links (EmulatorVarn.cpp).
    bool isVarn() const;
    void fillVarnRecord();
    bool varnCommand(const std::string& verb, const std::string& rest, std::string& answer);
    // The Drune3A's firmware gates, current IP configuration and remote event
    // (EmulatorDrune3.cpp).
    bool isDrune3A() const;
    void gateDrune3A();
    size_t drune3ReplySize(uint16_t op, size_t size) const;
    size_t drune3FrameLength(const Bytes& in) const;
    bool handleDrune3Frame(Connection& connection, const Bytes& frame);
    // The Drune5A's record and remote event (EmulatorDrune5.cpp).
    bool isDrune5A() const;
    void fillDrune5ARecord();
    size_t drune5FrameLength(const Bytes& in) const;
    bool handleDrune5Frame(Connection& connection, const Bytes& frame);
    // The Ek1's 1022-byte frames, its record and its show blocks (EmulatorEk1.cpp).
    bool isEk1() const;
    void fillEk1Record();
    // 1022 for an Ek1 frame (SIZE_MAX until it is whole), 0 for any other.
    size_t ek1FrameLength(const Bytes& in) const;
    bool handleEk1Frame(Connection& connection, const Bytes& frame);

    // Control socket.
    void acceptControl();
    void serveControl(int fd, std::string& buffer, bool& closed);
    std::string command(const std::string& line);
    std::string fuzzUdp(long count, unsigned seed);

    void record(const std::string& line);
    // A DMX line as record-dmx asks: the channel values only when wanted.
    void recordDmx(const std::string& fields, const uint8_t* values, size_t count);
    static std::string endpoint(const sockaddr_in& address);

    Config& _config;
    FILE* _record = nullptr;
    int _udp = -1;
    std::vector<int> _broadcastSockets;
    std::map<int, uint32_t> _kernelDrops;  // fd -> drops already recorded
    int _listener = -1;
    int _control = -1;
    std::map<int, std::string> _controlClients;  // fd -> unread text
    std::vector<Connection> _connections;
    std::vector<Pending> _pending;
    int _nextConnection = 1;
    bool _quit = false;
    Clock::time_point _end;
    const Clock::time_point _startedAt = Clock::now();
    // When the datagram being handled reached the host (the kernel's stamp, else its read).
    Clock::time_point _arrival = _startedAt;
    Clock::time_point _offlineUntil;
    Clock::time_point _keyDroppedUntil;

    Faults _faults;
    Bytes _loginPrefix;
    Bytes _linkIv;
    Bytes _aesKey;
    EccLink _ecc;
    Bytes _sessionKey;  // K of the last agreement over OrbNet or the tunnel
    Bytes _show;
    Bytes _configMemory;
    uint16_t _ek1Blocks = 1;  // block count of the last show written to an Ek1
    int _mode = -1;
    bool _haveHost = false;
    sockaddr_in _lastHost{};
    uint16_t _subscribedPort = 0;
    std::map<std::pair<int, int>, long> _counts;  // (tcp?, opcode) -> requests
    Storage _storage{_config};
    RemotePlayer _remote{_config};
    RdmLine _rdm;
    std::map<uint16_t, DmxCounters> _dmxCounters;
    Bytes _clock = initialClock();
    Bytes _upnp = Bytes(20, 0);
    int _selfTestResult = 1;
    long _selfTestUniverse = -1;
    CloudState _cloud;
    CurrentIp _currentIp;
};

}  // namespace emu
