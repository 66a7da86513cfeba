#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <random>
#include <set>
#include <thread>

#include "Rdm/Qor_RdmFixture.h"
#include "RdmTestSupport.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {
using Bytes = std::vector<uint8_t>;
using C = Qor_RdmConstant;

struct Progress : Qor_Rdm::RdmListerner {
    std::vector<std::pair<uint32_t, uint32_t>> reports;
    std::wstring text;
    std::function<void()> onReport;
    void onRdmProgress(uint32_t position, uint32_t total, const Qor_WString& t) override {
        reports.emplace_back(position, total);
        text = t;
        if (onReport) onReport();
    }
};

class RdmDiscovery : public ::testing::Test, public RdmBench {
protected:
    void SetUp() override { controller.addRdmListener(&progress); }
    void TearDown() override { controller.removeRdmListener(&progress); }

    std::vector<uint64_t> found() const {
        std::vector<uint64_t> uids;
        for (uint32_t i = 0; i < controller.getFixtureCount(); ++i)
            uids.push_back(controller.getFixture(i)->getFixtureUid());
        return uids;
    }
    size_t countPid(uint16_t pid) const {
        size_t count = 0;
        for (const Bytes& frame : sent()) count += pidOf(frame) == pid;
        return count;
    }

    Progress progress;
};
}  // namespace

TEST_F(RdmDiscovery, EmptyLine) {
    ASSERT_TRUE(controller.rdmDiscovery()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0u, controller.getFixtureCount());
    const auto frames = sent();
    ASSERT_EQ(6u, frames.size());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(C::DISC_UN_MUTE, pidOf(frames[size_t(i)]));
        EXPECT_EQ(C::DISC_UNIQUE_BRANCH, pidOf(frames[size_t(i) + 3]));
        // The whole space: 0 to all ones.
        EXPECT_EQ(Bytes({0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),
                  Bytes(frames[size_t(i) + 3].begin() + 24, frames[size_t(i) + 3].begin() + 36));
    }
    ASSERT_FALSE(progress.reports.empty());
    EXPECT_EQ(std::make_pair(0u, 0x7FFFFFFFu), progress.reports.front());
    EXPECT_EQ(L"Discovery...", progress.text);
    EXPECT_EQ(nullptr, controller.getFixture(0));
    EXPECT_EQ(0u, controller.getExpiredWaitCount());
}

TEST_F(RdmDiscovery, OneAndTwoOneBitApart) {
    line.add(0x4D5A00000011ull);
    ASSERT_TRUE(controller.rdmDiscovery());
    EXPECT_EQ(std::vector<uint64_t>{0x4D5A00000011ull}, found());
    EXPECT_TRUE(controller.getFixture(0)->getNewlyDiscover());
    // Two UIDs differing in the lowest bit: halved down to single UIDs, found by mute, in order.
    line.add(0x4D5A00000010ull);
    ASSERT_TRUE(controller.rdmDiscovery());
    EXPECT_EQ((std::vector<uint64_t>{0x4D5A00000010ull, 0x4D5A00000011ull}), found());
    EXPECT_TRUE(line.responder(0).muted() && line.responder(1).muted());
}

TEST_F(RdmDiscovery, SixtyFourRandomResponders) {
    std::mt19937_64 random(20261227);
    std::set<uint64_t> uids;
    while (uids.size() < 64) uids.insert(random() & 0xFFFFFFFFFFFEull);
    for (uint64_t uid : uids) line.add(uid);
    ASSERT_TRUE(controller.rdmDiscovery()) << Qor_Object::getLastErrorDescription();
    const auto list = found();
    EXPECT_EQ(std::vector<uint64_t>(uids.begin(), uids.end()), list);  // ascending, no doubles
    EXPECT_EQ(0u, controller.getExpiredWaitCount());
    // Progress grows and ends at the total.
    for (size_t i = 1; i < progress.reports.size(); ++i)
        EXPECT_GT(progress.reports[i].first, progress.reports[i - 1].first);
    EXPECT_EQ(0x7FFFFFFFu, progress.reports.back().first);

    // Again without clearing, with one responder gone and one new: nothing listed twice.
    const uint64_t gone = line.responder(5).uid();
    line.responder(5).silent = true;
    line.add(0x000000000001ull);
    ASSERT_TRUE(controller.rdmDiscovery(false));
    const auto again = found();
    EXPECT_EQ(65u, again.size());
    EXPECT_EQ(again.size(), std::set<uint64_t>(again.begin(), again.end()).size());
    for (uint32_t i = 0; i < controller.getFixtureCount(); ++i) {
        const Qor_RdmFixture* fixture = controller.getFixture(i);
        if (fixture->getFixtureUid() == gone) continue;
        EXPECT_EQ(fixture->getFixtureUid() == 1, fixture->getNewlyDiscover());
    }
    EXPECT_NE(again.end(), std::find(again.begin(), again.end(), gone));
}

