/*
 * Runs queued work on worker threads or through an executor the app installs. The serial queue and
 * the pool push items onto a mutex-guarded list that their workers pop until it is stopping and
 * empty; the main queue has no thread and passes wrapped items to the executor. While a thread
 * works for a queue, that queue stands on a thread-local stack, which is how isCurrent()
 * recognises it and how sync() knows to run in place instead of waiting. Exceptions from async
 * work are printed to stderr and dropped, while sync() carries them back to its caller.
 */
#include "Platform/DispatchQueue.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {
namespace {

// Queues the calling thread is working for, innermost last.
thread_local std::vector<const DispatchQueue*> t_currentQueues;

struct CurrentQueueScope {
    explicit CurrentQueueScope(const DispatchQueue* queue) { t_currentQueues.push_back(queue); }
    ~CurrentQueueScope() { t_currentQueues.pop_back(); }
};

// Searches the whole stack, not just its top: with an executor that runs work in place on a serial
// queue's worker, the stack is serial, main, and waiting on either would deadlock.
bool onQueue(const DispatchQueue* queue) {
    return std::find(t_currentQueues.begin(), t_currentQueues.end(), queue) !=
           t_currentQueues.end();
}

// An exception leaving a worker's thread function would terminate the process, so it ends here and
// the worker goes on to the next item.
void runReported(const DispatchQueue::Work& work, const std::string& label) {
    try {
        work();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "[%s] uncaught exception in queued work: %s\n", label.c_str(),
                     e.what());
    } catch (...) {
        std::fprintf(stderr, "[%s] uncaught exception in queued work\n", label.c_str());
    }
}

// Work list shared by a queue and its workers; the workers keep it alive when
// the queue goes away from inside its own work.
struct WorkList {
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<DispatchQueue::Work> items;
    bool stopping = false;

    void push(DispatchQueue::Work work) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            items.push_back(std::move(work));
        }
        wake.notify_one();
    }

    // Next item, or nothing once stopping and drained.
    bool pop(DispatchQueue::Work& out) {
        std::unique_lock<std::mutex> lock(mutex);
        wake.wait(lock, [this] { return stopping || !items.empty(); });
        // The wait ended, so an empty list means stopping; with items left, stopping is ignored
        // until they have been handed out.
        if (items.empty()) return false;
        out = std::move(items.front());
        items.pop_front();
        return true;
    }
};

class SerialQueue final : public DispatchQueue {
public:
    explicit SerialQueue(std::string label)
        : DispatchQueue(std::move(label)), m_list(std::make_shared<WorkList>()) {
        // The worker shares ownership of the list but not of the queue: `self` is only compared as
        // an address, and the label is copied, so both stay usable after the queue is destroyed.
        m_thread = std::thread([list = m_list, self = this, name = this->label()] {
            CurrentQueueScope scope(self);
            DispatchQueue::Work work;
            while (list->pop(work)) {
                runReported(work, name);
                // Frees the captures before pop() blocks, or they would live until the next item.
                // This may drop the last reference to the queue and run its destructor on this
                // very thread.
                work = nullptr;
            }
        });
    }

    ~SerialQueue() override {
        {
            // Set under the lock, so a worker cannot check the flag, miss the notify and then
            // sleep for good.
            std::lock_guard<std::mutex> lock(m_list->mutex);
            m_list->stopping = true;
        }
        m_list->wake.notify_all();
        // A thread cannot join itself; detached, it drains the list it co-owns. From any other
        // thread the join blocks until all queued work has run.
        if (m_thread.get_id() == std::this_thread::get_id()) {
            m_thread.detach();
        } else {
            m_thread.join();
        }
    }

    void async(Work work) override { m_list->push(std::move(work)); }
    bool isCurrent() const override { return onQueue(this); }

private:
    std::shared_ptr<WorkList> m_list;
    std::thread m_thread;
};

