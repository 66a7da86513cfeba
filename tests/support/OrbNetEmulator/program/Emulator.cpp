/*
 * Runs the emulated device around a single poll loop. run opens the record, parses the fault
 * rules, loads the secrets, installs signal handling and binds the sockets, then prints the ready
 * line and enters loop. Each turn of loop collects the open descriptors, waits, performs scheduled
 * sends through runDue and passes readable sockets to their handlers. Delayed work waits in
 * _pending, and pollTimeoutMs wakes the loop for it. Pending sends and loop refer to a connection
 * by id and look it up again before use, since it may be gone by then.
 */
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

#include "Sockets.h"

namespace emu {

namespace {
// Read end first, write end second. The pair belongs to the process and not to an Emulator, so two
// of them must not run at once.
int gSignalPipe[2] = {-1, -1};

// A signal handler may call only async-signal-safe functions, and write is one. The pipe does not
// block, so when it is full the byte is dropped, which loses nothing: one unread byte already
// wakes the loop.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] ssize_t ignored = write(gSignalPipe[1], &byte, 1);
}
}  // namespace

// Needs a Config that has been through finish: the buffers take their sizes from showMemory and
// configSize, and the copies rely on its check that the data fits. Show memory beyond the given
// data starts as 0xFF, config memory as 0.
Emulator::Emulator(Config& config)
    : _config(config), _show(config.showMemory, 0xFF), _configMemory(config.configSize, 0) {
    std::copy(config.showData.begin(), config.showData.end(), _show.begin());
    std::copy(config.configData.begin(), config.configData.end(), _configMemory.begin());
    defaultCurrentIp();
    fillParvo11Record();
    fillVarnRecord();
    fillEk1Record();
    fillDrune5ARecord();
    gateDrune3A();
}

// Also serves after a failed openSockets, where members still below zero were not opened. Closing
// a Unix socket leaves its file behind, hence the unlink.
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

// Flushed line by line, so a test can read records while the emulator runs and a kill loses no
// finished line. Without an open record the line is dropped.
void Emulator::record(const std::string& line) {
    if (!_record) return;
    std::fputs((line + "\n").c_str(), _record);
    std::fflush(_record);
}

// Reads _arrival, which must hold the datagram's receive time before this is called. Level 0
// writes nothing, 1 the fields and the time, 2 the channel values in hex as well.
void Emulator::recordDmx(const std::string& fields, const uint8_t* values, size_t count) {
    if (_config.recordDmx == 0) return;
    // The arrival in microseconds from the start: a test reads the rate and the gaps from it.
    const auto at =
        std::chrono::duration_cast<std::chrono::microseconds>(_arrival - _startedAt).count();
    const std::string timed = fields + " us=" + std::to_string(at);
    record(_config.recordDmx == 2 ? timed + " data=" + toHex(values, count) : timed);
}

