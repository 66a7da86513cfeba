#pragma once

#include <functional>
#include <memory>
#include <string>

namespace Platform {

// A place to run work: a serial queue (one item at a time, in order), a pool or the
// process-wide background pool (items run side by side).
class DispatchQueue {
public:
    using Work = std::function<void()>;

    virtual ~DispatchQueue() = default;
    DispatchQueue(const DispatchQueue&) = delete;
    DispatchQueue& operator=(const DispatchQueue&) = delete;

    const std::string& label() const { return m_label; }

    // Queues the work and returns at once.
    virtual void async(Work work) = 0;

    // Runs the work on the queue and returns when it has run; an exception it
    // throws reaches the caller. Called from inside this very queue the work
    // runs in place, since waiting for ourselves would never end.
    void sync(const Work& work);

    // True when the calling thread is running work of this queue.
    virtual bool isCurrent() const = 0;

    // A new serial queue with its own worker thread; the thread ends once the
    // last reference is gone and the queued work has run.
    static std::shared_ptr<DispatchQueue> makeSerial(std::string label);

    // A pool of its own, `workers` side by side (at least one): work that must not wait behind
    // the process-wide pool's. Its workers end once the last reference is gone and the queued
    // work has run; letting it go never waits for them.
    static std::shared_ptr<DispatchQueue> makePool(std::string label, unsigned workers);

    // The process-wide pool of background-priority workers; never destroyed.
    static const std::shared_ptr<DispatchQueue>& globalBackground();

    // The app's main queue: work runs, in order, through the executor the app installs
    // (a queued call into its event loop). Work queued before that waits for it. The
    // thread that installs the executor is the main thread: isCurrent() there, and sync()
    // from it runs in place. Never destroyed.
    static const std::shared_ptr<DispatchQueue>& main();
    using Executor = std::function<void(Work)>;
    // Replaces the executor (null holds the work again) and hands it the waiting work.
    static void setMainExecutor(Executor executor);

protected:
    explicit DispatchQueue(std::string label) : m_label(std::move(label)) {}

private:
    std::string m_label;
};

}  // namespace Platform
