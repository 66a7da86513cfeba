/*
 * Checks the producer registry, progress reports, result records, the JSON production log and the
 * exported C functions with small test producers. Tests that need a producer for an id register a
 * factory first and withdraw it with a null factory at the end, because the registry is reached
 * through static functions and not through an object the test owns. Runs are lambdas assigned to
 * test and post; their return value and the last error become the result code, the text and the
 * log entry. The exported functions are used between Qor_initCWrapper and Qor_finalizeCWrapper and
 * pass producers around as handles.
 */
#include "Production/Procedure/Qor_OrbDeviceProducer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <fstream>
#include <memory>
#include <thread>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Reports Belvo1A as its produced type, so it can be registered under further ids while the list
// must still hold Belvo1A once.
class Belvo1AStandIn : public TestProducer {
public:
    Qor_DeviceTypeId getProducedDeviceTypeId() const override { return Qor_DeviceType_Belvo1A; }
};

using ProducerBase = ProductionFixture;

// Several ids share a producer; each produced type is listed once, in first order.
TEST_F(ProducerBase, RegistryListsEachProducedTypeOnce) {
    // An id without a producer is an ordinary answer: the pointer is null and the last error stays
    // NoError, so a caller has to look at the pointer.
    EXPECT_EQ(Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceType_NotUsed15), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    // Taken before the test registers anything, to be compared with the list once its factories
    // are withdrawn.
    const std::vector<Qor_DeviceTypeId> ownModels =
        Qor_OrbDeviceProducer::getSupportedProducedDevicesIds();
    Qor_OrbDeviceProducer::registerProducer(
        Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
        []() -> Qor_OrbDeviceProducer* { return new TestProducer; });
    Qor_OrbDeviceProducer::registerProducer(
        static_cast<Qor_DeviceTypeId>(44), static_cast<Qor_DeviceTypeId>(46),
        []() -> Qor_OrbDeviceProducer* { return new Belvo1AStandIn; });
    // The factory allocates with new and the caller owns the result, hence the unique_ptr. The
    // object answers GrendleW1 although it was asked for by the GrendleW1_BL id.
    std::unique_ptr<Qor_OrbDeviceProducer> made(
        Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceType_GrendleW1_BL));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->getProducedDeviceTypeId(), Qor_DeviceType_GrendleW1);
    const std::vector<Qor_DeviceTypeId> ids =
        Qor_OrbDeviceProducer::getSupportedProducedDevicesIds();
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Qor_DeviceType_Belvo1A), 1);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), Qor_DeviceType_GrendleW1), 1);
    // A repeated id would still count as sorted, which is why the two counts above are checked
    // separately.
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(Qor_OrbDeviceProducer::getProducerForDevice(static_cast<Qor_DeviceTypeId>(70)),
              nullptr);
    // A null factory for the same pair of ids withdraws what was registered above.
    Qor_OrbDeviceProducer::registerProducer(Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
                                            nullptr);
    Qor_OrbDeviceProducer::registerProducer(static_cast<Qor_DeviceTypeId>(44),
                                            static_cast<Qor_DeviceTypeId>(46), nullptr);
    // Without the recorded rows the library's own producers answer again.
    EXPECT_EQ(Qor_OrbDeviceProducer::getSupportedProducedDevicesIds(), ownModels);
}

// Sub-steps fold into the main step's bar: 30 of 100 during step 2 of 5 is 230 of 500.
TEST_F(ProducerBase, SubStepsScaleIntoTheMainStep) {
    TestProducer producer;
    ProgressRecord record;
    // The producer reports to this record until it is removed. The record is declared after the
    // producer and so destroyed first, which is one more reason to unhook it below.
    producer.addCallBackOnProgress(&record);
    producer.emitProducerProgress(&producer, 2, 5, Qor_WString(L"Writing"), false);
    // A sub-step with a total of 0 has no fraction to add: the bar stays at 2 of 5 and only the
    // text changes. The same call after the 30 of 100 keeps 230 of 500.
    producer.emitProducerProgress(&producer, 7, 0, Qor_WString(L"starting"), true);
    producer.emitProducerProgress(&producer, 30, 100, Qor_WString(L"block"), true);
    producer.emitProducerProgress(&producer, 9, 0, Qor_WString(L"waiting"), true);
    // Firmware progress counts as a sub-step of the current main step: 2 * 100 + 100 gives 300 of
    // 500.
    producer.onFirmwareUpdatingProgress(nullptr, 100, 100, Qor_WString(L"last"));
    producer.emitAskUserAction("Press HOME");
    producer.removeCallBackOnProgress(&record);
    // Sent after the removal, so it must not appear among the expected steps.
    producer.emitProducerProgress(&producer, 3, 5, Qor_WString(L"unheard"), false);
    using Step = ProgressRecord::Step;
    // The text of a sub-step is the main step's text, then "> ", then its own.
    EXPECT_EQ(record.steps, (std::vector<Step>{{2, 5, L"Writing", false},
                                               {2, 5, L"Writing> starting", true},
                                               {230, 500, L"Writing> block", true},
                                               {230, 500, L"Writing> waiting", true},
                                               {300, 500, L"Writing> last", true}}));
    EXPECT_EQ(record.asked, std::vector<std::string>{"Press HOME"});
}

