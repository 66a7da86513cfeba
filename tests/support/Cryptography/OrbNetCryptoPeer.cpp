#include "support/Cryptography/OrbNetCryptoPeer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

#include "Network/Qor_HostAddress.h"

namespace {
constexpr size_t HeadSize = 18;

uint16_t u16At(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
void putU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = uint8_t(v >> (8 * i));
}
}  // namespace

OrbNetCryptoPeer::OrbNetCryptoPeer(const std::string& family) : _family(family) {
    int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    if (::bind(listener, reinterpret_cast<sockaddr*>(&address), length) == 0 &&
        ::listen(listener, 1) == 0 &&
        ::getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) == 0 &&
        _host.connectToHost(Qor_HostAddress(0x7F000001u), ntohs(address.sin_port), 2000))
        _peer = ::accept(listener, nullptr, nullptr);
    ::close(listener);
    if (_peer >= 0) _thread = std::thread([this] { serve(); });
}

OrbNetCryptoPeer::~OrbNetCryptoPeer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_peer >= 0) ::close(_peer);
}

void OrbNetCryptoPeer::setStates(std::vector<uint32_t> states) {
    std::lock_guard<std::mutex> lock(_mutex);
    _states = std::move(states);
    _nextState = 0;
}

void OrbNetCryptoPeer::setSwitchReply(uint32_t status, uint32_t stateAfter) {
    std::lock_guard<std::mutex> lock(_mutex);
    _switchStatus = status;
    _stateAfterSwitch = stateAfter;
}

int OrbNetCryptoPeer::requests(uint16_t opCode) const {
    std::lock_guard<std::mutex> lock(_mutex);
    auto found = _counts.find(opCode);
    return found == _counts.end() ? 0 : found->second;
}

std::vector<std::vector<uint8_t>> OrbNetCryptoPeer::received() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _received;
}

bool OrbNetCryptoPeer::readExact(uint8_t* buffer, size_t size) {
    size_t got = 0;
    while (got < size && !_stop) {
        pollfd entry{_peer, POLLIN, 0};
        if (::poll(&entry, 1, 50) <= 0) continue;
        ssize_t n = ::recv(_peer, buffer + got, size - got, 0);
        if (n <= 0) return false;
        got += size_t(n);
    }
    return got == size;
}

void OrbNetCryptoPeer::reply(const uint8_t* request, uint32_t word, const uint8_t* key) {
    std::vector<uint8_t> out(key ? 86 : 22, 0);
    std::memcpy(out.data(), _family.data(), 8);
    std::memcpy(out.data() + 8, request + 8, 10);  // opcode and stamp echoed
    putU32(out.data() + 18, word);
    if (key) std::memcpy(out.data() + 22, key, 64);
    ::send(_peer, out.data(), out.size(), MSG_NOSIGNAL);
}

void OrbNetCryptoPeer::serve() {
    uint8_t request[82];
    while (!_stop && readExact(request, HeadSize)) {
        const uint16_t opCode = u16At(request + 8);
        if (opCode == 15 && !readExact(request + HeadSize, 64)) break;
        std::unique_lock<std::mutex> lock(_mutex);
        ++_counts[opCode];
        _received.emplace_back(request, request + (opCode == 15 ? 82 : HeadSize));
        if (opCode == 16) {
            uint32_t state = _states.empty() ? 0xFFFFFFFFu : _states[_nextState];
            if (_nextState + 1 < _states.size()) ++_nextState;
            lock.unlock();
            reply(request, state, nullptr);
        } else if (opCode == 17) {
            uint32_t status = _switchStatus;
            if (status == 0) {
                _states = {_stateAfterSwitch};
                _nextState = 0;
            }
            lock.unlock();
            reply(request, status, nullptr);
        } else if (opCode == 15) {
            lock.unlock();
            std::vector<uint8_t> key = _keys.answerExchange(request + HeadSize);
            switch (_exchangeFault.load()) {
                case ExchangeFault::Silent:
                    break;
                case ExchangeFault::WrongStamp:
                    request[10] ^= 0x55;
                    reply(request, _exchangeStatus, key.data());
                    break;
                case ExchangeFault::OffCurveKey:
                    key[32] ^= 1;  // y no longer matches x
                    reply(request, _exchangeStatus, key.data());
                    break;
                case ExchangeFault::None:
                    reply(request, _exchangeStatus, key.data());
                    break;
            }
        }
    }
}
