#include <string>
#include <vector>

#include "Network/Qor_TcpSocket.h"
#include "OrbNetBusFixture.h"
#include "support/OrbDevices/TestOrbNetCloudModel.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;

struct Replies : Qor_AtInterface::ReplyListener {
    void onAtReplyReceived(const std::vector<uint8_t>& reply) override {
        texts.emplace_back(reply.begin(), reply.end());
    }
    std::vector<std::string> texts;
};

class OrbNetAt : public OrbNetBusFixture {
protected:
    TestOrbNetCloudModel* openModel() {
        emulator = startDevice(5, {{"family", "Varn__1A"}});
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetCloudModel*>(listed("10.77.0.5"));
        if (!device || !device->open(true)) return nullptr;
        return device;
    }
    static std::string hex(const std::string& text) {
        return Qor_ToolRunner::toHex(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    }
    // What the device was told, in order: "on"/"off" for forwarding, else the command text.
    std::vector<std::string> traffic() {
        std::vector<std::string> seen;
        for (const auto& record : emulator->records()) {
            if (record.kind == "at-forwarding")
                seen.push_back(record.get("on") == "1" ? "on" : "off");
            if (record.kind == "at-command") {
                const Bytes bytes = Qor_ToolRunner::fromHex(record.get("hex"));
                seen.emplace_back(bytes.begin(), bytes.end());
            }
        }
        return seen;
    }
    bool forwarding() { return emulator->command("wifi-forwarding") == "ok 1"; }

    TestOrbNetCloudModel::Registration model{Qor_OrbNetConstant::NetDevice_Varn1A};
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

}  // namespace

// The module's records come back strongest first whatever its order; an empty store sends
// no record command and still ends the listing.
TEST_F(OrbNetAt, AccessPointsListedStrongestFirst) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    auto* wifi = dynamic_cast<Qor_WifiInterface*>(device->getInterface(Qor_InterfaceType_Wifi));
    ASSERT_NE(wifi, nullptr);
    ASSERT_TRUE(device->startAt());
    ASSERT_TRUE(emulator->commandOk("wifi-ap 3 -70 aa:bb:cc:dd:ee:01 6 far away"));
    ASSERT_TRUE(emulator->commandOk("wifi-ap 9 -40 AA:BB:CC:DD:EE:02 11 home, \"net\""));

    std::vector<Qor_WifiInterface::WifiAP> list(3);
    ASSERT_TRUE(wifi->STA_getListAccessPoint(list)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(2u, list.size());
    EXPECT_EQ("home, \"net\"", list[0].ssid);
    EXPECT_EQ(-40.0f, list[0].rssi);
    EXPECT_EQ(Qor_WifiInterface::UNKNOWN, list[0].encryption) << "digit above 4";
    EXPECT_EQ(11, list[0].channel);
    EXPECT_EQ(Bytes({0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0x02}), list[0].mac);
    EXPECT_EQ("far away", list[1].ssid);
    EXPECT_EQ(-70.0f, list[1].rssi);
    EXPECT_EQ(Qor_WifiInterface::WPA2_PSK, list[1].encryption);
    EXPECT_TRUE(list[1].valid);
    const std::vector<std::string> expected = {
        "on", "AT+VORN_APL\r\n", "AT+VORN_APG=0\r\n", "AT+VORN_APG=1\r\n", "on", "AT+VORN_APF\r\n",
        "off"};
    EXPECT_EQ(expected, traffic());
    EXPECT_TRUE(emulator->waitForRecord("at-command", {{"ms", "5000"}}, 100));

    ASSERT_TRUE(emulator->commandOk("wifi-clear"));
    ASSERT_TRUE(wifi->STA_getListAccessPoint(list)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(list.empty());
    const std::vector<std::string> empty = {"on", "AT+VORN_APL\r\n", "on", "AT+VORN_APF\r\n",
                                            "off"};
    const std::vector<std::string> all = traffic();
    EXPECT_EQ(empty, std::vector<std::string>(all.begin() + 7, all.end()));
}

// Each bad answer ends the listing with its error and forwarding switched off again.
TEST_F(OrbNetAt, BadAnswersEndTheListing) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startAt());
    ASSERT_TRUE(emulator->commandOk("wifi-ap 3 -70 aa:bb:cc:dd:ee:01 6 one"));
    const std::string apl = "AT+VORN_APL\r\n", apg = "AT+VORN_APG=0\r\n";
    struct Case {
        std::string command;
        std::string answer;
        Qor_ErrorCode error;
    } const cases[] = {
        {apl, "+VORN_APL:\r\n\r\nOK\r\n", Qor_Error_DEVICE_InternalError},
        {apl, "+VORN_APL:99999999999\r\n\r\nOK\r\n", Qor_Error_DEVICE_InternalError},
        {apl, "+VORN_APL:100000\r\n\r\nOK\r\n", Qor_Error_DEVICE_InternalError},
        {apl, "+VORN_APL:1\r\n\r\nFAIL\r\n", Qor_Error_Qor_CommunicationError},
        {apl, "ERROR\r\n", Qor_Error_UnknownError},
        {apl, "busy p...\r\n", Qor_Error_TryAgain},
        {apg, "+VORN_APG:(3,\"x\",-,\"aa:bb:cc:dd:ee:ff\",1)\r\n\r\nOK\r\n",
         Qor_Error_DEVICE_InternalError},
        {apg, "+VORN_APG:(3,\"x\",-5,\"aa:bb:cc:dd:ee:ff\",)\r\n\r\nOK\r\n",
         Qor_Error_DEVICE_InternalError},
        {apg, "+VORN_APG:(3,\"x\",-5,\"aa:bb:cc:dd:ee::f\",1)\r\n\r\nOK\r\n",
         Qor_Error_DEVICE_InternalError},
        // 256 text bytes and no zero: the text ends with the packet, and no final line came.
        {apg, std::string(256, 'A'), Qor_Error_Qor_TimeOut},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(emulator->commandOk("wifi-answer " + hex(c.command) + " " + hex(c.answer)));
        std::vector<Qor_WifiInterface::WifiAP> list;
        EXPECT_FALSE(device->STA_getListAccessPoint(list)) << c.answer;
        EXPECT_EQ(c.error, Qor_Object::getLastError()) << c.answer;
        EXPECT_TRUE(list.empty());
        EXPECT_FALSE(forwarding()) << c.answer;
        EXPECT_FALSE(device->isTcpCommunicating());
        ASSERT_TRUE(emulator->commandOk("wifi-answer " + hex(c.command)));  // empty: no answer
        ASSERT_TRUE(emulator->commandOk("wifi-clear"));
        ASSERT_TRUE(emulator->commandOk("wifi-ap 3 -70 aa:bb:cc:dd:ee:01 6 one"));
    }
    // The log names what the module said, its control bytes escaped.
    EXPECT_NE(std::string::npos, errorLines().find("+VORN_APL:\\x0D\\x0A")) << errorLines();

