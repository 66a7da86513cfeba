#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "Emulator.h"
#include "Sockets.h"

// The control socket of the test.
namespace emu {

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
        std::string answer;
        try {
            answer = command(line) + "\n";
        } catch (const std::exception&) {
            // A number that does not parse, from the test's own command line.
            answer = "error bad argument\n";
        }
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
    if (std::string answer; serviceCommand(verb, rest, answer)) return answer;
    if (std::string answer; cloudCommand(verb, rest, answer)) return answer;
    if (std::string answer; parvo11Command(verb, rest, answer)) return answer;
    if (std::string answer; varnCommand(verb, rest, answer)) return answer;
    if (std::string answer; _storage.command(verb, rest, answer)) return answer;
    if (std::string answer; _remote.command(verb, rest, answer)) return answer;
    if (std::string answer; _rdm.command(verb, rest, answer)) return answer;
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
            key == "record-port" || key == "module-version" || key == "restart-ms" ||
            key == "key-drop-ms") {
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
