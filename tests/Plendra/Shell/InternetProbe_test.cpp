#include "Shell/InternetProbe.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "LoopbackHttp.h"
#include "Platform/DispatchQueue.h"

using namespace Plendra;
using Clock = std::chrono::steady_clock;

namespace {

using ShellTest::LoopbackPort;

// The answer through a queue of its own, so the calling thread is never held.
std::future<bool> ask(const InternetProbe& probe, Clock::duration* returnedAfter) {
    auto answer = std::make_shared<std::promise<bool>>();
    auto queue = Platform::DispatchQueue::makeSerial("probe answers");
    const auto start = Clock::now();
    probe.isInternetReachable([answer](bool ok) { answer->set_value(ok); }, queue);
    *returnedAfter = Clock::now() - start;
    return answer->get_future();
}

}  // namespace

TEST(InternetProbe, AnsweringServerIsReachable) {
    ShellTest::AnsweringServer server;
    // Any status, a 404 too, is an answer.
    EXPECT_TRUE(server.waitUntilAnswering());
    Clock::duration returned{};
    EXPECT_TRUE(ask(server.probe(), &returned).get());
}

TEST(InternetProbe, SilentListenerIsFalseWithinTheBoundWithoutHoldingTheCaller) {
    LoopbackPort silent(true);
    InternetProbe probe("127.0.0.1", std::to_string(silent.port));
    Clock::duration returned{};
    const auto start = Clock::now();
    auto answer = ask(probe, &returned);
    // A call that held its caller would return with the answer, the whole bound later.
    EXPECT_LT(returned, InternetProbe::kBound / 2);
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(4)), std::future_status::ready);
    EXPECT_FALSE(answer.get());
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1800));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST(InternetProbe, ClosedPortOrNoSettingIsFalseAtOnce) {
    LoopbackPort closed(false);
    struct Case {
        const char* name;
        InternetProbe probe;
    };
    const Case cases[] = {{"closed port", InternetProbe("127.0.0.1", std::to_string(closed.port))},
                          {"no setting", InternetProbe("", "")},
                          {"a host name is never resolved", InternetProbe("localhost", "80")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::duration returned{};
        const auto start = Clock::now();
        auto answer = ask(c.probe, &returned);
        // One that waited would take the whole bound; a loaded host may stretch one that did not.
        ASSERT_EQ(answer.wait_for(InternetProbe::kBound / 2), std::future_status::ready);
        EXPECT_FALSE(answer.get());
        EXPECT_LT(Clock::now() - start, InternetProbe::kBound / 2);
    }
    EXPECT_TRUE(InternetProbe("", "").url().empty());
    EXPECT_TRUE(InternetProbe("localhost", "").url().empty());
}
