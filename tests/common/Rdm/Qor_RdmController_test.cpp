#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "RdmTestSupport.h"
#include "Runtime/Qor_HighResolutionTimer.h"

namespace {
using Bytes = std::vector<uint8_t>;
using C = Qor_RdmConstant;
constexpr uint64_t Uid = 0x123456789ABCull;

class RdmController : public ::testing::Test, public RdmBench {
protected:
    RdmResponder& fixture = line.add(Uid);
};
}  // namespace

TEST_F(RdmController, FirstGetIsTheExampleFrameAndTransactionsWrap) {
    Bytes reply;
    ASSERT_TRUE(get(Uid, C::DEVICE_INFO, {}, reply)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ((Bytes{0xCC, 0x01, 0x18, 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0x7F, 0xF0, 0x00, 0x00,
                     0x00, 0x01, 0x01, 0x01, 0x00, 0x00, 0x00, 0x20, 0x00, 0x60, 0x00, 0x05, 0x41}),
              sent().front());
    EXPECT_EQ(19u, reply.size());
    EXPECT_EQ(RdmResponder::frame(ControllerUid, Uid, 1, 0, 0x21, 0x0060, reply),
              controller.getLastFrameReceived());
    // The 256th request carries 0, the next 1.
    for (int i = 2; i <= 257; ++i) controller.rdmFramesCount();
    C::frameRdm record;
    controller.rdmInitFrame(record);
    EXPECT_EQ(2, record.transactionNumber);
    EXPECT_TRUE(controller.rdmGenerateFrame(record).empty());  // parameters not set
}

TEST_F(RdmController, ReceivedFramesAreCheckedBeforeTheyCount) {
    const Bytes good = RdmResponder::frame(ControllerUid, Uid, 7, 0, 0x21, 0x0060, {1, 2, 3});
    Bytes shorter(good.begin(), good.end() - 1), longer = good;
    longer.push_back(0);
    Bytes badSum = good;
    badSum.back() ^= 1;
    // A message length below the header's would put the sum inside the header.
    const Bytes tiny{0xCC, 0x01, 0x03, 0x00, 0xD0};
    for (const Bytes& bad : {shorter, longer, badSum, tiny}) {
        controller.setLastFrameReceived(good);
        controller.parseRdmData(bad);
        EXPECT_TRUE(controller.getLastFrameReceived().empty());
    }
    EXPECT_FALSE(Qor_Rdm::rdmChecksumResponse(tiny));
    // Frames whose ends disagree in any way break a request with 34.
    struct Case {
        const char* name;
        std::function<void(Bytes&)> spoil;
    } cases[] = {{"one byte short", [](Bytes& f) { f.pop_back(); }},
                 {"one byte long", [](Bytes& f) { f.push_back(0); }},
                 {"for another controller", [](Bytes& f) {
                      f = RdmResponder::frame(ControllerUid + 1, Uid, f[15], 0, 0x21, 0x60, {});
                  }}};
    for (const Case& c : cases) {
        line.tamper = [&](const Bytes&, std::vector<Bytes>& answers) {
            if (!answers.empty()) c.spoil(answers.front());
        };
        Bytes reply;
        EXPECT_FALSE(get(Uid, C::DEVICE_INFO, {}, reply)) << c.name;
        EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError()) << c.name;
        EXPECT_TRUE(controller.getLastFrameReceived().empty()) << c.name;
    }
}

TEST_F(RdmController, OnlyTheAnswerToTheRequestCounts) {
    // Late, foreign or mismatched frames come first; the request waits for its own reply.
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        if (answers.empty() || request[20] == 0x10) return;
        const uint8_t tn = request[15];
        answers.insert(
            answers.begin(),
            {RdmResponder::frame(ControllerUid, Uid, uint8_t(tn - 1), 0, 0x21, 0x60, {9}),
             RdmResponder::frame(ControllerUid, Uid + 1, tn, 0, 0x21, 0x60, {9}),
             RdmResponder::frame(ControllerUid, Uid, tn, 0, 0x31, 0x60, {9}),
             RdmResponder::frame(ControllerUid, Uid, tn, 0, 0x21, 0x82, {9}),
             RdmResponder::discoveryAnswer(Uid)});
    };
    Bytes reply;
    ASSERT_TRUE(get(Uid, C::DEVICE_INFO, {}, reply)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(19u, reply.size());
    EXPECT_EQ(1u, sent().size());
    // Nothing but mismatches: the request times out instead of taking one.
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        for (Bytes& answer : answers)
            answer = RdmResponder::frame(ControllerUid, Uid, uint8_t(request[15] + 1), 0, 0x21,
                                         0x60, {});
    };
    line.reportNoAnswer = false;
    EXPECT_FALSE(get(Uid, C::DEVICE_INFO, {}, reply));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
}