    // A module without the extensions and a stopped link send nothing.
    const size_t before = traffic().size();
    device->accessPointListing = false;
    std::vector<Qor_WifiInterface::WifiAP> list;
    EXPECT_FALSE(device->STA_getListAccessPoint(list));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    device->accessPointListing = true;
    device->stopAt();
    EXPECT_FALSE(device->STA_getListAccessPoint(list));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());  // the module check
    EXPECT_EQ(before, traffic().size());
}

TEST_F(OrbNetAt, CommandsAcknowledgementsAndForwarding) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    Replies replies;
    device->addReplyListener(&replies);
    ASSERT_TRUE(device->startAt());
    ASSERT_TRUE(device->enableAtForwarding(true));

    // Cut to 256 bytes without a terminating zero; cut at a zero byte.
    ASSERT_TRUE(device->sendAtCommand(std::string(300, 'B'), 1000))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->sendAtCommand(std::vector<uint8_t>{'A', 'T', 0, 'X', '\r', '\n'}, 1000));
    std::vector<std::string> seen = traffic();
    ASSERT_EQ(3u, seen.size());
    EXPECT_EQ(std::string(256, 'B'), seen[1]);
    EXPECT_EQ("AT", seen[2]);
    ASSERT_EQ(2u, replies.texts.size());
    EXPECT_EQ("ERROR\r\n", replies.texts[0]);

    // The whole 32-bit time-out reaches the socket (70000 ms does not fit 16 bits).
    ASSERT_TRUE(device->sendAtCommand(std::string("AT\r\n"), 70000));
    EXPECT_EQ(70000u, device->getWaiterSocket()->getTimeOut());
    EXPECT_TRUE(emulator->waitForRecord("at-command", {{"ms", "70000"}}, 100));
    EXPECT_EQ("OK\r\n", replies.texts.back());

    // A refused acknowledgement is told, and the module's answer still comes.
    ASSERT_TRUE(emulator->commandOk("fault status op=127 param=19 count=1"));
    EXPECT_TRUE(device->sendAtCommand(std::string("AT\r\n"), 1000));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(4u, replies.texts.size());
    // No answer: a time-out, and the channel is free again.
    ASSERT_TRUE(emulator->commandOk("wifi-mute 1"));
    EXPECT_FALSE(device->sendAtCommand(std::string("AT\r\n"), 500));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(device->sendAtCommand(std::string("AT\r\n"), 500));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_FALSE(device->enableAtForwarding(false));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    device->stopTcpCommunication();

    // Switching on needs a started link; switching off is always sent.
    device->stopAt();
    EXPECT_FALSE(device->isAtStarted());
    const size_t before = traffic().size();
    EXPECT_FALSE(device->enableAtForwarding(true));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    EXPECT_EQ(before, traffic().size());
    EXPECT_TRUE(device->enableAtForwarding(false)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("off", traffic().back());

    // What the network path cannot do.
    EXPECT_EQ(0u, device->getWifiAdapterType());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(device->enterFlashSlipMode());
    EXPECT_FALSE(device->sendSlipPacket({0xC0}));
    EXPECT_FALSE(device->waitSlipReply(10));
    device->removeReplyListener(&replies);

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    ASSERT_TRUE(device->startAt());
    EXPECT_FALSE(device->enableAtForwarding(true));
    EXPECT_EQ(Qor_Error_Qor_DeviceDisconnected, Qor_Object::getLastError());
    EXPECT_FALSE(device->sendAtCommand(std::string("AT\r\n"), 500));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}
