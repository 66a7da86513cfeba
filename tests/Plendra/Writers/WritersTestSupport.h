#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <pugixml.hpp>
#include <string>

#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreTestSupport.h"

namespace WritersTest {

// The test thread as the app's main thread: work queued on the main queue
// runs when the test pumps it.
class MainQueue {
public:
    MainQueue() {
        Platform::DispatchQueue::setMainExecutor([this](Platform::DispatchQueue::Work work) {
            std::lock_guard lock(m_mutex);
            m_work.push_back(std::move(work));
            m_changed.notify_all();
        });
    }
    ~MainQueue() {
        runUntil([] { return false; }, std::chrono::milliseconds(50));
        Platform::DispatchQueue::setMainExecutor(nullptr);
    }
    // Runs queued work until the condition holds or the time is up.
    bool runUntil(const std::function<bool()>& done,
                  std::chrono::milliseconds timeout = std::chrono::seconds(10)) {
        auto end = std::chrono::steady_clock::now() + timeout;
        for (;;) {
            if (done()) return true;
            Platform::DispatchQueue::Work work;
            {
                std::unique_lock lock(m_mutex);
                if (!m_changed.wait_until(lock, end, [&] { return !m_work.empty(); }))
                    return done();
                work = std::move(m_work.front());
                m_work.pop_front();
            }
            work();
        }
    }
    size_t pending() {
        std::lock_guard lock(m_mutex);
        return m_work.size();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Platform::DispatchQueue::Work> m_work;
};

inline int shell(const std::string& command) { return std::system(command.c_str()); }

inline void writeFile(const std::string& path, const std::string& text) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(fopen(path.c_str(), "wb"), fclose);
    fwrite(text.data(), 1, text.size(), f.get());
}

// A python3 with numpy (the system's; a private one may lack it).
inline std::string python() { return "/usr/bin/python3"; }

}  // namespace WritersTest
