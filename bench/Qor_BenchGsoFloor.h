#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Qor_BenchCbc.h"
#include "Qor_BenchFloor.h"

// The plainest fast way to send what the program sends: each destination's datagrams of one
// size side by side in one buffer, handed to the kernel as one message it cuts into datagrams
// (UDP_SEGMENT), the destinations shared out over as many threads as the program sends on.
// The threads other than the caller are kept between sends and sleep between them. Given a way
// to make them (makeEachWith), each thread makes its datagrams afresh before it sends them, as
// the program makes its frames on the threads it sends on.
class BenchGsoFloor {
public:
    // How a datagram is made: the universe's values copied in, a random word and its copy, then
    // its enciphered part ciphered in place (CBC, the key's schedule made once, each datagram's
    // chain started from the link's IV), as the program makes an enciphered DMX frame.
    struct Making {
        const EVP_CIPHER* cipher = nullptr;
        std::vector<uint8_t> key, iv;
        size_t cipherAt = 0, cipherLength = 0, valuesAt = 0, valuesLength = 0, randomAt = 0,
               randomCopyAt = 0;
    };

    explicit BenchGsoFloor(size_t threads) : _threadCount(threads ? threads : 1) {}
    ~BenchGsoFloor() {
        {
            std::lock_guard<std::mutex> hold(_mutex);
            _stopping = true;
        }
        _wake.notify_all();
        for (auto& thread : _threads) thread.join();
        for (const int s : _sockets)
            if (s >= 0) close(s);
    }
    BenchGsoFloor(const BenchGsoFloor&) = delete;
    BenchGsoFloor& operator=(const BenchGsoFloor&) = delete;

    // The datagrams of a destination must all be as long as its first.
    bool add(const std::string& address, uint16_t port, const std::vector<uint8_t>& bytes) {
        sockaddr_in target{};
        if (!benchTarget(address, port, target) || bytes.empty()) return false;
        const size_t g = benchGroupOf(_groups, target, bytes.size());
        if (g == _groups.size()) return false;
        _groups[g].bytes.insert(_groups[g].bytes.end(), bytes.begin(), bytes.end());
        return true;
    }
    // Before the first send: each datagram made afresh that way before every send.
    void makeEachWith(Making making) {
        _making = std::move(making);
        _values.assign(_making.valuesLength, 0x5A);
    }
    size_t threads() const { return _threadCount; }
    // The CPU time of every thread's sends so far, making included.
    double cpuMicroseconds() {
        std::lock_guard<std::mutex> hold(_mutex);
        return _cpu;
    }
    // The CPU time of every thread's making of the datagrams so far.
    double makingCpuMicroseconds() {
        std::lock_guard<std::mutex> hold(_mutex);
        return _makingCpu;
    }

    bool send() {
        if (_groups.empty()) return false;
        if (_sockets.empty()) pStart();
        {
            std::lock_guard<std::mutex> hold(_mutex);
            ++_round;
            _pending = _threads.size();
            _failed = false;
        }
        _wake.notify_all();
        const double start = pThreadCpu();
        double making = 0;
        bool ok = pSendShare(0, making);
        const double spent = pThreadCpu() - start;
        std::unique_lock<std::mutex> hold(_mutex);
        _cpu += spent;
        _makingCpu += making;
        _done.wait(hold, [this] { return _pending == 0; });
        return ok && !_failed;
    }

private:
    // A thread's cipher and random words.
    struct Maker {
        BenchCbc cipher;
        bool broken = false;
        uint64_t words[512];
        size_t left = 0;
    };

    static double pThreadCpu() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    }

    void pStart() {
        for (size_t t = 0; t < _threadCount; ++t)
            _sockets.push_back(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
        _makers.resize(_threadCount);
        if (_making.cipher)
            for (Maker& maker : _makers)
                maker.broken = !maker.cipher.start(_making.cipher, _making.key, _making.iv);
        for (size_t t = 1; t < _threadCount; ++t)
            _threads.emplace_back([this, t] {
                uint64_t seen = 0;
                for (;;) {
                    {
                        std::unique_lock<std::mutex> hold(_mutex);
                        _wake.wait(hold, [&] { return _stopping || _round != seen; });
                        if (_stopping) return;
                        seen = _round;
                    }
                    const double start = pThreadCpu();
                    double making = 0;
                    const bool ok = pSendShare(t, making);
                    const double spent = pThreadCpu() - start;
                    std::lock_guard<std::mutex> hold(_mutex);
                    _cpu += spent;
                    _makingCpu += making;
                    if (!ok) _failed = true;
                    if (--_pending == 0) _done.notify_one();
                }
            });
    }

    // A random word from the thread's own words, the system's random device read once every
    // 512 of them (as the program draws its frames' words).
    static bool pRandomWord(Maker& maker, uint64_t& word) {
        if (maker.left == 0) {
            const size_t length = sizeof maker.words;
            if (getrandom(maker.words, length, 0) != ssize_t(length)) return false;
            maker.left = std::size(maker.words);
        }
        word = maker.words[--maker.left];
        return true;
    }

    bool pMake(Maker& maker, BenchGsoGroup& group) {
        if (maker.broken) return false;
        const Making& m = _making;
        for (size_t at = 0; at + group.size <= group.bytes.size(); at += group.size) {
            uint8_t* datagram = group.bytes.data() + at;
            std::memcpy(datagram + m.valuesAt, _values.data(), _values.size());
            uint64_t word = 0;
            if (!pRandomWord(maker, word)) return false;
            std::memcpy(datagram + m.randomAt, &word, sizeof word);
            std::memcpy(datagram + m.randomCopyAt, &word, sizeof word);
            if (!maker.cipher.encipher(datagram + m.cipherAt, m.cipherLength)) return false;
        }
        return true;
    }

    bool pSendShare(size_t thread, double& making) {
        bool ok = _sockets[thread] >= 0;
        for (size_t g = thread; ok && g < _groups.size(); g += _threadCount) {
            BenchGsoGroup& group = _groups[g];
            if (_making.cipher) {
                const double start = pThreadCpu();
                ok = pMake(_makers[thread], group);
                making += pThreadCpu() - start;
                if (!ok) break;
            }
            iovec part{group.bytes.data(), group.bytes.size()};
            BenchCutControl control{};
            msghdr header{};
            header.msg_name = &group.target;
            header.msg_namelen = sizeof(sockaddr_in);
            header.msg_iov = &part;
            header.msg_iovlen = 1;
            benchCutInto(header, control, group.size);
            ok = sendmsg(_sockets[thread], &header, 0) == ssize_t(group.bytes.size());
        }
        return ok;
    }

    const size_t _threadCount;
    Making _making;
    std::vector<uint8_t> _values;
    std::vector<Maker> _makers;
    std::vector<BenchGsoGroup> _groups;
    std::vector<int> _sockets;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    uint64_t _round = 0;
    size_t _pending = 0;
    bool _failed = false, _stopping = false;
    double _cpu = 0, _makingCpu = 0;
};
