#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Interfaces/Qor_AtInterface.h"
#include "Interfaces/Qor_IldaInterface.h"
#include "Interfaces/Qor_SelfTestInterface.h"
#include "Interfaces/Qor_TimeCodeInterface.h"
#include "Runtime/Qor_Mutex.h"
#include "support/ListenerRewiring.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Records what reaches the transport, and whether the device's lock was held meanwhile.
class RecordingAt : public Qor_AtInterface {
public:
    RecordingAt() : Qor_AtInterface(&lock) {}
    bool startAt() override { return true; }
    void stopAt() override {}
    bool isAtStarted() override { return true; }
    bool enableAtForwarding(bool on) override {
        forwarding.push_back(on);
        return answer;
    }
    bool canRunAt() override { return true; }
    bool pEnableAtForwarding(bool) override { return true; }
    bool pSendAtCommand(const std::vector<uint8_t>& command, uint32_t) override {
        sent.push_back(command);
        lockHeld.push_back(lock.getLockCount() > 0);
        return true;
    }
    using Qor_AtInterface::pSendAtCommand;
    bool sendSlipPacket(const std::vector<uint8_t>& data) override {
        slip.push_back(data);
        return true;
    }
    using Qor_AtInterface::sendSlipPacket;

    Qor_Mutex lock{Qor_Mutex::Recursive};
    std::vector<Bytes> sent, slip;
    std::vector<bool> lockHeld, forwarding;
    bool answer = false;
};

struct Replies : Qor_AtInterface::AtReplyListener {
    void onAtReplyReceived(const Bytes& reply) override { received.push_back(reply); }
    std::vector<Bytes> received;
};

TEST(AtInterface, CommandsPassTheirBytesUnderTheDeviceLockOnlyWhenAsked) {
    RecordingAt at;
    EXPECT_EQ(at.getInterfaceName(), "AT");
    EXPECT_EQ(at.getInterfaceType(), Qor_InterfaceType_At);
    ASSERT_TRUE(at.sendAtCommand(std::string("AT\r\n"), 1000));
    ASSERT_TRUE(at.pSendAtCommand(std::string("AT+GMR"), 1000));
    ASSERT_EQ(at.sent.size(), 2u);
    EXPECT_EQ(at.sent[0], (Bytes{'A', 'T', '\r', '\n'}));
    EXPECT_EQ(at.sent[1], (Bytes{'A', 'T', '+', 'G', 'M', 'R'}));
    EXPECT_EQ(at.lockHeld, (std::vector<bool>{true, false}));

    const uint8_t raw[] = {0x01, 0xC0};
    EXPECT_TRUE(at.sendSlipPacket(raw, sizeof raw));
    EXPECT_EQ(at.slip.back(), (Bytes{0x01, 0xC0}));
    EXPECT_FALSE(at.sendSlipPacket(nullptr, 3));
    EXPECT_EQ(at.slip.size(), 1u);
}

TEST(AtInterface, SerialToUsbIsTheForwardingSwitchAndRawBytesAreNotReplies) {
    RecordingAt at;
    for (bool answer : {false, true}) {
        at.answer = answer;
        EXPECT_EQ(at.enableSerialToUsb(true), answer);
    }
    EXPECT_EQ(at.forwarding, (std::vector<bool>{true, true}));

    Replies replies;
    at.addAtReplyListener(nullptr);
    at.addAtReplyListener(&replies);
    at.atReceiver(Bytes{'x'});
    at.emitAtReplyReceived(Bytes{'O', 'K'});
    ASSERT_EQ(replies.received.size(), 1u);
    EXPECT_EQ(replies.received[0], (Bytes{'O', 'K'}));
    at.removeAtReplyListener(&replies);
    at.emitAtReplyReceived(Bytes{'O', 'K'});
    EXPECT_EQ(replies.received.size(), 1u);
}

// A reply listener that, when told, takes another listener off the interface and frees it,
// and puts a third one on: the reply in course reaches neither, the next one the third.
TEST(AtInterface, ListenersChangedWhileAReplyIsToldTakeEffectAtOnceOrNextTime) {
    RecordingAt at;
    auto dropped = std::make_unique<Replies>();
    Replies added;
    struct Rewiring : Qor_AtInterface::AtReplyListener, ListenerRewiring<Replies, Replies> {
        using ListenerRewiring::ListenerRewiring;
        void onAtReplyReceived(const Bytes&) override { rewire(); }
    } rewiring([&](Replies* r) { at.removeAtReplyListener(r); },
               [&](Replies* r) { at.addAtReplyListener(r); }, dropped, added);
    at.addAtReplyListener(&rewiring);
    at.addAtReplyListener(dropped.get());
    at.emitAtReplyReceived(Bytes{'O', 'K'});
    EXPECT_EQ(rewiring.told, 1);
    EXPECT_TRUE(added.received.empty());
    at.emitAtReplyReceived(Bytes{'O', 'K'});
    EXPECT_EQ(rewiring.told, 2);
    EXPECT_EQ(added.received, std::vector<Bytes>{(Bytes{'O', 'K'})});  // added once
    at.removeAtReplyListener(&rewiring);
    at.removeAtReplyListener(&added);
}

class TestTimeCode : public Qor_TimeCodeInterface {
public:
    std::string getInterfaceName() const override { return "Time code"; }
    bool isTimeCodeReceived() const override { return false; }
};

struct Codes : Qor_TimeCodeInterface::TimeCodeListener {
    void onTimeCode(Qor_Device* device, Qor_TimeCodeInterface::TimeCode code) override {
        devices.push_back(device);
        codes.push_back(code);
    }
    std::vector<Qor_Device*> devices;
    std::vector<Qor_TimeCodeInterface::TimeCode> codes;
};

TEST(TimeCodeInterface, ListenersHearEachCodeAndANullListenerIsIgnored) {
    TestTimeCode timeCode;
    EXPECT_EQ(timeCode.getInterfaceType(), Qor_InterfaceType_TimeCode);
    Codes codes;
    timeCode.addTimeCodeListener(nullptr);
    timeCode.addTimeCodeListener(&codes);
    auto* device = reinterpret_cast<Qor_Device*>(0x10);
    timeCode.emitOnTimeCode(device, {24, 59, 7, 23, 3});
    ASSERT_EQ(codes.codes.size(), 1u);
    EXPECT_EQ(codes.devices[0], device);
    const auto& code = codes.codes[0];
    EXPECT_EQ((Bytes{code.frames, code.seconds, code.minutes, code.hours, code.type}),
              (Bytes{24, 59, 7, 23, 3}));
    timeCode.removeTimeCodeListener(&codes);
    timeCode.emitOnTimeCode(device, {});
    EXPECT_EQ(codes.codes.size(), 1u);
    // Five bytes, in the order an Art-Net time-code packet carries them.
    EXPECT_EQ(sizeof(Qor_TimeCodeInterface::TimeCode), 5u);
}

class TestSelfTest : public Qor_SelfTestInterface {
public:
    bool startSelfTest() override { return true; }
    bool getSelfTestResult(bool& passed) override { return passed = true; }
};

TEST(MarkerInterfaces, NamesAndTypes) {
    Qor_IldaInterface ilda;
    TestSelfTest selfTest;
    EXPECT_EQ(ilda.getInterfaceName(), "Ilda");
    EXPECT_EQ(ilda.getInterfaceType(), Qor_InterfaceType_Ilda);
    EXPECT_EQ(selfTest.getInterfaceName(), "Self-Test");
    EXPECT_EQ(selfTest.getInterfaceType(), Qor_InterfaceType_SelfTest);
}

}  // namespace
