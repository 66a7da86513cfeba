#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>

// Ends the program when a step does not finish in time: a deadlock fails the test instead of
// hanging it until the runner's time-out.
class HangGuard {
public:
    HangGuard(const char* step, std::chrono::seconds limit)
        : _watch([this, step, limit] {
              std::unique_lock<std::mutex> lock(_lock);
              if (!_done.wait_for(lock, limit, [this] { return _finished; })) {
                  std::fprintf(stderr, "deadlock: %s did not end within %lld s\n", step,
                               static_cast<long long>(limit.count()));
                  std::_Exit(EXIT_FAILURE);
              }
          }) {}
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
    ~HangGuard() {
        {
            std::lock_guard<std::mutex> lock(_lock);
            _finished = true;
        }
        _done.notify_all();
        _watch.join();
    }

private:
    std::mutex _lock;
    std::condition_variable _done;
    bool _finished = false;
    std::thread _watch;
};
