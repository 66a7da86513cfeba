#include "Shell/DeviceLanes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FakeShellLibrary.h"

namespace {

// One device's work runs in the order asked, the next piece handed to the workers only once
// the one before it has run; another device's work is handed at once, beside it.
TEST(DeviceLanes, OneDevicesWorkRunsInTurnBesideAnothers) {
    ShellTest::ManualQueue workers;
    Plendra::DeviceLanes lanes(workers.queue());
    std::vector<std::string> ran;
    const std::string a = "a", b = "b";
    lanes.post(a, [&] { ran.push_back("close a"); });
    lanes.post(a, [&] { ran.push_back("open a"); });
    lanes.post(b, [&] { ran.push_back("open b"); });
    EXPECT_EQ(workers.work.size(), 2u) << "a's open waits for its close, b's does not";
    // b's runs first here: nothing of a's waits for it.
    auto first = std::move(workers.work.front());
    workers.work.pop_front();
    workers.runOne();
    EXPECT_EQ(ran, std::vector<std::string>{"open b"});
    first();
    EXPECT_EQ(ran, (std::vector<std::string>{"open b", "close a"}));
    ASSERT_EQ(workers.work.size(), 1u);
    workers.runOne();
    EXPECT_EQ(ran, (std::vector<std::string>{"open b", "close a", "open a"}));
    EXPECT_FALSE(workers.runOne());
    // A lane emptied starts again with the next piece.
    lanes.post(a, [&] { ran.push_back("close a"); });
    EXPECT_TRUE(workers.runOne());
    EXPECT_EQ(ran.back(), "close a");
}

}  // namespace
