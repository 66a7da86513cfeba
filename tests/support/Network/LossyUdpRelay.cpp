#include "support/Network/LossyUdpRelay.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>

#include "support/Network/TestUdpSocket.h"

namespace {
int opcodeOf(const std::vector<uint8_t>& bytes) {
    return bytes.size() < 10 ? -1 : bytes[8] | (bytes[9] << 8);
}
}  // namespace

LossyUdpRelay::LossyUdpRelay(const std::string& address, uint16_t port, const std::string& target,
                             uint16_t targetPort, uint32_t seed,
                             const std::vector<std::string>& broadcasts)
    : _targetPort(targetPort), _random{{std::mt19937(seed), std::mt19937(seed + 1)}} {
    in_addr targetAddress{};
    if (inet_pton(AF_INET, target.c_str(), &targetAddress) != 1) return;
    _target = targetAddress.s_addr;
    _fds.push_back(bindTestUdpSocket(address, port));
    for (const std::string& broadcast : broadcasts)
        _fds.push_back(bindTestUdpSocket(broadcast, port));
    if (std::find(_fds.begin(), _fds.end(), -1) != _fds.end()) return;
    _ready = true;
    _thread = std::thread([this] { serve(); });
}

LossyUdpRelay::~LossyUdpRelay() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    for (int fd : _fds)
        if (fd >= 0) close(fd);
}

void LossyUdpRelay::setFaults(Direction direction, const Faults& faults) {
    std::lock_guard<std::mutex> lock(_mutex);
    _faults[direction] = faults;
}

void LossyUdpRelay::dropOpcode(Direction direction, int opcode) {
    std::lock_guard<std::mutex> lock(_mutex);
    _dropOpcode[direction] = opcode;
}

LossyUdpRelay::Counts LossyUdpRelay::counts(Direction direction) const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _counts[direction];
}

unsigned LossyUdpRelay::sentWithOpcode(Direction direction, int opcode) const {
    std::lock_guard<std::mutex> lock(_mutex);
    for (const auto& entry : _sentByOpcode[direction])
        if (entry.first == opcode) return entry.second;
    return 0;
}

bool LossyUdpRelay::quiet() const {
    std::lock_guard<std::mutex> lock(_mutex);
    if (_busy || !_pending.empty()) return false;
    for (const auto& held : _heldBack)
        if (!held.empty()) return false;
    // Under the lock: the serve thread marks itself busy before it reads a socket.
    for (int fd : _fds) {
        int waiting = 0;
        if (::ioctl(fd, FIONREAD, &waiting) != 0 || waiting > 0) return false;
    }
    return true;
}

bool LossyUdpRelay::replay(Direction direction, int opcode) {
    Pending again{std::chrono::steady_clock::now(), direction, {}};
    {
        std::lock_guard<std::mutex> lock(_mutex);
        for (const auto& bytes : _lastSent[direction])
            if (opcodeOf(bytes) == opcode) again.bytes = bytes;
    }
    if (again.bytes.empty()) return false;
    sendNow(again);
    return true;
}

void LossyUdpRelay::take(Direction direction, std::vector<uint8_t> bytes) {
    std::lock_guard<std::mutex> lock(_mutex);
    Counts& counts = _counts[direction];
    ++counts.received;
    const Faults& faults = _faults[direction];
    std::mt19937& random = _random[direction];
    std::uniform_real_distribution<double> share(0.0, 1.0);
    // Every draw is made for every datagram, so one fault's rate leaves the others' draws alone.
    const bool lost = share(random) < faults.loss;
    const bool doubled = share(random) < faults.duplicate;
    const bool held = share(random) < faults.reorder;
    const unsigned jitter = faults.jitterMs ? unsigned(random() % (faults.jitterMs + 1)) : 0;
    if (lost || opcodeOf(bytes) == _dropOpcode[direction]) {
        ++counts.dropped;
        return;
    }
    const auto now = std::chrono::steady_clock::now();
    Pending pending{now + std::chrono::milliseconds(faults.delayMs + jitter), direction,
                    std::move(bytes)};
    // What was held back leaves right after this one.
    std::vector<Pending> released;
    released.swap(_heldBack[direction]);
    for (Pending& late : released) late.due = pending.due + std::chrono::milliseconds(1);
    if (doubled) {
        ++counts.doubled;
        Pending twice = pending;
        twice.due += std::chrono::milliseconds(1);
        _pending.push_back(std::move(twice));
    }
    if (held && released.empty()) {
        ++counts.heldBack;
        // Not held for ever: a link that goes quiet still delivers it.
        pending.due += std::chrono::milliseconds(200);
        _heldBack[direction].push_back(std::move(pending));
    } else {
        _pending.push_back(std::move(pending));
    }
    for (Pending& late : released) _pending.push_back(std::move(late));
}