// Workers side by side over one list; they end once the pool is gone and the list is drained,
// without the pool's owner waiting for them.
class BackgroundPool final : public DispatchQueue {
public:
    BackgroundPool(std::string label, unsigned count)
        : DispatchQueue(std::move(label)), m_list(std::make_shared<WorkList>()) {
        for (unsigned i = 0; i < std::max(count, 1u); ++i) {
            std::thread([list = m_list, self = this, name = this->label()] {
                CurrentQueueScope scope(self);
                DispatchQueue::Work work;
                while (list->pop(work)) {
                    runReported(work, name);
                    work = nullptr;
                }
            }).detach();
        }
    }

    ~BackgroundPool() override {
        {
            std::lock_guard<std::mutex> lock(m_list->mutex);
            m_list->stopping = true;
        }
        m_list->wake.notify_all();
    }

    void async(Work work) override { m_list->push(std::move(work)); }
    bool isCurrent() const override { return onQueue(this); }

private:
    std::shared_ptr<WorkList> m_list;
};

// Runs through the app's executor; what comes before one is installed waits in order.
class MainQueue final : public DispatchQueue {
public:
    MainQueue() : DispatchQueue("main") {}

    void async(Work work) override {
        Executor executor;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (!m_executor) {
                m_waiting.push_back(std::move(work));
                return;
            }
            // Copied so that it is called without the lock: an executor that runs work in place
            // may re-enter async() or isCurrent(), which take this mutex.
            executor = m_executor;
        }
        executor(wrap(std::move(work)));
    }

    bool isCurrent() const override {
        if (onQueue(this)) return true;
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_executor && m_mainThread == std::this_thread::get_id();
    }

    void setExecutor(Executor executor) {
        std::deque<Work> waiting;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_executor = executor;
            m_mainThread = std::this_thread::get_id();
            // With a null executor the waiting items stay put, and isCurrent() holds only inside
            // work already running.
            if (!m_executor) return;
            waiting.swap(m_waiting);
        }
        for (Work& work : waiting) executor(wrap(std::move(work)));
    }

private:
    Work wrap(Work work) const {
        return [this, work = std::move(work)] {
            CurrentQueueScope scope(this);
            runReported(work, label());
        };
    }

    mutable std::mutex m_mutex;
    Executor m_executor;
    std::thread::id m_mainThread;
    std::deque<Work> m_waiting;
};

const std::shared_ptr<MainQueue>& mainQueue() {
    static auto* queue = new std::shared_ptr<MainQueue>(std::make_shared<MainQueue>());
    return *queue;
}

}  // namespace

void DispatchQueue::sync(const Work& work) {
    if (isCurrent()) {
        work();
        return;
    }
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    std::exception_ptr failure;
    // Capturing locals by reference works because this frame outlives the item: the wait below
    // ends only after `finished` is set. On the main queue without an executor, that means
    // blocking until one is installed.
    async([&] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        // Notifying under the lock keeps the waiter from returning and destroying `done` while it
        // is still being signalled.
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
        done.notify_one();
    });
    std::unique_lock<std::mutex> lock(mutex);
    done.wait(lock, [&] { return finished; });
    if (failure) std::rethrow_exception(failure);
}

std::shared_ptr<DispatchQueue> DispatchQueue::makeSerial(std::string label) {
    return std::make_shared<SerialQueue>(std::move(label));
}

std::shared_ptr<DispatchQueue> DispatchQueue::makePool(std::string label, unsigned workers) {
    return std::make_shared<BackgroundPool>(std::move(label), workers);
}

// Between 2 and 8 workers: 16 hardware threads give 8, and an unknown count, reported as 0, gives
// 2.
const std::shared_ptr<DispatchQueue>& DispatchQueue::globalBackground() {
    // Kept for the life of the process: work may still be queued while
    // static objects are torn down at exit.
    static auto* pool = new std::shared_ptr<DispatchQueue>(std::make_shared<BackgroundPool>(
        "global-background", std::clamp(std::thread::hardware_concurrency(), 2u, 8u)));
    return *pool;
}

const std::shared_ptr<DispatchQueue>& DispatchQueue::main() {
    static auto* queue = new std::shared_ptr<DispatchQueue>(mainQueue());
    return *queue;
}

void DispatchQueue::setMainExecutor(Executor executor) {
    mainQueue()->setExecutor(std::move(executor));
}

}  // namespace Platform
