#include "Emulator.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <thread>

namespace emu {

namespace {
int gSignalPipe[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(gSignalPipe[1], &byte, 1);
}

void nonBlocking(int fd) { fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK); }

sockaddr_in socketAddress(in_addr_t address, uint16_t port) {
    sockaddr_in out{};
    out.sin_family = AF_INET;
    out.sin_addr.s_addr = address;
    out.sin_port = htons(port);
    return out;
}

int boundUdp(in_addr_t address, uint16_t port) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    const int on = 1;
    // The host's bus binds the same port with reuse; several emulators share
    // the broadcast addresses.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in local = socketAddress(address, port);
    if (bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0) {
        close(fd);
        return -1;
    }
    nonBlocking(fd);
    return fd;
}

// The address words of the protocol: first octet in the high byte of word A.
void putAddressWords(uint8_t* p, in_addr_t address) {
    const uint32_t host = ntohl(address);
    put16(p, uint16_t(host >> 16));
    put16(p + 2, uint16_t(host));
}

in_addr_t addressOfWords(const uint8_t* p) {
    return htonl(uint32_t(get16(p)) << 16 | get16(p + 2));
}

bool isLoopback(in_addr_t address) { return (ntohl(address) >> 24) == 127; }
}  // namespace

Emulator::Emulator(Config& config)
    : _config(config), _show(config.showMemory, 0xFF), _configMemory(config.configSize, 0) {
    std::copy(config.showData.begin(), config.showData.end(), _show.begin());
    std::copy(config.configData.begin(), config.configData.end(), _configMemory.begin());
}

Emulator::~Emulator() {
    for (Connection& connection : _connections) close(connection.fd);
    for (auto& [fd, text] : _controlClients) close(fd);
    for (int fd : _broadcastSockets) close(fd);
    if (_udp >= 0) close(_udp);
    if (_listener >= 0) close(_listener);
    if (_control >= 0) {
        close(_control);
        unlink(_config.controlPath.c_str());
    }
    if (_record) fclose(_record);
}

std::string Emulator::endpoint(const sockaddr_in& address) {
    return addressText(address.sin_addr.s_addr) + ":" + std::to_string(ntohs(address.sin_port));
}

void Emulator::record(const std::string& line) {
    if (!_record) return;
    std::fputs((line + "\n").c_str(), _record);
    std::fflush(_record);
}

void Emulator::recordDmx(const std::string& fields, const uint8_t* values, size_t count) {
    if (_config.recordDmx == 0) return;
    record(_config.recordDmx == 2 ? fields + " data=" + toHex(values, count) : fields);
}

void Emulator::loadSecrets() {
    std::string error;
    if (!readSecret(_config.secrets, _config.loginPrefixSecret, _loginPrefix, error) ||
        _loginPrefix.size() != 15) {
        _loginPrefix.clear();
        std::fprintf(stderr, "orbnet-emulator: no 15-byte login prefix (%s); logins are refused\n",
                     error.c_str());
    }
    using Cipher = Config::Cipher;
    if (_config.cipher == Cipher::None) return;
    if (!readSecret(_config.secrets, _config.linkIvSecret, _linkIv, error) ||
        _linkIv.size() != 16) {
        _linkIv.clear();
        std::fprintf(stderr, "orbnet-emulator: no 16-byte link IV (%s)\n", error.c_str());
    }
    if (_config.cipher == Cipher::SimpleAes) {
        if (!readSecret(_config.secrets, _config.aesKeySecret, _aesKey, error) ||
            _aesKey.size() != 32) {
            _aesKey.clear();
            std::fprintf(stderr, "orbnet-emulator: no 32-byte AES key (%s)\n", error.c_str());
        }
        return;
    }
    Bytes scalar;
    if (!readSecret(_config.secrets, _config.eccPrivateSecret, scalar, error) ||
        !_ecc.setFixedPrivate(scalar))
        std::fprintf(stderr, "orbnet-emulator: no valid fixed P-256 key (%s)\n", error.c_str());
    std::fill(scalar.begin(), scalar.end(), 0);
}

