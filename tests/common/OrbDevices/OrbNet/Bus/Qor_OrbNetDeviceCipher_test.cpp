#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "OrbNetBusFixture.h"
#include "Runtime/Qor_Thread.h"
#include "support/Qor_ToolRunner.h"

using Qor_ToolRunner::Bytes;

namespace {

Bytes frameValues(uint8_t seed) {
    Bytes values(512);
    for (size_t i = 0; i < values.size(); ++i) values[i] = static_cast<uint8_t>(seed + i * 3);
    return values;
}

}  // namespace

class OrbNetDeviceCipher : public OrbNetBusFixture {
protected:
    // An emulated Varn 1A at 10.77.0.5, listed and opened; null on failure.
    TestOrbNetModel* openVarn(std::unique_ptr<OrbNetEmulatorProcess>& emulator) {
        emulator = startDevice(5, {{"family", "Varn__1A"}});
        if (enumerateQuickly(400) != 1) return nullptr;
        TestOrbNetModel* device = listed("10.77.0.5");
        if (!device || !device->open(true)) return nullptr;
        return device;
    }
    // The same, its link not yet switched on and the device silent to the link's state
    // question.
    TestOrbNetModel* openVarnSilentOnItsLink(std::unique_ptr<OrbNetEmulatorProcess>& emulator) {
        TestOrbNetModel* device = openVarn(emulator);
        const bool set = device && emulator->commandOk("set crypto-state 1") &&
                         emulator->commandOk("fault silence op=16");
        return set ? device : nullptr;
    }
};

// Every family with a link that the plain test model serves, against an emulator set from
// the devices' own table: the frame must decrypt, and its clear stamp and random word must
// match the ciphertext's. Families with a model of their own are tested with it.
TEST_F(OrbNetDeviceCipher, EachFamilySendsDmxItsDeviceDecrypts) {
    const int addresses[] = {5, 6, 7, 9};
    std::vector<FamilyLink> FamilyLinks;
    for (const FamilyLink& link : OrbNetBusFixture::FamilyLinks)
        if (Qor_OrbNetBus::discoveredCreator(link.type) == &TestOrbNetModel::createDiscovered)
            FamilyLinks.push_back(link);
    const size_t count = FamilyLinks.size();
    for (size_t first = 0; first < count; first += 4) {
        std::vector<std::unique_ptr<OrbNetEmulatorProcess>> emulators;
        for (size_t i = first; i < count && i < first + 4; ++i) {
            const int last = addresses[i - first];
            emulators.push_back(
                startDevice(last, {{"family", FamilyLinks[i].familyId},
                                   {"serial", std::to_string(2000000 + 100 * i + last)}}));
        }
        enumerateQuickly(400);
        for (size_t i = 0; i < emulators.size(); ++i) {
            SCOPED_TRACE(FamilyLinks[first + i].familyId);
            TestOrbNetModel* device = listed("10.77.0." + std::to_string(addresses[i]));
            ASSERT_NE(device, nullptr) << errorLines();
            ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
            const Bytes values = frameValues(static_cast<uint8_t>(first + i));
            ASSERT_TRUE(sendFrame(device, values)) << Qor_Object::getLastErrorDescription();
            OrbNetEmulatorProcess::Record dmx;
            ASSERT_TRUE(emulators[i]->waitForRecord("dmx", {{"op", "25"}}, 3000, &dmx))
                << "no encrypted frame";
            EXPECT_EQ("1", dmx.get("decrypted")) << dmx.line;
            EXPECT_EQ("1", dmx.get("check")) << dmx.line;
            EXPECT_EQ(Qor_ToolRunner::toHex(values), dmx.get("data"));
            device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
        }
    }
}

TEST_F(OrbNetDeviceCipher, FailedKeyAgreementFailsTheOpenAndNothingGoesOutUnderTheOldKey) {
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetModel* device = openVarn(emulator);
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(sendFrame(device, frameValues(1)));
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"check", "1"}}, 3000));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);

    // The device is not ready for a new agreement: the reopen fails with 29.
    ASSERT_TRUE(emulator->commandOk("set crypto-state 0"));
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    EXPECT_FALSE(device->isCommunicationOpen());
    EXPECT_NE(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_FALSE(sendFrame(device, frameValues(2)));
    Qor_Thread::msleep(200);
    EXPECT_EQ(1u, emulator->records("dmx").size());

    // Ready again: a fresh exchange on the new connection, and DMX under its key.
    ASSERT_TRUE(emulator->commandOk("set crypto-state 1"));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("ok 2", emulator->command("count tcp 15"));
    ASSERT_TRUE(sendFrame(device, frameValues(3)));
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() == 2; }, 3000));
    EXPECT_EQ("1", emulator->records("dmx").back().get("check"));
}

