/*
 * Checks who Qor_ApiObject tells about its destruction. A Watcher notes the address of the object
 * that reports its end, and the tests delete heap objects and then compare the notes: nothing
 * without a registration, one entry per registration, nothing carried over by copying. The last
 * test registers from two threads at once and counts that neither registration got lost.
 */
#include "Runtime/Qor_ApiObject.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace {

class Watcher : public Qor_ApiObject::DestroyedObjectListener {
public:
    void onDestroyedObject(Qor_ApiObject* object) override {
        seen.push_back(reinterpret_cast<uintptr_t>(object));
        // Deregisters while the notice is still being delivered, so the delivery has to cope with
        // a listener leaving midway.
        if (removeSelf) object->removeObjectDestroyedListener(this);
    }
    std::vector<uintptr_t> seen;  // addresses only: the object is half gone
    bool removeSelf = false;
};

struct Device : Qor_ApiObject {
    // Qor_Object is a virtual base, so the most derived class is the one that initialises it and
    // thereby sets the class name.
    Device() : Qor_Object("Device") {}
};

TEST(QorApiObject, NoListenerNoManager) {
    auto* object = new Qor_ApiObject;
    Watcher watcher;
    object->removeObjectDestroyedListener(&watcher);
    // Removing a listener that was never added must not create the manager either.
    EXPECT_FALSE(object->hasDestroyedListenerManager());
    EXPECT_EQ(object->getClassName(), "Qor_ApiObject");
    delete object;
    EXPECT_TRUE(watcher.seen.empty());
}

TEST(QorApiObject, ListenersToldOnceEachOnDestruction) {
    auto* device = new Device;
    EXPECT_EQ(device->getClassName(), "Device");
    Watcher once, twice, selfRemoving;
    selfRemoving.removeSelf = true;
    device->addObjectDestroyedListener(&once);
    device->addObjectDestroyedListener(&twice);
    device->addObjectDestroyedListener(&twice);
    device->addObjectDestroyedListener(&selfRemoving);
    // Taken before the delete, and through the base type, because the listener receives a
    // Qor_ApiObject pointer whose address may differ from that of the Device.
    const uintptr_t key = reinterpret_cast<uintptr_t>(static_cast<Qor_ApiObject*>(device));
    delete device;
    EXPECT_EQ(once.seen, std::vector<uintptr_t>{key});
    EXPECT_EQ(twice.seen, (std::vector<uintptr_t>{key, key}));
    EXPECT_EQ(selfRemoving.seen, std::vector<uintptr_t>{key});
}

TEST(QorApiObject, CopiesKeepTheirOwnListeners) {
    Watcher watcher, other;
    auto* source = new Qor_ApiObject;
    source->addObjectDestroyedListener(&watcher);
    auto* copy = new Qor_ApiObject(*source);
    EXPECT_FALSE(copy->hasDestroyedListenerManager());
    auto* assigned = new Qor_ApiObject;
    // The target has a listener of its own, so the checks below show that assignment neither
    // replaces it nor adds the source's.
    assigned->addObjectDestroyedListener(&other);
    *assigned = *source;
    delete copy;
    EXPECT_TRUE(watcher.seen.empty());
    delete assigned;
    EXPECT_EQ(other.seen.size(), 1u);
    EXPECT_TRUE(watcher.seen.empty());
    delete source;
    EXPECT_EQ(watcher.seen.size(), 1u);
}

TEST(QorApiObjectConcurrency, FirstListenersFromTwoThreadsShareOneManager) {
    for (int round = 0; round < 200; ++round) {
        auto* object = new Qor_ApiObject;
        Watcher a, b;
        // Both threads spin on this flag so that their first registrations overlap as closely as
        // possible; the 200 rounds make a collision likely.
        std::atomic<bool> go{false};
        std::thread ta([&] {
            while (!go) std::this_thread::yield();
            object->addObjectDestroyedListener(&a);
        });
        std::thread tb([&] {
            while (!go) std::this_thread::yield();
            object->addObjectDestroyedListener(&b);
        });
        go = true;
        ta.join();
        tb.join();
        delete object;
        ASSERT_EQ(a.seen.size(), 1u);
        ASSERT_EQ(b.seen.size(), 1u);
    }
}

}  // namespace