// A run that fails without an error of its own is recorded as a failed test (64),
// never as a pass nor as what an earlier call left.
TEST_F(ProducerBase, ResultRecordsFollowTheRuns) {
    TestProducer producer;
    // Both records start at 64, so a producer that has run nothing cannot be taken for one that
    // passed with 0.
    EXPECT_EQ(producer.getTestResultCode(), 64);
    EXPECT_EQ(producer.getTestResultText(), L"Test not performed");
    EXPECT_EQ(producer.getPostProductionResultCode(), 64);
    // passed is what the call must return and code what the record must hold afterwards. The last
    // row sets no error itself, so its code can only come from the producer.
    struct Case {
        const char* name;
        std::function<bool()> run;
        bool passed;
        int32_t code;
    };
    const Case cases[] = {
        {"pass", [] { return true; }, true, 0},
        {"failure with its error",
         [] {
             Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "no answer");
             return false;
         },
         false, Qor_Error_Qor_TimeOut},
        {"failure without an error", [] { return false; }, false, Qor_Error_Qor_TestFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An earlier, unrelated call's error is not this run's result.
        Qor_Object::setErrorD(Qor_Error_Qor_DeviceDisconnected, "stale");
        producer.test = c.run;
        Qor_WString description;
        EXPECT_EQ(producer.testDeviceLogs(nullptr, description), c.passed);
        EXPECT_EQ(producer.getTestResultCode(), c.code);
        // The caller's description and the stored text must agree, on a pass as well as on a
        // failure.
        EXPECT_EQ(description, producer.getTestResultText());
        if (c.passed) {
            EXPECT_EQ(description, L"No Error");
        }
        // Test runs leave the post-production record at its starting value; only the post run
        // below brings it to 0.
        EXPECT_EQ(producer.getPostProductionResultCode(), 64);
    }
    Qor_WString description;
    producer.post = [] { return true; };
    EXPECT_TRUE(producer.postProductionActionLogs(nullptr, description));
    EXPECT_EQ(producer.getPostProductionResultCode(), 0);
}

TEST_F(ProducerBase, IdentityAndSettings) {
    TestProducer producer;
    EXPECT_EQ(producer.getProducedDeviceUID(2000001), "ORB:GRENDLEW1:2000001");
    // Both ends of the range with their outer neighbours: 2000000 and 2999999 are accepted,
    // 1999999 and 3000000 are not.
    for (auto [serial, valid] :
         {std::pair{1999999u, false}, {2000000u, true}, {2999999u, true}, {3000000u, false}})
        EXPECT_EQ(producer.isSerialNumberValid(serial), valid) << serial;
    EXPECT_EQ(producer.getProductionProfileName(Qor_OrbDeviceProducer::ProductionProfile_Factory),
              "Factory");
    EXPECT_EQ(producer.getProductionProfileName(Qor_OrbDeviceProducer::ProductionProfile_Shipping),
              "Shipping");
    // A value cast from a plain number still gets a printable name.
    EXPECT_EQ(
        producer.getProductionProfileName(static_cast<Qor_OrbDeviceProducer::ProductionProfile>(2)),
        "Unknown");
    EXPECT_EQ(Qor_OrbDeviceProducer::getVersionNumber(), 24);
    // No production steps were started on this producer, and the abort call answers false.
    EXPECT_FALSE(producer.abortProductionSteps());
}