// A link not yet switched on at the device: a live frame is not held until it is (it would
// hold the frames' lock, and with it a close, for up to a minute); it is dropped at once,
// the device asked again at most every 100 ms, and the frame after the switch goes out.
TEST_F(OrbNetDeviceCipher, AFrameNeverWaitsForTheLinkToBeSwitchedOn) {
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetModel* device = openVarn(emulator);
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(emulator->commandOk("set crypto-state 1"));
    // The link state requests the device took.
    const auto asks = [&] { return std::stol(emulator->command("count tcp 16").substr(3)); };
    const long before = asks();
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) {
        EXPECT_FALSE(sendFrame(device, frameValues(2)));
        EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    }
    const auto took = std::chrono::steady_clock::now() - started;
    // Held until the switch, the frames would take the minute; a loaded host takes its time.
    EXPECT_LT(took, std::chrono::seconds(5));
    // One ask, and one more for each 100 ms a slow host spent on the frames.
    ASSERT_TRUE(waitUntil([&] { return asks() > before; }));
    EXPECT_LE(asks() - before, 1 + took / std::chrono::milliseconds(100));
    EXPECT_TRUE(emulator->records("dmx").empty());

    ASSERT_TRUE(emulator->commandOk("set crypto-state 3"));
    // The next ask after its 100 ms learns the switch; until then frames are dropped.
    ASSERT_TRUE(waitUntil([&] { return sendFrame(device, frameValues(3)); }))
        << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"check", "1"}}, 3000));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

// A device silent to its link's state question: no frame waits for it longer than a tick (it
// would hold the frames' lock, the DMX clock and a close for the reply time-out, 5 s), the
// one question stays out while its answer may come, and after the reply time-out the frames
// tell that the device did not answer.
TEST_F(OrbNetDeviceCipher, ALinkThatDoesNotAnswerHoldsNoFrame) {
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetModel* device = openVarnSilentOnItsLink(emulator);
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription();
    const auto asks = [&] { return std::stol(emulator->command("count tcp 16").substr(3)); };
    const long before = asks();
    const auto started = std::chrono::steady_clock::now();
    auto longest = std::chrono::steady_clock::duration::zero();
    for (int i = 0; i < 20; ++i) {
        const auto sending = std::chrono::steady_clock::now();
        EXPECT_FALSE(sendFrame(device, frameValues(2)));
        EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
        longest = std::max(longest, std::chrono::steady_clock::now() - sending);
        Qor_Thread::msleep(40);
    }
    // Well inside the 5 s a frame waiting for the reply would take, loaded host or not.
    EXPECT_LT(longest, std::chrono::milliseconds(2500));
    ASSERT_TRUE(waitUntil([&] { return asks() > before; }));
    EXPECT_EQ(asks() - before, 1);
    EXPECT_TRUE(waitUntil(
        [&] {
            return !sendFrame(device, frameValues(2)) &&
                   Qor_Object::getLastError() == Qor_Error_Qor_TimeOut;
        },
        8000));
    EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(4900));
    EXPECT_TRUE(emulator->records("dmx").empty());
    const auto closing = std::chrono::steady_clock::now();
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_LT(std::chrono::steady_clock::now() - closing, std::chrono::seconds(2));
}

// A question the frames left out when the device closed belongs to that link: opened again,
// the device takes frames at once, not once the old question's reply time is over.
TEST_F(OrbNetDeviceCipher, AQuestionLeftOutGoesWithItsLink) {
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    TestOrbNetModel* device = openVarnSilentOnItsLink(emulator);
    ASSERT_NE(device, nullptr) << Qor_Object::getLastErrorDescription();
    EXPECT_FALSE(sendFrame(device, frameValues(2)));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    ASSERT_TRUE(emulator->commandOk("clear"));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    const auto reopened = std::chrono::steady_clock::now();
    EXPECT_TRUE(waitUntil([&] { return sendFrame(device, frameValues(3)); }, 4000))
        << Qor_Object::getLastErrorDescription();
    EXPECT_LT(std::chrono::steady_clock::now() - reopened, std::chrono::milliseconds(2000));
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"check", "1"}}, 3000));
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
