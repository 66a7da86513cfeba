#include "support/Singleton/QorstackFixture.h"

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include "InterCom/Qor_InterCom.h"
#include "ObjectModel/Qor_BusCreatorRegistry.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_MasterObject.h"

namespace {

std::atomic<ScriptedBus*> lastBuses[4];
std::atomic<int> createdCounts[4];

template <Qor_BusType Type>
Qor_Bus* makeBus() {
    auto* bus = new ScriptedBus(Type);
    lastBuses[Type] = bus;
    ++createdCounts[Type];
    return bus;
}

}  // namespace

void QorstackFixture::SetUp() {
    for (int type = 0; type < 4; ++type) {
        lastBuses[type] = nullptr;
        createdCounts[type] = 0;
    }
    ScriptedBus::finishedAtDestruction = -1;
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_OrbNet, &makeBus<Qor_BusType_OrbNet>);
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_ArtNet, &makeBus<Qor_BusType_ArtNet>);
    _previousErrors = Qor_MasterObject::instance().errorStream();
    Qor_Object::setClassErrorStream(&_errors);
    Qor_InterCom::setPort(Qor_InterCom::DefaultPort);
    if (TestNetNamespace::unavailableReason().empty()) {
        _ns = std::make_unique<TestNetNamespace>();
        ASSERT_TRUE(_ns->isReady());
        _originalNamespace = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + _ns->name()).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(_originalNamespace, 0);
        ASSERT_GE(target, 0);
        const bool entered = setns(target, CLONE_NEWNET) == 0;
        ::close(target);
        ASSERT_TRUE(entered);
    } else {
        Qor_InterCom::setPort(static_cast<uint16_t>(20000 + getpid() % 30000));
    }
}

void QorstackFixture::TearDown() {
    Qor_Qorstack::destroyInstance();
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_OrbNet, nullptr);
    Qor_BusCreatorRegistry::registerCreator(Qor_BusType_ArtNet, nullptr);
    Qor_InterCom::setPort(Qor_InterCom::DefaultPort);
    Qor_Object::setClassErrorStream(_previousErrors);
    if (_originalNamespace >= 0) {
        EXPECT_EQ(setns(_originalNamespace, CLONE_NEWNET), 0);
        ::close(_originalNamespace);
        _originalNamespace = -1;
    }
    _ns.reset();
}

Qor_Qorstack* QorstackFixture::library() { return Qor_Qorstack::getInstance(); }

ScriptedBus* QorstackFixture::bus(Qor_BusType busType) { return lastBuses[busType].load(); }

int QorstackFixture::createdBuses(Qor_BusType busType) { return createdCounts[busType].load(); }

void QorstackFixture::withoutCreator(Qor_BusType busType) {
    Qor_BusCreatorRegistry::registerCreator(busType, nullptr);
}

bool QorstackFixture::waitUntil(const std::function<bool()>& condition, uint64_t timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}