// A missing or wrongly sized secret is reported but does not stop the program. The Bytes member is
// cleared in that case, so a value of the wrong length is not kept.
void Emulator::loadSecrets() {
    std::string error;
    if (!readSecret(_config.secrets, _config.loginPrefixSecret, _loginPrefix, error) ||
        _loginPrefix.size() != 15) {
        _loginPrefix.clear();
        std::fprintf(stderr, "orbnet-emulator: no 15-byte login prefix (%s); logins are refused\n",
                     error.c_str());
    }
    using Cipher = Config::Cipher;
    // Without a link cipher only the login prefix is needed. SimpleAes goes on to load the IV and
    // an AES key, the ECC ciphers the IV and the private scalar.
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

// A false return can leave earlier sockets open; they are already held in members, which the
// destructor closes.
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
    // A Varn takes its DMX on the record's direct-connection port, beside the polls on its own.
    const uint16_t direct =
        _config.recordPort ? _config.recordPort : (_config.tcpPort ? _config.tcpPort : 2431);
    // When both ports are equal, the main socket already receives this traffic and no second one
    // is bound. Joining _broadcastSockets makes loop read the new socket through receiveUdp like
    // the others.
    if (isVarn() && direct != _config.udpPort) {
        const int fd = boundUdp(_config.address, direct);
        if (fd < 0) {
            std::fprintf(stderr, "orbnet-emulator: cannot bind UDP %s:%u: %s\n",
                         addressText(_config.address).c_str(), direct, strerror(errno));
            return false;
        }
        _broadcastSockets.push_back(fd);
    }
    if (_config.tcpPort) {
        _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const int on = 1;
        // Lets a new run bind the port while connections of an earlier one are still in TIME_WAIT.
        setsockopt(_listener, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        const sockaddr_in local = socketAddress(_config.address, _config.tcpPort);
        if (_listener < 0 ||
            bind(_listener, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
            listen(_listener, 8) != 0) {
            std::fprintf(stderr, "orbnet-emulator: cannot listen on TCP %s:%u: %s\n",
                         addressText(_config.address).c_str(), _config.tcpPort, strerror(errno));
            return false;
        }
        // A connection can vanish between poll and accept; a blocking accept would then halt the
        // whole loop.
        nonBlocking(_listener);
    }
    if (!_config.controlPath.empty()) {
        sockaddr_un local{};
        local.sun_family = AF_UNIX;
        // Greater-or-equal keeps one byte for the terminating NUL that strcpy writes.
        if (_config.controlPath.size() >= sizeof local.sun_path) {
            std::fprintf(stderr, "orbnet-emulator: control path too long\n");
            return false;
        }
        std::strcpy(local.sun_path, _config.controlPath.c_str());
        // bind fails on an existing path, so a socket file left by an earlier run has to go first.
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

// Returns 2 for a record file or fault rule that cannot be used, 3 when the pipe or a socket
// fails, and 0 once the loop has ended. The record is opened for appending, so lines from an
// earlier run stay.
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
    // The pipe must exist before the handlers are installed, since onSignal writes to it.
    if (pipe2(gSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return 3;
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Writing to a connection the peer has closed then fails with EPIPE instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);
    if (!openSockets()) return 3;

    _end = Clock::now() + std::chrono::seconds(_config.timeLimit);
    const Bytes publicKey = _ecc.fixedPublicCompressed();
    std::printf("ready address=%s udp=%u tcp=%u family=%s serial=%u%s%s\n",
                addressText(_config.address).c_str(), _config.udpPort, _config.tcpPort,
                FamilyIds[_config.family], _config.serial,
                publicKey.empty() ? "" : " public-key=", toHex(publicKey).c_str());
    // stdout is fully buffered when it is a pipe, so without the flush a waiting test would not
    // see the ready line.
    std::fflush(stdout);
    // The start on the host's steady clock, which a test's own clock reads alike: the records'
    // arrivals are then times of the test's.
    const auto startUs =
        std::chrono::duration_cast<std::chrono::microseconds>(_startedAt.time_since_epoch());
    // A record's us added to clock-us gives the arrival on the steady clock: clock-us=5000000 and
    // us=1500 make 5001500.
    record("start family=" + std::string(FamilyIds[_config.family]) + " serial=" +
           std::to_string(_config.serial) + " clock-us=" + std::to_string(startUs.count()));
    loop();
    close(gSignalPipe[0]);
    close(gSignalPipe[1]);
    return 0;
}

// Waits for the earliest of the time limit, the next pending entry and 200 ms from now. The cast
// drops fractions, so 12.7 ms becomes 12 and the rest passes in turns with a zero wait. An overdue
// entry would give a negative wait, which poll takes as endless, hence the floor of 0.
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
        // The order of the watch calls must match the readable calls below, which walk fds by
        // position. A new socket has to be added at the same place in both.
        auto watch = [&](int fd) { fds.push_back({fd, POLLIN, 0}); };
        watch(gSignalPipe[0]);
        watch(_udp);
        for (int fd : _broadcastSockets) watch(fd);
        if (_listener >= 0) watch(_listener);
        if (_control >= 0) watch(_control);
        // Descriptors and ids are copied for this turn, so the handlers below can change the
        // containers. A connection made during the turn is first polled in the next one.
        std::vector<int> clients;
        for (auto& [fd, text] : _controlClients) watch(fd), clients.push_back(fd);
        std::vector<int> connectionIds;
        for (Connection& connection : _connections)
            watch(connection.fd), connectionIds.push_back(connection.id);

        const int ready = ::poll(fds.data(), fds.size(), pollTimeoutMs());
        // A signal interrupts poll with EINTR; the turn then ends at the ready test, and the next
        // poll finds the byte in the pipe.
        if (ready < 0 && errno != EINTR) break;
        runDue();
        if (ready <= 0) continue;
        size_t index = 0;
        // Any event bit counts, not just POLLIN, so a hang-up or an error reaches the handler too.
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
            // The entry is erased only after serveControl has returned, because the call works on
            // a reference to the text stored in it.
            if (closed) {
                close(fd);
                _controlClients.erase(fd);
            }
        }
        for (int id : connectionIds) {
            // Called before the lookup so that index moves on even when the connection is gone;
            // otherwise later connections would be given the wrong results.
            const bool ready = readable();
            if (Connection* connection = findConnection(id); connection && ready)
                receiveTcp(*connection);
        }
    }
    if (_quit) reason = "quit";
    record("exit reason=" + reason);
}

// Even a delay of 0 is not handled here but at the next runDue.
void Emulator::schedule(long delayMs, Pending pending) {
    pending.due = Clock::now() + std::chrono::milliseconds(delayMs);
    _pending.push_back(std::move(pending));
}

// Takes the due entries out first, so that handling one can schedule another without disturbing
// the iteration. They go in scheduling order, not by due time: if an entry set for 30 ms was
// queued before one set for 10 ms and both are due, the 30 ms one goes first.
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
            // Reached only while the connection still exists; bytes for one that has gone in the
            // meantime are dropped.
            rawSendTcp(*connection, pending.bytes);
        }
    }
}

}  // namespace emu