TEST_F(RdmController, NackReasonsBecomeErrors) {
    for (uint16_t reason = 0; reason <= 11; ++reason) {
        fixture.nackNext[0x0082] = reason;
        Bytes reply;
        EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, {}, reply));
        const int expected = reason <= 10 ? 155 + reason : 152;
        EXPECT_EQ(expected, Qor_Object::getLastError()) << reason;
        EXPECT_EQ((Bytes{uint8_t(reason >> 8), uint8_t(reason)}), reply);
    }
    fixture.nackNext[0x0082] = 0x0100;
    Bytes reply;
    EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, {}, reply));
    EXPECT_EQ(Qor_Error_RDM_NackUnknownReason, Qor_Object::getLastError());
    EXPECT_EQ((Bytes{0x01, 0x00}), reply);
    // A NACK without its reason: a communication error.
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        answers.assign(1,
                       RdmResponder::frame(ControllerUid, Uid, request[15], 2, 0x21, 0x0082, {}));
    };
    reply.clear();
    EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, {}, reply));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

TEST_F(RdmController, ResponseTypesBeyondTheFourKnownReadAsAnAck) {
    for (uint8_t type : {uint8_t(4), uint8_t(0x80), uint8_t(0xFF)}) {
        line.tamper = [type](const Bytes& request, std::vector<Bytes>& answers) {
            answers.assign(1, RdmResponder::frame(ControllerUid, Uid, request[15], type, 0x21,
                                                  0x0082, {'L', 'a', 'm', 'p'}));
        };
        const size_t before = sent().size();
        Bytes reply{'x'};
        EXPECT_TRUE(get(Uid, C::DEVICE_LABEL, {}, reply)) << int(type);
        EXPECT_EQ((Bytes{'x', 'L', 'a', 'm', 'p'}), reply) << int(type);
        EXPECT_EQ(before + 1, sent().size()) << int(type);
    }
}

TEST_F(RdmController, OverflowPartsAreJoinedAndBounded) {
    fixture.label = "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345";
    fixture.maxReplyData = 11;  // three parts: 11, 11, 10
    Bytes reply;
    ASSERT_TRUE(get(Uid, C::DEVICE_LABEL, {}, reply)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(fixture.label, std::string(reply.begin(), reply.end()));
    const auto frames = sent();
    ASSERT_EQ(3u, frames.size());
    EXPECT_NE(frames[0][15], frames[1][15]);
    // A responder that never sends the last part does not hold the caller forever.
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        answers.assign(
            1, RdmResponder::frame(ControllerUid, Uid, request[15], 3, 0x21, 0x0082, {'x'}));
    };
    reply.clear();
    EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, {}, reply));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(Qor_Rdm::MaxOverflowParts, reply.size());
}

