#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "Platform/DispatchQueue.h"

// Posts a mark to the app's main queue, one at a time, while it lives, and keeps the longest
// time a mark waited there before it ran: a main thread held by a network wait shows as one
// long wait. A mark still waiting at the end counts with the time it has waited so far.
class MainQueueWatchdog {
public:
    using Clock = std::chrono::steady_clock;

    explicit MainQueueWatchdog(std::chrono::milliseconds period = std::chrono::milliseconds(10))
        : m_state(std::make_shared<State>()), m_thread([state = m_state, period] {
              std::unique_lock<std::mutex> lock(state->mutex);
              while (!state->stopping) {
                  const Clock::time_point posted = Clock::now();
                  state->ran = false;
                  lock.unlock();
                  Platform::DispatchQueue::main()->async([state] {
                      std::lock_guard<std::mutex> held(state->mutex);
                      state->ran = true;
                      state->changed.notify_all();
                  });
                  lock.lock();
                  state->changed.wait(lock, [&] { return state->ran || state->stopping; });
                  state->longest = std::max(state->longest, Clock::now() - posted);
                  if (state->stopping) break;
                  state->changed.wait_for(lock, period, [&] { return state->stopping; });
              }
          }) {}
    MainQueueWatchdog(const MainQueueWatchdog&) = delete;
    MainQueueWatchdog& operator=(const MainQueueWatchdog&) = delete;
    ~MainQueueWatchdog() { stop(); }

    // Stops posting; the longest wait of the whole watch.
    std::chrono::milliseconds stop() {
        {
            std::lock_guard<std::mutex> lock(m_state->mutex);
            m_state->stopping = true;
            m_state->changed.notify_all();
        }
        if (m_thread.joinable()) m_thread.join();
        std::lock_guard<std::mutex> lock(m_state->mutex);
        return std::chrono::duration_cast<std::chrono::milliseconds>(m_state->longest);
    }

private:
    // Shared with the marks, which may run after the watchdog has gone.
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool stopping = false;
        bool ran = false;
        Clock::duration longest{};
    };
    std::shared_ptr<State> m_state;
    std::thread m_thread;
};
