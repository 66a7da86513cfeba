// The new-generation producer's phases, log and abort over steps on test devices.
#include "Production/Producers/Qor_OrbDeviceProducerNewGeneration.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestDmxUniverse.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/ProductionServer/TestStepsProducer.h"
#include "support/Qor_ToolRunner.h"
#include "support/TestDevice.h"

namespace {

using P = Qor_OrbDeviceProducerNewGeneration;
using Step = ProgressRecord::Step;

// A device with DMX whose universes never carry a frame across.
class DeadDmxDevice : public TestDevice {
public:
    DeadDmxDevice() : TestDevice("dead-dmx") { setDmxIoSupported(true); }
    ~DeadDmxDevice() override { deleteDmxUniverses(); }
    uint32_t getUniversesCount() override { return 2; }
    Qor_DmxUniverse* buildDmxUniverse(uint32_t index) override {
        return new TestDmxUniverse(this, index, [](Qor_DmxSecuredBuffer&) {});
    }
};

class NewGeneration : public ClockedProductionFixture<StepClock> {
protected:
    void SetUp() override {
        ClockedProductionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        producer.addCallBackOnProgress(&progress);
        device.setDmxIoSupported(true);
    }
    void TearDown() override {
        producer.removeCallBackOnProgress(&progress);
        ClockedProductionFixture::TearDown();
    }
    std::string log() { return producer.getJsonProductionLog().toUtf8String(); }

    TestStepsProducer producer;
    ProgressRecord progress;
    TestDevice device{"steps"};
};

// Each phase runs only its own steps; the count goes on across phases, the total is the
// whole list's.
TEST_F(NewGeneration, PhasesRunTheirOwnStepsAndCountOn) {
    producer.steps = {P::PostOpen, P::TestSelfDmx, P::PostOpen, P::TestDmxInOut, P::PostNtpEnable};
    EXPECT_EQ(log(), "{\"ProductionProfile\":\"Factory\",\"State\":false,\"StepsStatus\":[]}");
    EXPECT_FALSE(producer.testDevice(&device));
    EXPECT_TRUE(progress.steps.empty());

    ASSERT_TRUE(producer.postProductionAction(&device)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device.isOpen());
    EXPECT_TRUE(producer.testDevice(&device));
    EXPECT_EQ(progress.steps, (std::vector<Step>{{0, 5, L"Post Production Open", false},
                                                 {0, 5, L"Post Production Open...PASS", false},
                                                 {1, 5, L"Post Production Open", false},
                                                 {1, 5, L"Post Production Open...PASS", false},
                                                 {2, 5, L"Test Self DMX", false},
                                                 {2, 5, L"Test Self DMX...PASS", false},
                                                 {3, 5, L"Test DMX In Out", false},
                                                 {3, 5, L"Test DMX In Out...PASS", false}}));
    progress.steps.clear();
    // The finalisation's own step fails (no settings) and the base's steps follow.
    producer.finalize(&device);
    ASSERT_GE(progress.steps.size(), 3u);
    EXPECT_EQ(progress.steps[0], (Step{4, 5, L"Post Production Enable NTP", false}));
    EXPECT_EQ(progress.steps[1], (Step{4, 5, L"Post Production Enable NTP...ERROR", false}));
    EXPECT_EQ(progress.steps[2].text, L"Finalizing production of Device");
    EXPECT_FALSE(device.isOpen());

    if (!toolAvailable("jq")) GTEST_SKIP() << "jq missing";
    Qor_ToolRunner::TempDir dir;
    std::ofstream(dir.file("log.json")) << log();
    bool ok = false;
    const std::string out = runTool(
        "jq -e -c '[.ProductionProfile, .State, (.StepsStatus[] | [.Id, .State, .ErrorCode])]' " +
            dir.file("log.json"),
        &ok);
    EXPECT_TRUE(ok) << out;
    EXPECT_EQ(out,
              "[\"Factory\",false,[0,true,0],[0,true,0],[12,true,0],[13,true,0],[2,false,1]]\n");
}

// A failing non-blocking step lets the phase go on and fails it; a blocking one stops it.
TEST_F(NewGeneration, BlockingFailureStopsThePhase) {
    ASSERT_TRUE(device.open(true));
    struct Case {
        const char* name;
        std::vector<P::ProductionStepUid> steps;
        size_t reports;
    };
    const Case cases[] = {
        // Buttons without a port interface (19, not blocking), then the self test runs.
        {"non-blocking", {P::TestButton, P::TestSelfDmx}, 4},
        // The clock without a clock (19, blocking): the self test never starts.
        {"blocking", {P::TestClock, P::TestSelfDmx}, 2},
        // An id outside the catalogue ends the phase without an error.
        {"unknown id", {static_cast<P::ProductionStepUid>(4), P::TestSelfDmx}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestStepsProducer run;
        ProgressRecord heard;
        run.addCallBackOnProgress(&heard);
        run.steps = c.steps;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_FALSE(run.testDevice(&device));
        EXPECT_EQ(heard.steps.size(), c.reports);
        if (c.reports) {
            EXPECT_EQ(heard.steps[1].text.substr(heard.steps[1].text.size() - 8), L"...ERROR");
        }
        Qor_WString description;
        EXPECT_FALSE(run.testDeviceLogs(&device, description));
        EXPECT_NE(run.getTestResultCode(), 0);
        run.removeCallBackOnProgress(&heard);
    }
}

// An abort from another thread ends the waiting DMX step; the log marks it and the
// producer refuses every later phase.
TEST_F(NewGeneration, AbortFromAnotherThreadConcurrency) {
    clock.realSleep = true;
    DeadDmxDevice dead;
    ASSERT_TRUE(dead.open(true));
    producer.steps = {P::TestDmxInOut, P::TestSelfDmx, P::PostOpen};
    producer.dmxCount = 2;
    producer.pairs = {{0, 1}};
    struct Prompted : ProgressRecord {
        void onAskUserAction(const Qor_String&) override { asked.store(true); }
        std::atomic<bool> asked{false};
    } prompted;
    producer.addCallBackOnProgress(&prompted);
    std::atomic<bool> abortHeard{false};
    std::thread aborter([&] {
        for (int i = 0; i < 20000 && !prompted.asked.load(); ++i)
            std::this_thread::sleep_for(std::chrono::microseconds(100));
        abortHeard.store(producer.abortProductionSteps());
    });
    EXPECT_FALSE(producer.testDevice(&dead));
    aborter.join();
    producer.removeCallBackOnProgress(&prompted);
    EXPECT_TRUE(abortHeard.load());
    EXPECT_NE(log().find("\"ErrorDescription\":\"DMX link not detected (0 and universe 1) - "
                         "ABORTED \"}]}"),
              std::string::npos)
        << log();
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TestFailed);
    // The self test was never reached; nothing runs after the abort.
    const size_t heard = progress.steps.size();
    EXPECT_EQ(heard, 2u);
    EXPECT_FALSE(producer.postProductionAction(&dead));
    EXPECT_EQ(progress.steps.size(), heard);
    EXPECT_FALSE(producer.abortProductionSteps());
}

}  // namespace
