#include "Platform/ExitGate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// The exit waits for work inside until it leaves, and no work enters after.
TEST(ExitGate, ClosingWaitsForTheWorkInsideAndRefusesNewWork) {
    Platform::ExitGate gate;
    std::thread worker;
    {
        auto pass = std::make_unique<Platform::ExitGate::Pass>(gate);
        ASSERT_TRUE(*pass);
        EXPECT_FALSE(gate.closing());
        worker = std::thread([&gate, pass = std::move(pass)]() mutable {
            while (!gate.closing()) std::this_thread::sleep_for(1ms);
            std::this_thread::sleep_for(100ms);
            pass.reset();
        });
    }
    const auto start = Clock::now();
    EXPECT_TRUE(gate.closeAndWait(5s));
    EXPECT_GE(Clock::now() - start, 90ms);
    worker.join();
    const Platform::ExitGate::Pass late(gate);
    EXPECT_FALSE(late);
    EXPECT_TRUE(gate.closeAndWait(0ms)) << "a refused pass holds nothing";
}

// Work that never leaves holds the exit no longer than the limit.
TEST(ExitGate, WorkThatStaysHoldsTheExitOnlyForTheLimit) {
    Platform::ExitGate gate;
    const Platform::ExitGate::Pass stays(gate);
    ASSERT_TRUE(stays);
    const auto start = Clock::now();
    EXPECT_FALSE(gate.closeAndWait(150ms));
    const auto waited = Clock::now() - start;
    EXPECT_GE(waited, 140ms);
    EXPECT_LT(waited, 2s);
    EXPECT_TRUE(gate.closing());
}

}  // namespace