TEST_F(RdmDiscovery, AbortAndMuteFailures) {
    for (uint64_t uid : {0x100000000000ull, 0x500000000000ull, 0xA00000000000ull}) line.add(uid);
    progress.onReport = [&] {
        if (progress.reports.size() == 2) controller.abortDiscovery();
    };
    EXPECT_FALSE(controller.rdmDiscovery());
    EXPECT_EQ(Qor_Error_Qor_Aborted, Qor_Object::getLastError());
    const size_t kept = controller.getFixtureCount();
    EXPECT_LT(kept, 3u);
    progress.onReport = nullptr;
    // A responder that keeps answering its branch after the mute: 192.
    line.responder(1).ignoresMute = true;
    EXPECT_FALSE(controller.rdmDiscovery());
    EXPECT_EQ(Qor_Error_Qor_WrongFixtureOnBusDetected, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Mute Failed of a fixture"));
}

TEST_F(RdmDiscovery, AnswersOfOtherShapesAreCollisions) {
    // Six preamble bytes instead of seven, or a pair out of its form, fail the checks.
    Bytes answer = RdmResponder::discoveryAnswer(0x123456789ABCull);
    EXPECT_TRUE(Qor_Rdm::rdmChecksumResponse(answer));
    Bytes six(answer.begin() + 1, answer.end());
    EXPECT_FALSE(Qor_Rdm::rdmChecksumResponse(six));
    Bytes shortAnswer(answer.begin(), answer.end() - 1);
    EXPECT_FALSE(Qor_Rdm::rdmChecksumResponse(shortAnswer));
    Bytes broken = answer;
    broken[9] &= 0xFE;
    EXPECT_FALSE(Qor_Rdm::rdmChecksumResponse(broken));
    uint8_t uid[6];
    Qor_Rdm::rdmDecodeResponse(answer, uid);
    EXPECT_EQ((Bytes{0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}), Bytes(uid, uid + 6));
    // On the line, a lone responder with the short preamble is split down to its UID.
    line.add(0x0000000000F0ull);
    line.tamper = [](const Bytes&, std::vector<Bytes>& answers) {
        for (Bytes& a : answers)
            if (a[0] == 0xFE) a.erase(a.begin());
    };
    ASSERT_TRUE(controller.rdmDiscovery());
    EXPECT_EQ(std::vector<uint64_t>{0xF0}, found());
}

TEST_F(RdmDiscovery, ProgressIsEmittedOnlyWhenItMoves) {
    controller.emitOnRdmProgress(5, 10, Qor_WString(L"x"));
    controller.emitOnRdmProgress(5, 10, Qor_WString(L"x"));
    controller.emitOnRdmProgress(4, 10, Qor_WString(L"x"));
    controller.emitOnRdmProgress(4, 11, Qor_WString(L"x"));
    controller.emitOnRdmProgress(6, 11, Qor_WString(L"x"));
    EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{5, 10}, {4, 11}, {6, 11}}),
              progress.reports);
}

// Without clearing, a fixture found again is no longer new, one that stays silent is kept
// and a new one comes after them: nothing is listed twice.
TEST_F(RdmDiscovery, ASecondDiscoveryWithoutClearingKeepsTheList) {
    line.add(0x4D5A00000011ull);
    line.add(0x4D5A00000020ull);
    ASSERT_TRUE(controller.rdmDiscovery());
    line.responder(1).silent = true;
    line.add(0x4D5A00000010ull);
    ASSERT_TRUE(controller.rdmDiscovery(false));
    EXPECT_EQ((std::vector<uint64_t>{0x4D5A00000011ull, 0x4D5A00000020ull, 0x4D5A00000010ull}),
              found());
    EXPECT_FALSE(controller.getFixture(0)->getNewlyDiscover());
    EXPECT_TRUE(controller.getFixture(2)->getNewlyDiscover());
}

