/*
 * Stresses starting, stopping and name look-up of threads while a separate std::thread queries the
 * registry without pause. Each worker keeps checking its own name and counts what is wrong; the
 * counts are compared after the last round, when the workers have ended.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Qor_Thread.h"

namespace {

class Named : public Qor_Thread {
public:
    explicit Named(int index)
        : Qor_Thread(std::string("n").append(std::to_string(index))), _index(index) {}
    void* run() override {
        for (int i = 0; i < 20; ++i) {
            if (callingThreadName() != std::string("n").append(std::to_string(_index)))
                ++mismatches;
            // A sleep cut short returns false, which is acceptable only after terminate, since the
            // test interrupts no earlier than that.
            if (!interruptableSleep(0) && !isTerminating()) ++mismatches;
        }
        while (!isTerminating()) interruptableSleep(1000);
        return nullptr;
    }
    std::atomic<int> mismatches{0};

private:
    int _index;
};

// Threads start, name themselves in the registry, stop cooperatively and start
// again, while another thread keeps reading the registry.
TEST(QorThreadConcurrency, StartStopAndLookUps) {
    std::atomic<bool> done{false};
    std::thread reader([&] {
        while (!done) {
            (void)Qor_Thread::callingThreadName();
            (void)Qor_Thread::getRegisteredThreadCount();
        }
    });
    std::vector<Named*> threads;
    for (int i = 0; i < 8; ++i) threads.push_back(new Named(i));
    for (int round = 0; round < 10; ++round) {
        for (Named* t : threads) ASSERT_TRUE(t->start());
        for (Named* t : threads) {
            t->waitFor(10, true);
            // Comes before the interruption: a body woken first could find no request and sleep
            // for another 1000 ms.
            t->terminate();
            t->interrupSleep();
        }
        for (Named* t : threads) t->waitFor(false);
    }
    done = true;
    reader.join();
    for (Named* t : threads) {
        EXPECT_EQ(t->mismatches, 0);
        EXPECT_FALSE(t->isRunning());
        delete t;
    }
}

}  // namespace
