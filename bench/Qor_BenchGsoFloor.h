#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Qor_BenchFloor.h"

// The plainest fast way to send what the program sends: each destination's datagrams of one
// size side by side in one buffer, handed to the kernel as one message it cuts into datagrams
// (UDP_SEGMENT), the destinations shared out over as many threads as the program sends on.
// The threads other than the caller are kept between sends and sleep between them.
class BenchGsoFloor {
public:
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
    size_t threads() const { return _threadCount; }
    // The CPU time of every thread's sends so far.
    double cpuMicroseconds() {
        std::lock_guard<std::mutex> hold(_mutex);
        return _cpu;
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
        bool ok = pSendShare(0);
        const double spent = pThreadCpu() - start;
        std::unique_lock<std::mutex> hold(_mutex);
        _cpu += spent;
        _done.wait(hold, [this] { return _pending == 0; });
        return ok && !_failed;
    }

private:
    static double pThreadCpu() {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return static_cast<double>(now.tv_sec) * 1e6 + static_cast<double>(now.tv_nsec) / 1e3;
    }

    void pStart() {
        for (size_t t = 0; t < _threadCount; ++t)
            _sockets.push_back(socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0));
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
                    const bool ok = pSendShare(t);
                    const double spent = pThreadCpu() - start;
                    std::lock_guard<std::mutex> hold(_mutex);
                    _cpu += spent;
                    if (!ok) _failed = true;
                    if (--_pending == 0) _done.notify_one();
                }
            });
    }

    bool pSendShare(size_t thread) {
        bool ok = _sockets[thread] >= 0;
        for (size_t g = thread; ok && g < _groups.size(); g += _threadCount) {
            BenchGsoGroup& group = _groups[g];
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
    std::vector<BenchGsoGroup> _groups;
    std::vector<int> _sockets;
    std::vector<std::thread> _threads;
    std::mutex _mutex;
    std::condition_variable _wake, _done;
    uint64_t _round = 0;
    size_t _pending = 0;
    bool _failed = false, _stopping = false;
    double _cpu = 0;
};