// A forger on the line acknowledges every mute, whatever the UID, and answers every unique
// branch either with a UID it never gave before, inside the branch (the same branch is then
// searched again after each one), or with a collision (the search halves down to every single
// UID). The list stops at its limit and the discovery fails with 23, keeping what it found,
// instead of growing until the discovery is aborted. Fixtures already listed still answer.
TEST_F(RdmDiscovery, ForgedCrowdsStopAtTheFixtureLimit) {
    for (const bool collide : {false, true}) {
        SCOPED_TRACE(collide ? "collision on every branch" : "a new UID on every branch");
        uint64_t next = 0;
        line.tamper = [&next, collide](const Bytes& request, std::vector<Bytes>& answers) {
            uint64_t destination = 0, lower = 0;
            for (size_t i = 3; i < 9; ++i) destination = destination << 8 | request[i];
            if (pidOf(request) == C::DISC_UNIQUE_BRANCH) {
                for (size_t i = 24; i < 30; ++i) lower = lower << 8 | request[i];
                const Bytes answer = RdmResponder::discoveryAnswer(lower + next++);
                answers.assign(1, collide ? RdmResponder::onLine({answer, answer}) : answer);
            } else if (pidOf(request) == C::DISC_MUTE) {
                answers.assign(1, *RdmResponder(destination).handle(request));
            }
        };
        // Bounded without the limit too: each discovery is aborted after two seconds.
        const auto discover = [&](bool clearList) {
            std::atomic<bool> done{false};
            std::thread watchdog([&] {
                for (int i = 0; i < 200 && !done; ++i)
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                if (!done) controller.abortDiscovery();
            });
            next = 0;
            const bool discovered = controller.rdmDiscovery(clearList);
            const auto error = Qor_Object::getLastError();
            done = true;
            watchdog.join();
            return discovered ? Qor_Error_NoError : error;
        };
        controller.setMaxFixtures(Qor_Rdm::DefaultMaxFixtures);
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, discover(true));
        EXPECT_EQ(Qor_Rdm::DefaultMaxFixtures, controller.getFixtureCount());
        // A lower limit, and a discovery without clearing of a full list of the forger's UIDs.
        controller.setMaxFixtures(8);
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, discover(true));
        EXPECT_EQ(8u, controller.getFixtureCount());
        EXPECT_EQ(Qor_Error_OutOfBoundsParameter, discover(false));
        EXPECT_EQ(8u, controller.getFixtureCount());
        EXPECT_FALSE(controller.getFixture(0)->getNewlyDiscover());
    }
}

// A line that collides on every branch and where no single UID answers its mute (noise, a
// broken responder) is searched in a bounded number of branches, not through all 2^48 UIDs:
// the discovery fails with 23, and the responders of a clean line are found again after.
TEST_F(RdmDiscovery, CollisionOnEveryBranchEndsTheSearch) {
    line.add(0x000000000005ull);
    line.noAnswerMicros = 0;
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        if (pidOf(request) != C::DISC_UNIQUE_BRANCH) return;
        const Bytes noise = RdmResponder::discoveryAnswer(0x123456789ABCull);
        answers.assign(1, RdmResponder::onLine({noise, noise}));
    };
    controller.setMaxFixtures(2);
    std::atomic<bool> done{false};
    std::thread watchdog([&] {
        for (int i = 0; i < 300 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) controller.abortDiscovery();
    });
    const bool discovered = controller.rdmDiscovery();
    const auto error = Qor_Object::getLastError();
    done = true;
    watchdog.join();
    EXPECT_FALSE(discovered);
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, error);
    // The search went down to the responder and muted it, as on a clean line.
    EXPECT_EQ(std::vector<uint64_t>{0x000000000005ull}, found());
    line.tamper = nullptr;
    ASSERT_TRUE(controller.rdmDiscovery()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(std::vector<uint64_t>{0x000000000005ull}, found());
}
