// The controller's receive path runs on the transport's thread while requests wait on the
// caller's; these run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <set>
#include <thread>

#include "Rdm/Qor_RdmFixture.h"
#include "RdmTestSupport.h"

namespace {
using Bytes = std::vector<uint8_t>;
using C = Qor_RdmConstant;
}  // namespace

TEST(RdmConcurrency, StrayReportsWhileRequestsRun) {
    RdmBench bench;
    const uint64_t uid = 0x4D5A00000001ull;
    bench.line.add(uid);
    std::atomic<bool> stop{false};
    // Replies of another parameter and discovery answers nobody asked for: all ignored.
    std::thread stray([&] {
        uint8_t tn = 0;
        while (!stop) {
            bench.controller.rdmReceiver(
                0, RdmResponder::frame(RdmBench::ControllerUid, uid, tn += 7, 0, 0x21, 0x82, {}));
            bench.controller.rdmReceiver(0, RdmResponder::discoveryAnswer(uid));
            bench.controller.getLastFrameReceived();
            std::this_thread::yield();
        }
    });
    int good = 0;
    for (int i = 0; i < 40; ++i) {
        Bytes reply;
        good += bench.get(uid, C::DEVICE_INFO, {}, reply) && reply.size() == 19;
    }
    stop = true;
    stray.join();
    EXPECT_EQ(40, good);
}

TEST(RdmConcurrency, DiscoveryAbortedFromAnotherThread) {
    RdmBench bench;
    std::mt19937_64 random(7);
    for (int i = 0; i < 64; ++i) bench.line.add(random() & 0xFFFFFFFFFFFEull);
    std::thread aborter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        bench.controller.abortDiscovery();
    });
    EXPECT_FALSE(bench.controller.rdmDiscovery());
    EXPECT_EQ(Qor_Error_Qor_Aborted, Qor_Object::getLastError());
    aborter.join();
    // The fixtures found so far stay, each once.
    std::set<uint64_t> seen;
    for (uint32_t i = 0; i < bench.controller.getFixtureCount(); ++i)
        EXPECT_TRUE(seen.insert(bench.controller.getFixture(i)->getFixtureUid()).second);
    EXPECT_LT(seen.size(), 64u);
}
