/*
 * Checks that the queued listeners hand library events to their target on an app queue's thread,
 * in the order they came. A library thread calls the adapters, these post work through TestQueue's
 * executor, and the queue's single thread runs it into Seen, which records a text and a thread id
 * for each event. The adapters in the first test share one queue and one target, so order is
 * checked across listener kinds too. The second test leaves out the executor or the target and
 * expects the event to be dropped.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_QueuedCallBackEnumerate.h"
#include "Qorvane/Qor_QueuedCallBackHotPlug.h"
#include "Qorvane/Qor_QueuedDeviceStateChange.h"

namespace Qorvane {
namespace {

// An app queue of its own: one thread running posted work in order.
class TestQueue {
public:
    TestQueue()
        : _thread([this] {
              std::unique_lock<std::mutex> lock(_mutex);
              for (;;) {
                  // Being told to stop ends the wait, but the thread returns only when no work is
                  // left: with three items queued at that moment, all three still run.
                  _wake.wait(lock, [this] { return _stop || !_work.empty(); });
                  if (_work.empty()) return;
                  auto work = std::move(_work.front());
                  _work.pop_front();
                  // The lock is released while the work runs, so other threads can post meanwhile
                  // and the work may itself post; held, the latter would deadlock.
                  lock.unlock();
                  work();
                  lock.lock();
              }
          }) {}
    // The flag is set under the lock so that it cannot slip in between the thread's test of it and
    // its going to sleep, which would lose the wake-up. The join then keeps the other members
    // alive until the loop has ended.
    ~TestQueue() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stop = true;
        }
        _wake.notify_all();
        _thread.join();
    }
    // The returned function holds a bare pointer to the queue, so it must not be called after the
    // queue is gone.
    Qor_Executor executor() {
        return [this](std::function<void()> work) {
            std::lock_guard<std::mutex> lock(_mutex);
            _work.push_back(std::move(work));
            _wake.notify_all();
        };
    }
    std::thread::id id() const { return _thread.get_id(); }

private:
    std::mutex _mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _work;
    bool _stop = false;
    // Declared last, since members are built in this order: the thread starts at once and uses the
    // four above.
    std::thread _thread;
};

// One target for all three listener kinds, so that their events fall into one list. A state event
// reads as handle and new state: device 42 going to Open, raw value 5, is "42:5".
struct Seen : DeviceStateChange, CallBackEnumerate, CallBackHotPlug {
    void onDeviceStateChange(const std::shared_ptr<Qor_Device>& device, Qor_DeviceState,
                             Qor_DeviceState newState) override {
        add(std::to_string(device->getHandle()) + ":" + std::to_string(toRaw(newState)));
    }
    void onBusError(Qor_BusType bus, const std::shared_ptr<Qor_ErrorCode>&) override {
        add("bus " + std::to_string(toRaw(bus)));
    }
    void onDeviceFound(Qor_BusType, Qor_SupportState, const std::string& model,
                       const std::string&) override {
        add("found " + model);
    }
    void onEndEnumerate(const std::shared_ptr<Qor_ErrorCode>&) override { add("end"); }
    // Answers false where the adapter made without a third argument answers true, so the test can
    // tell that the library did not get the target's answer.
    bool onDeviceArrival(const std::shared_ptr<Qor_Device>&, Qor_SupportState, Qor_BusType,
                         const std::string& model, const std::string&) override {
        add("arrival " + model);
        return false;
    }
    bool onDeviceLeft(const std::shared_ptr<Qor_Device>&, Qor_BusType) override {
        add("left");
        return false;
    }
    void onDeviceListChanged() override { add("changed"); }

    void add(const std::string& event) {
        std::lock_guard<std::mutex> lock(mutex);
        events.push_back(event);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex mutex;
    std::vector<std::string> events;
    std::vector<std::thread::id> threads;
};

TEST(QorvaneQueuedListenersConcurrency, EventsReachTheTargetOnTheQueueInTheOrderTheyCame) {
    auto seen = std::make_shared<Seen>();
    std::vector<std::string> expected;
    {
        TestQueue queue;
        Qor_QueuedDeviceStateChange state(queue.executor(), seen);
        Qor_QueuedCallBackEnumerate enumerate(queue.executor(), seen);
        Qor_QueuedCallBackHotPlug hotPlug(queue.executor(), seen);
        Qor_QueuedCallBackHotPlug refusing(queue.executor(), seen, false);
        const auto device = std::make_shared<Qor_Device>(42);
        std::thread library([&] {
            enumerate.onBusError(Qor_BusType::OrbNet, std::make_shared<Qor_ErrorCode>());
            expected.push_back("bus 2");
            // Odd rounds give Open and even ones Closed, so the texts alternate between "42:0" and
            // "42:5" and two neighbours that changed places would show.
            for (int i = 0; i < 200; ++i) {
                state.onDeviceStateChange(device, Qor_DeviceState::Closed,
                                          i % 2 ? Qor_DeviceState::Open : Qor_DeviceState::Closed);
                expected.push_back(i % 2 ? "42:5" : "42:0");
            }
            enumerate.onDeviceFound(Qor_BusType::OrbNet, Qor_SupportState::Usable, "Parvo", "");
            expected.push_back("found Parvo");
            // The library's answer comes at once, not from the target.
            EXPECT_TRUE(hotPlug.onDeviceArrival(device, Qor_SupportState::Usable,
                                                Qor_BusType::OrbNet, "Late", ""));
            expected.push_back("arrival Late");
            EXPECT_FALSE(refusing.onDeviceLeft(device, Qor_BusType::OrbNet));
            expected.push_back("left");
            hotPlug.onDeviceListChanged();
            expected.push_back("changed");
            enumerate.onEndEnumerate(std::make_shared<Qor_ErrorCode>());
            expected.push_back("end");
        });
        // The library thread fills the expected list without a lock; this join is what makes it
        // ready to read here.
        library.join();
        const std::thread::id queueThread = queue.id();
        // Polls for at most five seconds. Past that the test goes on, and the comparisons report
        // what is wrong.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            {
                std::lock_guard<std::mutex> lock(seen->mutex);
                if (seen->events.size() == expected.size()) break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Declared after the queue and so released before the queue's destructor, which waits for
        // work that may still need this mutex.
        std::lock_guard<std::mutex> lock(seen->mutex);
        for (const auto& thread : seen->threads) EXPECT_EQ(thread, queueThread);
    }
    // Needs no lock: the queue's thread was joined at the end of the block, so nothing adds events
    // any more.
    EXPECT_EQ(seen->events, expected);
}

TEST(QorvaneQueuedListenersConcurrency, NoExecutorOrTargetDropsTheEvents) {
    auto seen = std::make_shared<Seen>();
    // With no queue to go to, the event must not run on the caller's thread instead; the list of
    // events stays empty.
    Qor_QueuedDeviceStateChange noExecutor(nullptr, seen);
    noExecutor.onDeviceStateChange(std::make_shared<Qor_Device>(7), Qor_DeviceState::Closed,
                                   Qor_DeviceState::Open);
    int posted = 0;
    // The missing target is noticed before anything is posted, so the executor is not called, yet
    // the library still gets the default answer, true.
    Qor_QueuedCallBackHotPlug noTarget([&](std::function<void()>) { ++posted; }, nullptr);
    EXPECT_TRUE(noTarget.onDeviceLeft(std::make_shared<Qor_Device>(7), Qor_BusType::OrbNet));
    EXPECT_EQ(posted, 0);
    EXPECT_TRUE(seen->events.empty());
}

}  // namespace
}  // namespace Qorvane
