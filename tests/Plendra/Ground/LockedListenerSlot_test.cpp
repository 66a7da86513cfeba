#include "Ground/LockedListenerSlot.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

using namespace Plendra;

namespace {

struct Heard {
    virtual ~Heard() = default;
    virtual void heard(int value) = 0;
};

struct Noted final : Heard {
    explicit Noted(int name, std::vector<int>& log) : name(name), log(log) {}
    void heard(int value) override { log.push_back(name * 100 + value); }
    int name;
    std::vector<int>& log;
};

// Each listener attached is told, in the order they came; one gone is not, and one leaving
// while it is told does not disturb the others.
TEST(LockedListenerSlot, EachAttachedListenerIsToldUntilItLeaves) {
    LockedListenerSlot<Heard> slot;
    std::vector<int> log;
    Noted first(1, log), second(2, log);
    auto one = std::make_unique<LockedListenerSlot<Heard>::Registration>(slot, first);
    {
        LockedListenerSlot<Heard>::Registration two(slot, second);
        slot.tell([](Heard& h) { h.heard(5); });
    }
    slot.tell([](Heard& h) { h.heard(6); });
    EXPECT_EQ(log, (std::vector<int>{105, 205, 106}));
    log.clear();
    std::optional<LockedListenerSlot<Heard>::Registration> late;
    slot.tell([&](Heard&) {
        one.reset();
        late.emplace(slot, second);
    });
    slot.tell([](Heard& h) { h.heard(7); });
    EXPECT_EQ(log, (std::vector<int>{207}));
    // One whose registration ends while one before it is told is not told after.
    log.clear();
    Noted third(3, log);
    std::optional<LockedListenerSlot<Heard>::Registration> three;
    three.emplace(slot, third);
    slot.tell([&](Heard& h) {
        h.heard(8);
        three.reset();
    });
    slot.tell([](Heard& h) { h.heard(9); });
    EXPECT_EQ(log, (std::vector<int>{208, 209}));
}

// A view may let go of its registration after the model it listened to is gone (quit's
// teardown, a model replaced under it): letting go then must touch nothing, and a new slot
// keeps the listener it has.
TEST(LockedListenerSlot, RegistrationEndingAfterItsSlotTouchesNothing) {
    std::vector<int> log;
    Noted ear(1, log);
    auto slot = std::make_unique<LockedListenerSlot<Heard>>();
    std::optional<LockedListenerSlot<Heard>::Registration> late;
    late.emplace(*slot, ear);
    slot.reset();
    slot = std::make_unique<LockedListenerSlot<Heard>>();
    LockedListenerSlot<Heard>::Registration kept(*slot, ear);
    late.reset();
    slot->tell([](Heard& h) { h.heard(2); });
    EXPECT_EQ(log, (std::vector<int>{102}));
}

// Listeners coming and going on one thread while another tells them: none is told once its
// registration is gone (a freed listener would fail under the address sanitizer).
TEST(LockedListenerSlot, Concurrency_NoListenerIsToldAfterItsRegistrationEnds) {
    struct Counted final : Heard {
        void heard(int) override {
            EXPECT_TRUE(attached.load());
            ++count;
        }
        std::atomic<bool> attached{false};
        int count = 0;
    };
    LockedListenerSlot<Heard> slot;
    std::atomic<bool> stop{false};
    std::thread teller([&] {
        while (!stop) slot.tell([](Heard& h) { h.heard(1); });
    });
    for (int i = 0; i < 2000; ++i) {
        auto listener = std::make_unique<Counted>();
        listener->attached = true;
        {
            LockedListenerSlot<Heard>::Registration on(slot, *listener);
            std::this_thread::yield();
        }
        listener->attached = false;
    }
    stop = true;
    teller.join();
}

}  // namespace