TEST_F(RdmController, AckTimerFetchesTheQueuedMessageWithOneStatusType) {
    fixture.timerNext[0x00F0] = 2;  // 200 ms
    const Qor_HighResolutionTimer timer;
    EXPECT_TRUE(set(Uid, C::DMX_START_ADDRESS, {0x01, 0x10}))
        << Qor_Object::getLastErrorDescription();
    EXPECT_GE(timer.getElapsedMilliSeconds(), 200u);
    EXPECT_EQ(0x110, fixture.startAddress);
    ASSERT_EQ(1u, fixture.queuedAsks.size());
    EXPECT_EQ((Bytes{Qor_Rdm::QueuedStatusType}), fixture.queuedAsks.front());
    // A GET answered later: the queued reply's class, parameter and data come back.
    fixture.timerNext[0x0082] = 1;
    C::RdmCommandClass cc = C::CC_NONE;
    C::RdmPid pid = C::RdmPid(0);
    Bytes reply;
    ASSERT_TRUE(
        controller.rdmSendAndReceive(Uid, C::GET_COMMAND, C::DEVICE_LABEL, {}, cc, pid, reply));
    EXPECT_EQ(C::GET_COMMAND_RESPONSE, cc);
    EXPECT_EQ(C::DEVICE_LABEL, pid);
    EXPECT_EQ("Spot", std::string(reply.begin(), reply.end()));
    // A responder asking for an hour and then always for more: the waits are capped and
    // the chain ends.
    controller.setMaxTimerWaitMs(50);
    line.tamper = [](const Bytes& request, std::vector<Bytes>& answers) {
        answers.assign(1, RdmResponder::frame(ControllerUid, Uid, request[15], 1, 0x21,
                                              RdmBench::pidOf(request), {0x8C, 0xA0}));
    };
    const Qor_HighResolutionTimer capped;
    reply.clear();
    EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, {}, reply));
    EXPECT_LT(capped.getElapsedMilliSeconds(), 1000u);
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
}

TEST_F(RdmController, SilenceAndNoAnswerEndInTimeOuts) {
    fixture.silent = true;
    line.reportNoAnswer = false;
    const Qor_HighResolutionTimer timer;
    Bytes reply;
    EXPECT_FALSE(get(Uid, C::DEVICE_INFO, {}, reply));
    const uint64_t elapsed = timer.getElapsedMilliSeconds();
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Communcation Layer timeout"));
    EXPECT_GE(elapsed, 2050u);
    EXPECT_LT(elapsed, 3000u);  // a third wait would end past 3 s
    const auto frames = sent();
    ASSERT_EQ(2u, frames.size());
    EXPECT_GE(line.log()[1].micros - line.log()[0].micros, 1090000u);
    // Reported "no answer": repeated about every 100 ms for a second, then 17 "Rdm no reply".
    line.reportNoAnswer = true;
    const size_t before = sent().size();
    EXPECT_FALSE(get(Uid, C::DEVICE_INFO, {}, reply));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("Rdm no reply"));
    const size_t tries = sent().size() - before;
    EXPECT_GE(tries, 8u);
    EXPECT_LE(tries, 12u);
}

TEST_F(RdmController, RequestsTooLongOrWithoutTransportFail) {
    Bytes reply;
    EXPECT_FALSE(get(Uid, C::DEVICE_LABEL, Bytes(232, 'a'), reply));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_TRUE(sent().empty());
    // The base has no transport.
    struct Bare : Qor_Rdm {
    } bare;
    C::RdmCommandClass cc = C::CC_NONE;
    C::RdmPid pid = C::RdmPid(0);
    EXPECT_FALSE(bare.rdmSendAndReceive(Uid, C::GET_COMMAND, C::DEVICE_INFO, {}, cc, pid, reply));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(0u, bare.getRdmProductUid());
    EXPECT_EQ("Unknown PID", Qor_Rdm::getParameterName(C::RdmPid(0x8000)));
    EXPECT_EQ("GET_COMMAND", Qor_Rdm::getCommandClassName(C::GET_COMMAND));
    EXPECT_EQ("Unknown Command Class", Qor_Rdm::getCommandClassName(C::RdmCommandClass(0x40)));
}

TEST_F(RdmController, PreviousFrameWaitIsBounded) {
    // A transport that never reports its frame sent: the wait ends after a second with 17.
    struct Waiting : TestRdmController {
        using TestRdmController::TestRdmController;
        void clear() { _transmitDone = false; }
    };
    RdmTestLine other;
    Waiting waiting(other);
    waiting.clear();
    const Qor_HighResolutionTimer timer;
    EXPECT_TRUE(waiting.rdmWaitPreviousFrameSend());
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_GE(timer.getElapsedMilliSeconds(), 990u);
    // Reported sent: the waiter goes at once.
    waiting.clear();
    std::thread reporter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        waiting.rdmReceiver(1, {});
    });
    const Qor_HighResolutionTimer reported;
    EXPECT_TRUE(waiting.rdmWaitPreviousFrameSend());
    reporter.join();
    EXPECT_LT(reported.getElapsedMilliSeconds(), 900u);
}