// The production log is JSON whatever the error texts hold; jq reads it back.
TEST_F(ProducerBase, ProductionLogIsJson) {
    if (!toolAvailable("jq")) GTEST_SKIP() << "jq missing";
    TestProducer producer;
    producer.test = [] { return true; };
    producer.post = [] {
        // Holds what JSON cannot carry raw: a quote, a backslash, a line feed, a control byte, and
        // 0xE9 before a plain letter, which is not valid UTF-8. The last two bytes are a proper
        // UTF-8 pair.
        Qor_Object::setErrorD(Qor_Error_Qor_TestFailed,
                              "Quote \" back\\slash\nline \x01 \xe9t\xc3\xa9");
        return false;
    };
    Qor_WString description;
    producer.testDeviceLogs(nullptr, description);
    producer.postProductionActionLogs(nullptr, description);
    Qor_ToolRunner::TempDir dir;
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before jq opens it.
    std::ofstream(dir.file("log.json")) << producer.getJsonProductionLog().toUtf8String();
    bool ok = false;
    // With -e the exit status of jq follows its last output, so ok is false when the contains test
    // yields false as well as when the log does not parse.
    const std::string out = runTool(
        "jq -e -c '[.ProductionProfile, .State, (.StepsStatus[] | [.Id, .Name, .State, "
        ".ErrorCode])], (.StepsStatus[0].ErrorDescription | contains(\"Quote \\\" "
        "back\\\\slash\\nline\"))' " +
            dir.file("log.json"),
        &ok);
    EXPECT_TRUE(ok) << out;
    // Post Production is listed first with Id 0 although it ran second, and its failure makes the
    // State of the whole log false while Tests keeps true.
    EXPECT_EQ(
        out,
        "[\"Old card production\",false,[0,\"Post Production\",false,64],[1,\"Tests\",true,0]]\n"
        "true\n");
}

// Found under AddressSanitizer: two threads returning one producer freed it twice. The
// table gives it up once; the other return finds no producer (68).
TEST_F(ProducerBase, ProducerReturnedByTwoThreadsIsFreedOnce) {
    ASSERT_TRUE(Qor_initCWrapper());
    Qor_OrbDeviceProducer::registerProducer(
        Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
        []() -> Qor_OrbDeviceProducer* { return new TestProducer; });
    for (int round = 0; round < 200; ++round) {
        // Every round needs a new handle, since the round before used its own up.
        const uint64_t handle = Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67);
        ASSERT_NE(handle, QOR_NO_HANDLE);
        std::atomic<int> ready{0};
        std::atomic<int> freed{0};
        // Each thread counts itself in and spins until both are there, so the two returns start as
        // close together as possible. The overlap is still a matter of timing, hence the 200
        // rounds.
        auto giveBack = [&] {
            ++ready;
            while (ready < 2) {
            }
            freed += Qor_OrbDeviceProducer_destroyed(handle);
        };
        std::thread first(giveBack), second(giveBack);
        first.join();
        second.join();
        // One call must answer 1 and the other 0. A sum of 2 would mean that both had taken the
        // producer.
        ASSERT_EQ(freed, 1) << "round " << round;
    }
    Qor_OrbDeviceProducer::registerProducer(Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
                                            nullptr);
    Qor_finalizeCWrapper();
}

// A production tool reaches the registry through the exported functions too; the
// handle gives the producer back.
TEST_F(ProducerBase, ExportedRegistryHandsOutProducers) {
    ASSERT_TRUE(Qor_initCWrapper());
    Qor_OrbDeviceProducer::registerProducer(
        Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
        []() -> Qor_OrbDeviceProducer* { return new TestProducer; });
    const uint64_t handle = Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67);
    EXPECT_NE(handle, QOR_NO_HANDLE);
    // An id without a producer gives QOR_NO_HANDLE, the counterpart of the null pointer in the C++
    // call.
    EXPECT_EQ(Qor_OrbDeviceProducer_getProducerForDeviceTypeId(15), QOR_NO_HANDLE);
    EXPECT_EQ(Qor_OrbDeviceProducer_destroyed(handle), 1);
    // The number in handle is unchanged but no longer stands for a producer, so a second return
    // answers 0.
    EXPECT_EQ(Qor_OrbDeviceProducer_destroyed(handle), 0);
    EXPECT_EQ(Qor_OrbDeviceProducer_logout(), 1);
    Qor_OrbDeviceProducer::registerProducer(Qor_DeviceType_GrendleW1_BL, Qor_DeviceType_GrendleW1,
                                            nullptr);
    Qor_finalizeCWrapper();
}

}  // namespace