void LossyUdpRelay::sendNow(const Pending& pending) {
    sockaddr_in to{};
    to.sin_family = AF_INET;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        if (pending.direction == ToHost && !_hostPort) return;
        to.sin_addr.s_addr = pending.direction == ToDevice ? _target : _host;
        to.sin_port = htons(pending.direction == ToDevice ? _targetPort : _hostPort);
        ++_counts[pending.direction].sent;
        const int opcode = opcodeOf(pending.bytes);
        auto& byOpcode = _sentByOpcode[pending.direction];
        auto it = std::find_if(byOpcode.begin(), byOpcode.end(),
                               [opcode](const auto& entry) { return entry.first == opcode; });
        if (it == byOpcode.end())
            byOpcode.emplace_back(opcode, 1);
        else
            ++it->second;
        auto& last = _lastSent[pending.direction];
        auto same = std::find_if(last.begin(), last.end(),
                                 [opcode](const auto& bytes) { return opcodeOf(bytes) == opcode; });
        if (same == last.end())
            last.push_back(pending.bytes);
        else
            *same = pending.bytes;
    }
    sendto(_fds[0], pending.bytes.data(), pending.bytes.size(), 0, reinterpret_cast<sockaddr*>(&to),
           sizeof to);
}

void LossyUdpRelay::serve() {
    // Bounded: a forgotten relay stops on its own after three minutes.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(3);
    std::vector<pollfd> entries;
    for (int fd : _fds) entries.push_back({fd, POLLIN, 0});
    while (!_stop && std::chrono::steady_clock::now() < deadline) {
        std::vector<Pending> due;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            const auto now = std::chrono::steady_clock::now();
            // A held-back datagram that nothing followed leaves when its longest hold ends.
            for (auto& held : _heldBack) {
                auto expired = std::stable_partition(
                    held.begin(), held.end(), [now](const Pending& p) { return p.due > now; });
                for (auto it = expired; it != held.end(); ++it) _pending.push_back(std::move(*it));
                held.erase(expired, held.end());
            }
            auto split = std::stable_partition(_pending.begin(), _pending.end(),
                                               [now](const Pending& p) { return p.due > now; });
            due.assign(std::make_move_iterator(split), std::make_move_iterator(_pending.end()));
            _pending.erase(split, _pending.end());
            _busy = !due.empty();
        }
        std::stable_sort(due.begin(), due.end(),
                         [](const Pending& a, const Pending& b) { return a.due < b.due; });
        for (const Pending& pending : due) sendNow(pending);
        setBusy(false);
        if (::poll(entries.data(), entries.size(), 1) <= 0) continue;
        for (const pollfd& entry : entries) {
            if (!(entry.revents & POLLIN)) continue;
            setBusy(true);
            std::vector<uint8_t> bytes(2048);
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t count = recvfrom(entry.fd, bytes.data(), bytes.size(), 0,
                                           reinterpret_cast<sockaddr*>(&from), &fromLength);
            if (count < 0) {
                setBusy(false);
                continue;
            }
            bytes.resize(size_t(count));
            const bool fromDevice =
                from.sin_addr.s_addr == _target && ntohs(from.sin_port) == _targetPort;
            if (!fromDevice) {
                std::lock_guard<std::mutex> lock(_mutex);
                _host = from.sin_addr.s_addr;
                _hostPort = ntohs(from.sin_port);
            }
            take(fromDevice ? ToHost : ToDevice, std::move(bytes));
            setBusy(false);
        }
    }
}

void LossyUdpRelay::setBusy(bool busy) {
    std::lock_guard<std::mutex> lock(_mutex);
    _busy = busy;
}