bool Emulator::openSockets() {
    _udp = boundUdp(_config.address, _config.udpPort);
    if (_udp < 0) {
        std::fprintf(stderr, "orbnet-emulator: cannot bind UDP %s:%u: %s\n",
                     addressText(_config.address).c_str(), _config.udpPort, strerror(errno));
        return false;
    }
    for (in_addr_t address : _config.broadcasts) {
        const int fd = boundUdp(address, _config.udpPort);
        if (fd < 0) {
            std::fprintf(stderr, "orbnet-emulator: cannot bind UDP %s:%u: %s\n",
                         addressText(address).c_str(), _config.udpPort, strerror(errno));
            return false;
        }
        _broadcastSockets.push_back(fd);
    }
    if (_config.tcpPort) {
        _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in local = socketAddress(_config.address, _config.tcpPort);
        if (_listener < 0 ||
            bind(_listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            listen(_listener, 8) != 0) {
            std::fprintf(stderr, "orbnet-emulator: cannot listen on TCP %s:%u: %s\n",
                         addressText(_config.address).c_str(), _config.tcpPort, strerror(errno));
            return false;
        }
        nonBlocking(_listener);
    }
    if (!_config.controlPath.empty()) {
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        if (_config.controlPath.size() >= sizeof local.sun_path) {
            std::fprintf(stderr, "orbnet-emulator: control path too long\n");
            return false;
        }
        std::strcpy(local.sun_path, _config.controlPath.c_str());
        unlink(local.sun_path);
        _control = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (_control < 0 ||
            bind(_control, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            listen(_control, 4) != 0) {
            std::fprintf(stderr, "orbnet-emulator: cannot open control socket: %s\n",
                         strerror(errno));
            return false;
        }
        nonBlocking(_control);
    }
    return true;
}

int Emulator::run() {
    if (!_config.recordPath.empty()) {
        _record = std::fopen(_config.recordPath.c_str(), "a");
        if (!_record) {
            std::fprintf(stderr, "orbnet-emulator: cannot write %s\n", _config.recordPath.c_str());
            return 2;
        }
    }
    for (const std::string& text : _config.faults) {
        FaultRule rule;
        std::string error;
        if (!FaultRule::parse(text, rule, error)) {
            std::fprintf(stderr, "orbnet-emulator: %s\n", error.c_str());
            return 2;
        }
        _faults.add(rule);
    }
    loadSecrets();
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 3;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    signal(SIGPIPE, SIG_IGN);
    if (!openSockets()) return 3;

    _end = Clock::now() + std::chrono::seconds(_config.timeLimit);
    const Bytes publicKey = _ecc.fixedPublicCompressed();
    std::printf("ready address=%s udp=%u tcp=%u family=%s serial=%u%s%s\n",
                addressText(_config.address).c_str(), _config.udpPort, _config.tcpPort,
                FamilyIds[_config.family], _config.serial,
                publicKey.empty() ? "" : " public-key=", toHex(publicKey).c_str());
    std::fflush(stdout);
    record("start family=" + std::string(FamilyIds[_config.family]) +
           " serial=" + std::to_string(_config.serial));
    loop();
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    return 0;
}

int Emulator::pollTimeoutMs() const {
    auto next = std::min(_end, Clock::now() + std::chrono::milliseconds(200));
    for (const Pending& pending : _pending) next = std::min(next, pending.due);
    const auto wait =
        std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    return int(std::max<long long>(0, wait));
}

void Emulator::loop() {
    std::string reason = "time-limit";
    while (!_quit && Clock::now() < _end) {
        std::vector<pollfd> fds;
        auto watch = [&](int fd) { fds.push_back({fd, POLLIN, 0}); };
        watch(gSignalPipe[0]);
        watch(_udp);
        for (int fd : _broadcastSockets) watch(fd);
        if (_listener >= 0) watch(_listener);
        if (_control >= 0) watch(_control);
        std::vector<int> clients;
        for (auto& [fd, text] : _controlClients) watch(fd), clients.push_back(fd);
        std::vector<int> connectionIds;
        for (Connection& connection : _connections)
            watch(connection.fd), connectionIds.push_back(connection.id);

        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs());
        if (ready < 0 && errno != EINTR) break;
        runDue();
        if (ready <= 0) continue;
        size_t index = 0;
        auto readable = [&]() { return fds[index++].revents != 0; };
        if (readable()) {
            reason = "signal";
            break;
        }
        if (readable()) receiveUdp(_udp);
        for (int fd : _broadcastSockets)
            if (readable()) receiveUdp(fd);
        if (_listener >= 0 && readable()) acceptDirect();
        if (_control >= 0 && readable()) acceptControl();
        for (int fd : clients) {
            if (!readable()) continue;
            bool closed = false;
            serveControl(fd, _controlClients[fd], closed);
            if (closed) {
                close(fd);
                _controlClients.erase(fd);
            }
        }
        for (int id : connectionIds) {
            const bool ready = readable();
            if (Connection* connection = findConnection(id); connection && ready)
                receiveTcp(*connection);
        }
    }
    if (_quit) reason = "quit";
    record("exit reason=" + reason);
}

void Emulator::schedule(long delayMs, Pending pending) {
    pending.due = Clock::now() + std::chrono::milliseconds(delayMs);
    _pending.push_back(std::move(pending));
}

void Emulator::runDue() {
    const auto now = Clock::now();
    std::vector<Pending> due;
    for (auto it = _pending.begin(); it != _pending.end();) {
        if (it->due <= now) {
            due.push_back(std::move(*it));
            it = _pending.erase(it);
        } else {
            ++it;
        }
    }
    for (Pending& pending : due) {
        if (pending.kind == Pending::Kind::Udp) {
            rawSendUdp(pending.bytes, pending.to);
        } else if (pending.kind == Pending::Kind::Connect) {
            connectBack(pending.to);
        } else if (Connection* connection = findConnection(pending.connection)) {
            rawSendTcp(*connection, pending.bytes);
        }
    }
}

// ---- UDP ----

void Emulator::receiveUdp(int fd) {
    // Bounded: at most this many datagrams per wake-up, so TCP is served too.
    static uint8_t buffer[65536];
    for (int i = 0; i < 256; ++i) {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size =
            recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0) return;
        handleDatagram(buffer, size_t(size), from);
    }
}

Bytes Emulator::infoRecord() const {
    Bytes info(48, 0);
    std::memcpy(info.data(), _config.name.data(), std::min<size_t>(10, _config.name.size()));
    std::memcpy(info.data() + 10, _config.devicePassword.data(),
                std::min<size_t>(10, _config.devicePassword.size()));
    put16(&info[20], _config.firmware);
    put32(&info[22], _config.productCode);
    put32(&info[26], _config.serial);
    if (!_config.recordAddressNone)
        putAddressWords(&info[30], _config.recordAddress ? _config.recordAddress : _config.address);
    put32(&info[36], _config.memoryKiB);
    info[40] = _config.busy;
    info[41] = _config.adapterId;
    put32(&info[42], _config.protocolVersion);
    put16(&info[46], _config.recordPort);
    return info;
}

Bytes Emulator::discoveryReply() const {
    const Bytes info = infoRecord();
    Bytes reply(10, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    if (_config.recordVersion == 1) {
        // The oldest record: narrow fields, 32 bytes.
        put16(&reply[8], OpDeviceInfoV1);
        Bytes old(32, 0);
        std::copy(info.begin(), info.begin() + 20, old.begin());
        old[20] = uint8_t(_config.firmware);
        old[21] = uint8_t(_config.productCode);
        put16(&old[22], uint16_t(_config.serial));
        std::copy(info.begin() + 30, info.begin() + 36, old.begin() + 24);
        put16(&old[30], uint16_t(_config.memoryKiB));
        reply.insert(reply.end(), old.begin(), old.end());
        return reply;
    }
    put16(&reply[8], OpPollReply);
    static const size_t recordSizes[] = {0, 32, 41, 46, 48};
    reply.insert(reply.end(), info.begin(), info.begin() + recordSizes[_config.recordVersion]);
    return reply;
}

bool Emulator::connectAllowed(in_addr_t host, const sockaddr_in& sender) const {
    // Traffic stays on loopback, with the host that asked, or on the networks
    // the test named: never towards an address taken blindly from a packet.
    if (isLoopback(host) || host == sender.sin_addr.s_addr) return true;
    for (const auto& [network, mask] : _config.peerNets)
        if ((host & mask) == network) return true;
    return false;
}

void Emulator::rawSendUdp(const Bytes& bytes, const sockaddr_in& to) {
    sendto(_udp, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
}

void Emulator::sendUdp(uint16_t requestOp, Bytes reply, const sockaddr_in& to,
                       size_t statusOffset) {
    const FaultDecision decision = _faults.apply(false, requestOp, &reply, statusOffset);
    if (decision.silent) {
        record("fault silence via=udp op=" + std::to_string(requestOp));
        return;
    }
    if (decision.delayMs > 0) {
        record("fault late via=udp op=" + std::to_string(requestOp) +
               " ms=" + std::to_string(decision.delayMs));
        schedule(decision.delayMs, {{}, Pending::Kind::Udp, 0, to, std::move(reply)});
        return;
    }
    rawSendUdp(reply, to);
}

void Emulator::handleDatagram(const uint8_t* data, size_t size, const sockaddr_in& from) {
    const std::string source = " from=" + endpoint(from);
    if (size < 10) {
        record("bad via=udp reason=short len=" + std::to_string(size) + source);
        return;
    }
    const int family = familyOfId(data);
    const uint16_t op = get16(data + 8);
    if (family != 0 && family != _config.family) {
        record("udp-foreign id=" + idText(data) + " op=" + std::to_string(op) +
               " len=" + std::to_string(size) + source);
        return;
    }
    ++_counts[{0, op}];
    if (Clock::now() < _offlineUntil) {
        record("udp-in op=" + std::to_string(op) + " len=" + std::to_string(size) + source +
               " offline=1");
        return;
    }
    _lastHost = from;
    _haveHost = true;
    switch (op) {
        case OpPoll:
            record("udp-in op=0 len=" + std::to_string(size) + source + " id=" + idText(data));
            if (size < 14) {
                record("bad via=udp reason=short-poll len=" + std::to_string(size) + source);
                return;
            }
            sendUdp(OpPoll, discoveryReply(), from, 0);
            return;
        case OpTcpConnect: {
            if (size < 16 || family != _config.family) {
                record("bad via=udp reason=connect len=" + std::to_string(size) + source);
                return;
            }
            const in_addr_t host = addressOfWords(data + 10);
            const sockaddr_in to = socketAddress(host, get16(data + 14));
            record("udp-in op=7 len=" + std::to_string(size) + source + " host=" + endpoint(to));
            if (!connectAllowed(host, from)) {
                record("connect refused to=" + endpoint(to) + " reason=not-a-test-network");
                return;
            }
            const FaultDecision decision = _faults.apply(false, OpTcpConnect, nullptr, 0);
            if (decision.silent) {
                record("fault silence via=udp op=7");
            } else if (decision.delayMs > 0) {
                record("fault late via=udp op=7 ms=" + std::to_string(decision.delayMs));
                schedule(decision.delayMs, {{}, Pending::Kind::Connect, 0, to, {}});
            } else {
                connectBack(to);
            }
            return;
        }
        case OpDmxOutput:
            plainDmx(data, size, source, 528, "universe", 12);
            return;
        case OpSequencedDmxOutput:
            plainDmx(data, size, source, 526, "sequence", 10);
            return;
        case OpCryptDmxOutput:
            handleCryptDmx(data, size, from);
            return;
        case OpUdpPortSubscription: {
            if (size < 20) {
                record("bad via=udp reason=short op=48 len=" + std::to_string(size) + source);
                return;
            }
            _subscribedPort = get16(data + 18);
            record("subscribe port=" + std::to_string(_subscribedPort) + source);
            Bytes reply(data, data + 18);
            std::memcpy(reply.data(), FamilyIds[_config.family], 8);
            reply.resize(22, 0);
            sendUdp(OpUdpPortSubscription, reply, from, 18);
            return;
        }
        default:
            record("udp-in op=" + std::to_string(op) + " len=" + std::to_string(size) + source +
                   " unhandled=1");
    }
}

void Emulator::plainDmx(const uint8_t* data, size_t size, const std::string& source,
                        size_t expected, const char* label, size_t labelAt) {
    const std::string op = std::to_string(get16(data + 8));
    if (size != expected) {
        record("bad via=udp reason=dmx-size op=" + op + " len=" + std::to_string(size) + source);
        return;
    }
    // The channel count follows the labelled field, the values follow the count.
    const size_t countAt = labelAt + 2;
    const uint16_t count = get16(data + countAt);
    recordDmx("dmx op=" + op + " len=" + std::to_string(size) + source + " " + label + "=" +
                  std::to_string(get16(data + labelAt)) + " count=" + std::to_string(count),
              data + countAt + 2, std::min<size_t>(count, 512));
}

void Emulator::handleCryptDmx(const uint8_t* data, size_t size, const sockaddr_in& from) {
    const std::string source = " from=" + endpoint(from);
    if (size != 576) {
        record("bad via=udp reason=dmx-size op=25 len=" + std::to_string(size) + source);
        return;
    }
    Bytes key;
    using Cipher = Config::Cipher;
    if (_config.cipher == Cipher::SimpleAes) key = _aesKey;
    if (_config.cipher == Cipher::EccAes256) key = _sessionKey;
    if (_config.cipher == Cipher::EccAes128 && _sessionKey.size() == 32)
        key.assign(_sessionKey.begin(), _sessionKey.begin() + 16);
    const uint64_t stamp = get64(data + 10), random = get64(data + 24);
    const uint16_t count = get16(data + 20);
    std::string line = "dmx op=25 len=576" + source + " stamp=" + std::to_string(stamp) +
                       " universe=" + std::to_string(get16(data + 18)) +
                       " count=" + std::to_string(count) + " fixed=" + std::to_string(data[22]) +
                       " counter=" + std::to_string(data[23]);
    Bytes plain(data + 32, data + 576);
    if (key.empty() || !aesCbcDecrypt(key, _linkIv, plain.data(), plain.size())) {
        recordDmx(line + " decrypted=0", nullptr, 0);
        return;
    }
    const bool check = get64(&plain[0]) == stamp && get64(&plain[8]) == random;
    recordDmx(line + " decrypted=1 check=" + (check ? "1" : "0"), &plain[32],
              std::min<size_t>(count, 512));
}

void Emulator::connectBack(const sockaddr_in& to) {
    // A device keeps one command connection: a new request replaces the old one.
    std::vector<int> old;
    for (const Connection& connection : _connections)
        if (!connection.direct) old.push_back(connection.id);
    for (int id : old) closeConnection(id, "replaced");

    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // From the device's own address, so that the host sees whom it asked.
    const sockaddr_in local = socketAddress(_config.address, 0);
    timeval limit{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    if (fd < 0 || bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) != 0) {
        record("connect to=" + endpoint(to) + " ok=0 error=" + std::to_string(errno));
        if (fd >= 0) close(fd);
        return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    nonBlocking(fd);
    Connection connection;
    connection.fd = fd;
    connection.id = _nextConnection++;
    connection.peer = to;
    connection.authenticated = true;  // reverse connections need no login
    _connections.push_back(std::move(connection));
    record("connect to=" + endpoint(to) + " ok=1 conn=" + std::to_string(_connections.back().id));
}

// ---- TCP ----

void Emulator::acceptDirect() {
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    const int fd = accept4(_listener, reinterpret_cast<sockaddr*>(&peer), &length, SOCK_CLOEXEC);
    if (fd < 0) return;
    if (Clock::now() < _offlineUntil) {
        close(fd);
        return;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    nonBlocking(fd);
    Connection connection;
    connection.fd = fd;
    connection.id = _nextConnection++;
    connection.peer = peer;
    connection.direct = true;
    connection.authenticated = !_config.requireLogin;
    _connections.push_back(std::move(connection));
    record("accept from=" + endpoint(peer) + " conn=" + std::to_string(_connections.back().id));
}

Emulator::Connection* Emulator::findConnection(int id) {
    for (Connection& connection : _connections)
        if (connection.id == id) return &connection;
    return nullptr;
}

void Emulator::closeConnection(int id, const std::string& reason) {
    for (auto it = _connections.begin(); it != _connections.end(); ++it) {
        if (it->id != id) continue;
        close(it->fd);
        record("close conn=" + std::to_string(id) + " reason=" + reason);
        _connections.erase(it);
        return;
    }
}

void Emulator::goOffline(const std::string& reason) {
    std::vector<int> ids;
    for (const Connection& connection : _connections) ids.push_back(connection.id);
    for (int id : ids) closeConnection(id, reason);
    _offlineUntil = Clock::now() + std::chrono::milliseconds(_config.restartMs);
}

bool Emulator::rawSendTcp(Connection& connection, const Bytes& bytes) {
    size_t sent = 0;
    const auto limit = Clock::now() + std::chrono::seconds(2);
    while (sent < bytes.size()) {
        const ssize_t n =
            send(connection.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n > 0) {
            sent += size_t(n);
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && Clock::now() < limit) {
            pollfd out{connection.fd, POLLOUT, 0};
            ::poll(&out, 1, 100);
            continue;
        }
        closeConnection(connection.id, "send-failed");
        return false;
    }
    return true;
}

void Emulator::sendTcp(Connection& connection, uint16_t requestOp, Bytes reply,
                       size_t statusOffset) {
    const FaultDecision decision = _faults.apply(true, requestOp, &reply, statusOffset);
    const std::string op = std::to_string(requestOp);
    if (decision.silent) {
        record("fault silence via=tcp op=" + op);
        return;
    }
    if (decision.drop) {
        record("fault drop via=tcp op=" + op);
        closeConnection(connection.id, "fault");
        return;
    }
    if (decision.delayMs > 0) {
        record("fault late via=tcp op=" + op + " ms=" + std::to_string(decision.delayMs));
        schedule(decision.delayMs, {{}, Pending::Kind::Tcp, connection.id, {}, std::move(reply)});
        return;
    }
    rawSendTcp(connection, reply);
}

void Emulator::receiveTcp(Connection& connection) {
    uint8_t buffer[16384];
    const int id = connection.id;
    const ssize_t n = recv(connection.fd, buffer, sizeof buffer, 0);
    if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        closeConnection(id, n == 0 ? "peer-closed" : "error");
        return;
    }
    if (n < 0) return;
    connection.in.insert(connection.in.end(), buffer, buffer + n);
    if (connection.in.size() > (1u << 20)) {
        closeConnection(id, "flooded");
        return;
    }
    Bytes& in = connection.in;
    while (true) {
        // Frames padded to the send buffer end in zeros; no family id starts with one.
        const auto first = std::find_if(in.begin(), in.end(), [](uint8_t b) { return b != 0; });
        in.erase(in.begin(), first);
        if (in.size() < 10) return;
        const int family = familyOfId(in.data());
        if (family != 0 && family != _config.family) {
            if (!connection.resyncing)
                record("bad via=tcp reason=foreign-id id=" + idText(in.data()) +
                       " conn=" + std::to_string(id));
            connection.resyncing = true;
            in.erase(in.begin());
            continue;
        }
        const size_t size = frameLength(in);
        if (size == SIZE_MAX) return;  // more bytes needed
        if (size == 0) {
            if (!connection.resyncing)
                record("bad via=tcp reason=unknown-opcode op=" + std::to_string(get16(&in[8])) +
                       " conn=" + std::to_string(id));
            connection.resyncing = true;
            in.erase(in.begin());
            continue;
        }
        if (in.size() < size) return;
        connection.resyncing = false;
        const Bytes frame(in.begin(), in.begin() + size);
        in.erase(in.begin(), in.begin() + size);
        const bool paddingFollows = !in.empty() && in[0] == 0;
        handleFrame(connection, frame, paddingFollows);
        // The frame may have closed the connection (quit, restart, drop).
        if (!findConnection(id)) return;
    }
}

size_t Emulator::frameLength(const Bytes& in) const {
    const uint16_t op = get16(&in[8]);
    auto zeros = [&](size_t from, size_t to) {
        return std::all_of(in.begin() + from, in.begin() + to, [](uint8_t b) { return b == 0; });
    };
    if (op == OpPoll) {
        // 14-byte poll record (u32 18 at 10) asks for the device information;
        // 42 zero-filled bytes are the TCP poll.
        if (in.size() < 14) return SIZE_MAX;
        return get32(&in[10]) == 18 ? 14 : 42;
    }
    if (op == OpAlive) {
        // Stamped alive (18 bytes) or the 42-byte zero-filled ping.
        if (in.size() < 18) return SIZE_MAX;
        return zeros(10, 18) ? 42 : 18;
    }
    if (const size_t fixed = tcpRequestSize(op)) return fixed;
    if (op >= 256) {
        // Versioned frames without a fixed size carry their length.
        if (in.size() < 22) return SIZE_MAX;
        const uint16_t length = get16(&in[20]);
        return length >= 22 && length <= 4096 ? length : 0;
    }
    return 0;
}

Bytes Emulator::stampedReply(const Bytes& request, size_t size) const {
    Bytes reply(size, 0);
    std::memcpy(reply.data(), FamilyIds[_config.family], 8);
    std::copy(request.begin() + 8, request.begin() + std::min<size_t>(18, request.size()),
              reply.begin() + 8);
    return reply;
}

void Emulator::handleFrame(Connection& connection, const Bytes& frame, bool paddingFollows) {
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    ++_counts[{1, op}];
    record("tcp-in op=" + std::to_string(op) + " len=" + std::to_string(frame.size()) + conn +
           " hex=" + toHex(frame));
    if (!connection.authenticated && op != OpGetSalt && op != OpAuthenticate) {
        record("refused op=" + std::to_string(op) + conn + " reason=login");
        return;
    }
    const uint8_t* p = frame.data();
    switch (op) {
        case OpGetSalt:
        case OpAuthenticate:
            handleLogin(connection, frame);
            return;
        case OpPoll: {
            if (frame.size() == 42 && paddingFollows) {
                record("keep-alive" + conn);
                return;
            }
            Bytes reply = discoveryReply();
            reply.resize(_config.pollReplySize, 0);
            sendTcp(connection, OpPoll, reply, 0);
            return;
        }
        case OpAlive: {
            Bytes reply = frame;
            reply.resize(18, 0);
            std::memcpy(reply.data(), FamilyIds[_config.family], 8);
            sendTcp(connection, OpAlive, reply, 0);
            return;
        }
        case OpOpConnect:
            record("opconnect" + conn);
            return;
        case OpMasterVersion: {
            record("master-version host=" + std::to_string(get32(p + 10)) + conn);
            Bytes reply = stampedReply(frame, 14);
            put32(&reply[10], _config.protocolVersion);
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpSetMode:
            _mode = get16(p + 10);
            record("mode value=" + std::to_string(_mode) + conn);
            if (_config.modeAck) sendTcp(connection, op, frame, 0);
            return;
        case OpSetDmxIoMode:
            record("dmx-io universe=" + std::to_string(get16(p + 10)) +
                   " mode=" + std::to_string(get16(p + 12)) + conn);
            return;
        case OpWriteConfiguration:
        case OpReadConfiguration: {
            const size_t offset = size_t(get16(p + 18)) * 512;
            Bytes reply = stampedReply(frame, op == OpWriteConfiguration ? 22 : 538);
            uint32_t status = 0;
            if (op == OpWriteConfiguration) {
                const size_t length = get16(p + 20);
                if (length > 512 || offset + length > _configMemory.size()) {
                    status = 23;
                } else {
                    std::copy(p + 22, p + 22 + length, _configMemory.begin() + offset);
                    record("config-write block=" + std::to_string(offset / 512) +
                           " length=" + std::to_string(length) + conn);
                }
            } else if (offset >= _configMemory.size()) {
                status = 23;
            } else {
                long length = long(std::min<size_t>(512, _configMemory.size() - offset));
                const long limit = _faults.chunkLimit(true, op);
                if (limit >= 0) length = std::min(length, limit);
                std::copy(_configMemory.begin() + offset, _configMemory.begin() + offset + length,
                          reply.begin() + 26);
            }
            put32(&reply[18], status);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpEccKeyExchange: {
            Bytes reply = stampedReply(frame, 86);
            Bytes fresh, secret;
            if (_ecc.hasFixed() && _ecc.makeFresh(fresh) && _ecc.agree(p + 18, secret)) {
                std::copy(fresh.begin(), fresh.end(), reply.begin() + 22);
                _sessionKey = secret;
                _config.cryptoState = 3;
                record("crypto exchange ok=1" + conn);
            } else {
                put32(&reply[18], 34);
                record("crypto exchange ok=0" + conn);
            }
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetCryptoState: {
            Bytes reply = stampedReply(frame, 22);
            put32(&reply[18], uint32_t(_config.cryptoState));
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpActivateCrypto: {
            Bytes reply = stampedReply(frame, 22);
            if (_config.cryptoState == 3 || _config.cryptoState == 4) {
                _config.cryptoState = 4;
            } else {
                put32(&reply[18], 29);
            }
            record("crypto activate state=" + std::to_string(_config.cryptoState) + conn);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetDmxInfo:
        case OpGetHwUidInfo: {
            // Fixed records at 22: the DMX information (44 bytes) or the hardware id (38).
            const Bytes& value = op == OpGetDmxInfo ? _config.dmxInfo : _config.hwUid;
            Bytes reply = stampedReply(frame, 22 + value.size());
            std::copy(value.begin(), value.end(), reply.begin() + 22);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpGetModuleVersion: {
            Bytes reply = stampedReply(frame, 27);
            reply[22] = p[18];
            put32(&reply[23], _config.moduleVersion);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpFirmwareDate: {
            Bytes reply = stampedReply(frame, 18);
            put64(&reply[10], _config.firmwareDate);
            sendTcp(connection, op, reply, 0);
            return;
        }
        case OpFormatSdCard:
        case OpEraseFile:
        case OpDiskInit:
        case OpDiskStatus:
        case OpDnsDummyResolveQuery:
            sendTcp(connection, op, stampedReply(frame, 22), 18);
            return;
        case OpEraseShow: {
            std::fill(_show.begin(), _show.end(), 0xFF);
            record("erase-show" + conn);
            if (_config.eraseAck == 0) return;
            Bytes ack(p, p + 10);
            if (_config.eraseAck == 8) ack.resize(9);
            if (_config.eraseDelayMs) {
                // The erase itself takes time; faults add to it.
                Bytes copy = ack;
                const FaultDecision decision = _faults.apply(true, op, &copy, 0);
                if (decision.silent || decision.drop) {
                    record("fault silence via=tcp op=33");
                    if (decision.drop) closeConnection(connection.id, "fault");
                    return;
                }
                schedule(long(_config.eraseDelayMs) + decision.delayMs,
                         {{}, Pending::Kind::Tcp, connection.id, {}, std::move(copy)});
                return;
            }
            sendTcp(connection, op, ack, 0);
            return;
        }
        case OpWriteShow:
        case OpReadShow: {
            const uint64_t address = get64(p + 18);
            const size_t length = get16(p + 26);
            const bool inside =
                length <= 512 && address <= _show.size() && length <= _show.size() - address;
            Bytes reply = stampedReply(frame, op == OpWriteShow ? 22 : 536);
            if (!inside) {
                put32(&reply[18], 23);
            } else if (op == OpWriteShow) {
                std::copy(p + 28, p + 28 + length, _show.begin() + long(address));
            } else {
                long returned = long(length);
                const long limit = _faults.chunkLimit(true, op);
                if (limit >= 0) returned = std::min(returned, limit);
                put16(&reply[22], uint16_t(returned));
                std::copy(_show.begin() + long(address), _show.begin() + long(address) + returned,
                          reply.begin() + 24);
            }
            record(std::string(op == OpWriteShow ? "show-write" : "show-read") +
                   " address=" + std::to_string(address) + " length=" + std::to_string(length) +
                   " ok=" + (inside ? "1" : "0") + conn);
            sendTcp(connection, op, reply, 18);
            return;
        }
        case OpUsbOverOrbNet:
            handleUsb(connection, frame);
            return;
        case OpRdm:
            record("rdm universe=" + std::to_string(get16(p + 18)) +
                   " length=" + std::to_string(get16(p + 276)) + conn);
            return;
        case OpQuit:
            closeConnection(connection.id, "quit");
            return;
        case OpRestart:
            record("restart" + conn);
            goOffline("restart");
            return;
        case OpEnterBootloader:
            record("bootloader" + conn);
            goOffline("bootloader");
            return;
        default:
            record("unhandled op=" + std::to_string(op) + conn);
            return;
    }
}

void Emulator::handleLogin(Connection& connection, const Bytes& frame) {
    const uint16_t op = get16(&frame[8]);
    const std::string conn = " conn=" + std::to_string(connection.id);
    if (op == OpGetSalt) {
        Bytes reply = stampedReply(frame, 54);
        randomBytes(connection.salt, 32);
        connection.saltValid = true;
        std::copy(connection.salt, connection.salt + 32, reply.begin() + 22);
        sendTcp(connection, op, reply, 18);
        return;
    }
    // Login name: at most 31 bytes, zero-padded to 32.
    uint8_t expectedLogin[32] = {};
    std::memcpy(expectedLogin, _config.login.data(), std::min<size_t>(31, _config.login.size()));
    std::string reason;
    if (_loginPrefix.empty()) {
        reason = "no-prefix";
    } else if (!connection.saltValid || std::memcmp(&frame[50], connection.salt, 32) != 0) {
        reason = "salt";
    } else if (std::memcmp(&frame[18], expectedLogin, 32) != 0) {
        reason = "login";
    } else {
        Bytes key = _loginPrefix;
        key.insert(key.end(), _config.password.begin(), _config.password.end());
        const Bytes mac = hmacSha256(key, frame.data(), 82);
        std::fill(key.begin(), key.end(), 0);
        if (mac.size() != 32 || std::memcmp(mac.data(), &frame[82], 32) != 0) reason = "hmac";
    }
    // A salt serves one login attempt.
    connection.saltValid = false;
    connection.authenticated = connection.authenticated || reason.empty();
    record(std::string("login ok=") + (reason.empty() ? "1" : "0") +
           (reason.empty() ? "" : " reason=" + reason) + conn);
    Bytes reply = stampedReply(frame, 22);
    put32(&reply[18], reason.empty() ? 0 : 10);
    sendTcp(connection, op, reply, 18);
}

void Emulator::handleUsb(Connection& connection, const Bytes& frame) {
    const uint8_t* p = frame.data();
    const uint8_t type = p[24], request = p[25];
    const uint16_t value = get16(p + 26), index = get16(p + 28), length = get16(p + 286);
    const bool in = type & 0x80;
    Bytes reply = stampedReply(frame, 279);
    uint8_t* data = &reply[22];
    size_t moved = 0;
    uint32_t status = 0;
    if (type == 0xC0 && request == 0x41) {
        // The device's own name, zero-padded to the asked length.
        moved = std::min<size_t>(length, 256);
        std::memcpy(data, _config.usbName.data(), std::min(moved, _config.usbName.size()));
    } else if (type == 0x80 && request == 6 && value == 0x0100) {
        static const uint8_t descriptor[18] = {18, 1, 0, 2, 0xFF, 0, 0, 64, 0,
                                               0,  0, 0, 0, 1,    1, 2, 3,  1};
        moved = std::min<size_t>(length, 18);
        std::memcpy(data, descriptor, moved);
    } else if (request == 0x21 && index == 0 && in) {
        // The USB form of the link agreement: the device offers its fresh key first.
        Bytes fresh;
        if (length == 64 && _ecc.hasFixed() && _ecc.makeFresh(fresh)) {
            std::copy(fresh.begin(), fresh.end(), data);
            moved = 64;
        } else {
            status = 34;
        }
    } else if (request == 0x21 && index == 0) {
        Bytes secret;
        if (length == 64 && _ecc.agree(p + 30, secret)) {
            _sessionKey = secret;
            _config.cryptoState = 3;
            moved = 64;
        } else {
            status = 34;
        }
    } else if (request == 0x21 && index == 1 && in) {
        data[0] = uint8_t(_config.cryptoState);
        moved = 1;
    } else if (request == 0x21 && index == 1) {
        if (_config.cryptoState == 3) _config.cryptoState = 4;
        moved = std::min<size_t>(length, 256);
    } else {
        status = 19;
    }
    reply[278] = uint8_t(moved);
    put32(&reply[18], status);
    record("usb type=" + std::to_string(type) + " request=" + std::to_string(request) +
           " value=" + std::to_string(value) + " index=" + std::to_string(index) +
           " length=" + std::to_string(length) + " status=" + std::to_string(status) +
           (in ? "" : " data=" + toHex(p + 30, std::min<size_t>(length, 256))) +
           " conn=" + std::to_string(connection.id));
    sendTcp(connection, OpUsbOverOrbNet, reply, 18);
}

// ---- control ----

void Emulator::acceptControl() {
    const int fd = accept4(_control, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    if (fd >= 0 && _controlClients.size() < 8) {
        _controlClients[fd];
    } else if (fd >= 0) {
        close(fd);
    }
}

void Emulator::serveControl(int fd, std::string& buffer, bool& closed) {
    char chunk[4096];
    const ssize_t n = recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) {
        closed = n == 0 || (errno != EAGAIN && errno != EINTR);
        return;
    }
    buffer.append(chunk, size_t(n));
    if (buffer.size() > (1u << 20)) {
        closed = true;
        return;
    }
    size_t end;
    while ((end = buffer.find('\n')) != std::string::npos) {
        const std::string line = buffer.substr(0, end);
        buffer.erase(0, end + 1);
        const std::string answer = command(line) + "\n";
        // Control answers are short; a client that does not read loses them.
        [[maybe_unused]] ssize_t ignored = send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
    }
}

std::string Emulator::command(const std::string& line) {
    std::istringstream words(line);
    std::string verb;
    words >> verb;
    std::string rest;
    std::getline(words, rest);
    rest.erase(0, rest.find_first_not_of(' '));
    auto arg = [&](size_t index) {
        std::istringstream split(rest);
        std::string word;
        for (size_t i = 0; i <= index; ++i)
            if (!(split >> word)) return std::string();
        return word;
    };
    Bytes bytes;
    if (verb == "ping") return "ok pong";
    if (verb == "quit") {
        _quit = true;
        return "ok";
    }
    if (verb == "fault") {
        FaultRule rule;
        std::string error;
        if (!FaultRule::parse(rest, rule, error)) return "error " + error;
        _faults.add(rule);
        return "ok " + rule.toString();
    }
    if (verb == "clear") {
        _faults.clear();
        return "ok";
    }
    if (verb == "drop") {
        std::vector<int> ids;
        for (const Connection& connection : _connections) ids.push_back(connection.id);
        for (int id : ids) closeConnection(id, "dropped");
        return "ok " + std::to_string(ids.size());
    }
    if (verb == "connections") return "ok " + std::to_string(_connections.size());
    if (verb == "tcp-send") {
        if (!fromHex(rest, bytes) || bytes.empty()) return "error hex expected";
        std::vector<int> ids;
        for (const Connection& connection : _connections)
            if (connection.authenticated) ids.push_back(connection.id);
        size_t sent = 0;
        for (int id : ids)
            if (Connection* connection = findConnection(id))
                sent += rawSendTcp(*connection, bytes) ? 1 : 0;
        return "ok " + std::to_string(sent);
    }
    if (verb == "udp-send" || verb == "dmx-input") {
        sockaddr_in to = _lastHost;
        if (verb == "dmx-input") {
            // An input frame of a universe, to the port the host subscribed.
            Bytes values;
            const std::string universe = arg(0);
            if (universe.empty() || !fromHex(arg(1), values) || values.size() > 512)
                return "error dmx-input UNIVERSE HEX";
            bytes.assign(528, 0);
            std::memcpy(bytes.data(), FamilyIds[_config.family], 8);
            put16(&bytes[8], OpDmxInput);
            put16(&bytes[12], uint16_t(std::stoul(universe)));
            put16(&bytes[14], uint16_t(values.size()));
            std::copy(values.begin(), values.end(), bytes.begin() + 16);
            if (_subscribedPort) to.sin_port = htons(_subscribedPort);
        } else {
            if (!fromHex(arg(0), bytes) || bytes.empty()) return "error hex expected";
            const std::string target = arg(1);
            const size_t colon = target.find(':');
            in_addr_t address = 0;
            if (!target.empty()) {
                if (colon == std::string::npos || !parseAddress(target.substr(0, colon), address))
                    return "error target ADDRESS:PORT";
                to = socketAddress(address, uint16_t(std::stoul(target.substr(colon + 1))));
            }
        }
        if (!_haveHost && to.sin_port == 0) return "error no host known yet";
        if (!connectAllowed(to.sin_addr.s_addr, _lastHost)) return "error not a test network";
        rawSendUdp(bytes, to);
        return "ok " + endpoint(to);
    }
    if (verb == "fuzz-udp") {
        long count = 0;
        try {
            count = std::stol(arg(0));
        } catch (...) {
            return "error fuzz-udp COUNT [SEED]";
        }
        if (count <= 0 || count > 100000) return "error count 1..100000";
        const std::string seed = arg(1);
        return fuzzUdp(count, seed.empty() ? 1u : unsigned(std::stoul(seed)));
    }
    if (verb == "set") {
        const std::string key = arg(0);
        std::string value = rest.size() > key.size() ? rest.substr(key.size() + 1) : "";
        if (key == "crypto-state" || key == "busy" || key == "serial" || key == "name" ||
            key == "record-address" || key == "login" || key == "password" || key == "mode-ack" ||
            key == "erase-ack" || key == "erase-delay-ms" || key == "firmware" ||
            key == "protocol-version" || key == "adapter-id" || key == "memory-kib" ||
            key == "usb-name" || key == "record-version" || key == "poll-reply-size" ||
            key == "record-port" || key == "module-version" || key == "restart-ms") {
            std::string error;
            if (!_config.set(key, value, error)) return "error " + error;
            return "ok";
        }
        return "error cannot set " + key + " while running";
    }
    if (verb == "count") {
        const bool tcp = arg(0) == "tcp";
        if (!tcp && arg(0) != "udp") return "error count tcp|udp OPCODE";
        try {
            const auto it = _counts.find({tcp ? 1 : 0, std::stoi(arg(1))});
            return "ok " + std::to_string(it == _counts.end() ? 0 : it->second);
        } catch (...) {
            return "error count tcp|udp OPCODE";
        }
    }
    if (verb == "mode") return "ok " + std::to_string(_mode);
    if (verb == "crypto-state") return "ok " + std::to_string(_config.cryptoState);
    if (verb == "session-key") return "ok " + toHex(_sessionKey);
    if (verb == "public-key") return "ok " + toHex(_ecc.fixedPublicCompressed());
    if (verb == "show" || verb == "config-memory") {
        const Bytes& memory = verb == "show" ? _show : _configMemory;
        size_t address = 0, length = 0;
        try {
            address = std::stoul(arg(0), nullptr, 0);
            length = std::stoul(arg(1), nullptr, 0);
        } catch (...) {
            return "error " + verb + " ADDRESS LENGTH";
        }
        if (address > memory.size() || length > memory.size() - address || length > 65536)
            return "error outside the memory";
        return "ok " + toHex(memory.data() + address, length);
    }
    return "error unknown command " + verb;
}

std::string Emulator::fuzzUdp(long count, unsigned seed) {
    if (!_haveHost) return "error no host known yet";
    std::mt19937 random(seed);
    std::vector<Bytes> seeds;
    seeds.push_back(discoveryReply());
    Bytes dmx(528, 0);
    std::memcpy(dmx.data(), FamilyIds[_config.family], 8);
    put16(&dmx[8], OpDmxInput);
    seeds.push_back(dmx);
    Bytes subscription(22, 0);
    std::memcpy(subscription.data(), FamilyIds[_config.family], 8);
    put16(&subscription[8], OpUdpPortSubscription);
    seeds.push_back(subscription);
    for (long i = 0; i < count; ++i) {
        Bytes bytes = seeds[random() % seeds.size()];
        switch (random() % 4) {
            case 0:
                bytes.resize(random() % bytes.size());
                break;  // short
            case 1:
                bytes.resize(bytes.size() + 1 + random() % 1400, uint8_t(random()));
                break;
            case 2:  // flipped bytes, family id kept so the frame reaches its handler
                for (int flips = 1 + random() % 8; flips > 0; --flips)
                    if (bytes.size() > 10)
                        bytes[10 + random() % (bytes.size() - 10)] ^= uint8_t(1 + random() % 255);
                break;
            default:  // another opcode, random length
                put16(&bytes[8], uint16_t(random() % 300));
                bytes.resize(10 + random() % 600, 0);
        }
        rawSendUdp(bytes, _lastHost);
        // Paced so that the host's receive buffer is not simply overrun.
        if (i % 32 == 31) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    record("fuzz-udp count=" + std::to_string(count) + " seed=" + std::to_string(seed));
    return "ok " + std::to_string(count);
}

}  // namespace emu
