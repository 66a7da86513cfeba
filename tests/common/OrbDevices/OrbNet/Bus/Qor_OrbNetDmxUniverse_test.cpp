#include "OrbDevices/OrbNet/Services/Qor_OrbNetDmxUniverse.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <optional>
#include <vector>

#include "Cryptography/Qor_OrbCryptography.h"
#include "Dmx/Qor_DmxFramePass.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetDatagramBatch.h"
#include "OrbDevices/OrbNet/Services/Qor_OrbNetCryptDmxUniverse.h"
#include "OrbNetBusFixture.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;
using U = Qor_DmxUniverse;

class OrbNetDmxUniverse : public OrbNetBusFixture {
protected:
    // The device of the emulator at 10.77.0.5, open and in DMX mode.
    TestOrbNetModel* openDmxDevice(const std::string& family) {
        emulator = startDevice(5, {{"family", family}});
        if (enumerateQuickly(400) == 0) return nullptr;
        TestOrbNetModel* device = listed("10.77.0.5");
        if (!device || !device->open(true) || !device->setDmxIoMode()) return nullptr;
        return device;
    }
    // The device's first port, enciphered, switched to the mode; null otherwise.
    static Qor_OrbNetCryptDmxUniverse* cryptPort(TestOrbNetModel* device, U::Qor_IoMode mode) {
        auto* universe = dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(device->getDmxUniverse(0));
        return universe && universe->setIoMode(mode) ? universe : nullptr;
    }
    static Qor_DmxSecuredBuffer frame(const Bytes& values) {
        Qor_DmxSecuredBuffer buffer(static_cast<uint32_t>(values.size()));
        buffer.copyFrom(values.data(), static_cast<uint32_t>(values.size()));
        return buffer;
    }
    // The error lines as they stand, read under the lock their writers take.
    std::string lockedErrorLines() {
        Qor_MutexLocker locker(Qor_Debug::streamMutex());
        return errorLines();
    }
    size_t count(const char* kind, const std::string& op) {
        return std::stoul(emulator->command(std::string("count ") + kind + " " + op).substr(3));
    }
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

struct Listener : Qor_DmxInEvent::DmxInEventCallBack {
    void onReceiveDmx(const Qor_Device*, uint32_t universe, Qor_ErrorCode error,
                      const Qor_DmxSecuredBuffer& frame) override {
        std::lock_guard<std::mutex> lock(mutex);
        Bytes values(frame.getSize());
        if (!values.empty()) frame.copyTo(values.data(), frame.getSize());
        heard.push_back(values);
        universes.push_back(universe);
        errors.push_back(error);
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex);
        return heard.size();
    }
    std::mutex mutex;
    std::vector<Bytes> heard;
    std::vector<uint32_t> universes;
    std::vector<Qor_ErrorCode> errors;
};

}  // namespace

// The enciphered part of each datagram is what openssl makes of the plain bytes under the
// agreed key and the link IV; the counter wraps after 256 frames; equal frames differ.
TEST_F(OrbNetDmxUniverse, EncryptedDatagramsMatchOpensslAndTheCounterWraps) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "no openssl";
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Output));
    const std::string sessionKey = emulator->command("session-key");
    ASSERT_EQ(0u, sessionKey.rfind("ok ", 0));
    const std::string key = sessionKey.substr(3, 32);  // AES-128: the first 16 bytes

    Qor_ToolRunner::TempDir dir;
    struct Case {
        size_t length;
    } const cases[] = {{512}, {100}, {0}};
    for (const Case& c : cases) {
        Bytes values(c.length);
        for (size_t i = 0; i < values.size(); ++i) values[i] = uint8_t(i * 7 + 3);
        ASSERT_TRUE(universe->sendDmx(frame(values))) << c.length;
        const auto& sent = universe->getLastCryptDatagram();
        Bytes wire(576);
        std::memcpy(wire.data(), &sent, 576);
        EXPECT_EQ(c.length, size_t(sent.channelCount));
        EXPECT_EQ(100, wire[22]);
        Bytes plain(544, 0);
        std::copy(wire.begin() + 10, wire.begin() + 18, plain.begin());      // the stamp
        std::copy(wire.begin() + 24, wire.begin() + 32, plain.begin() + 8);  // the random value
        std::copy(values.begin(), values.end(), plain.begin() + 32);
        Qor_ToolRunner::writeFile(dir.file("plain"), plain);
        bool ok = false;
        runTool("openssl enc -aes-128-cbc -nopad -K " + key + " -iv " +
                    Qor_ToolRunner::toHex(linkIv) + " -in " + dir.file("plain") + " -out " +
                    dir.file("cipher") + " 2>&1",
                &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(Qor_ToolRunner::readFile(dir.file("cipher")),
                  Bytes(wire.begin() + 32, wire.end()))
            << c.length;
    }
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"count", "0"}}, 2000));
    for (const auto& record : emulator->records("dmx")) EXPECT_EQ("1", record.get("check"));

    // Three frames so far; the 257th of the universe carries 0 again.
    const Bytes same(512, 0x42);
    uint64_t lastStamp = 0, lastRandom = 0;
    Bytes lastSecret;
    for (int n = 4; n <= 257; ++n) {
        ASSERT_TRUE(universe->sendDmx(frame(same)));
        const auto& sent = universe->getLastCryptDatagram();
        EXPECT_EQ(uint8_t(n - 1), uint8_t(sent.frameCounter)) << n;
        const auto* bytes = reinterpret_cast<const uint8_t*>(&sent);
        const Bytes secret(bytes + 32, bytes + 576);
        const uint64_t stamp = sent.stamp, random = sent.random;
        EXPECT_NE(lastStamp, stamp);
        EXPECT_NE(lastRandom, random);
        EXPECT_NE(lastSecret, secret);
        lastStamp = stamp;
        lastRandom = random;
        lastSecret = secret;
    }
    EXPECT_EQ(0, int(universe->getLastCryptDatagram().frameCounter));
    EXPECT_EQ(257u, universe->getFramesCount());
}

// Plain datagrams: the data length is the buffer's, zeros after it; a refused frame is not
// counted; a send the network refuses still counts and closes the device.
TEST_F(OrbNetDmxUniverse, PlainFramesAndTheirCount) {
    TestOrbNetModel* device = openDmxDevice("Drune_U1");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    EXPECT_EQ(nullptr, dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(universe));
    EXPECT_FALSE(universe->sendDmx(frame(Bytes(512, 1))));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError()) << "not an output yet";
    EXPECT_EQ(0u, universe->getFramesCount());
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Output));
    ASSERT_TRUE(emulator->waitForRecord("dmx-io", {{"universe", "0"}, {"mode", "1"}}, 2000));
    ASSERT_TRUE(universe->sendDmx(frame(Bytes(10, 0x77))));
    const auto& sent = universe->getLastDatagram();
    EXPECT_EQ(10, int(sent.channelCount));
    EXPECT_EQ(23, int(sent.opCode));
    EXPECT_EQ(Bytes(502, 0), Bytes(sent.dmx + 10, sent.dmx + 512));
    OrbNetEmulatorProcess::Record dmx;
    ASSERT_TRUE(emulator->waitForRecord("dmx", {{"op", "23"}}, 2000, &dmx));
    EXPECT_EQ("10", dmx.get("count"));
    EXPECT_EQ(Qor_ToolRunner::toHex(Bytes(10, 0x77)), dmx.get("data"));

    // The device counted 1 of 1; it now reports 2 missing and 5 dropped of its own.
    EXPECT_EQ(0u, universe->getDroppedFramesCount());
    ASSERT_TRUE(emulator->commandOk("dmx-counters 0 -1 5"));
    ASSERT_TRUE(universe->sendDmx(frame(Bytes(512, 1))));
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() == 2; }));
    EXPECT_EQ(1u + 5u, universe->getDroppedFramesCount());
    EXPECT_EQ(0u, universe->getDroppedFramesCount_withoutDmxInfo());

    // A datagram the network refused is counted; no route closes the device as disconnected.
    Qor_Object::setErrorD(Qor_Error_System_Network_TimeOut, std::string());
    EXPECT_FALSE(universe->datagramSent(false));
    EXPECT_EQ(3u, universe->getFramesCount());
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
    Qor_Object::setErrorD(Qor_Error_System_Network_NoRouteToHost, std::string());
    EXPECT_FALSE(universe->datagramSent(false));
    EXPECT_EQ(Qor_Error_System_Network_NoRouteToHost, Qor_Object::getLastError());
    EXPECT_EQ(4u, universe->getFramesCount());
    EXPECT_EQ(Qor_DeviceState_ErrorDisconnected, device->getDeviceState());
}

// Input: subscribed before the device is switched, read in input mode, heard in event input,
// ignored elsewhere and when malformed.
TEST_F(OrbNetDmxUniverse, InputReachesReadsAndListenersByMode) {
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    Listener listener;
    universe->addDmxInCallBack(&listener);
    Qor_DmxSecuredBuffer buffer(512);
    EXPECT_FALSE(universe->receiveDmx(buffer));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    // An unanswered subscription: the mode stays, the device is not switched.
    ASSERT_TRUE(emulator->commandOk("fault silence op=48 via=udp"));
    EXPECT_FALSE(universe->setIoMode(U::IoMode_Input));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(U::IoMode_NotSet, universe->getIoMode());
    EXPECT_EQ(0u, count("tcp", "24"));
    EXPECT_NE(std::string::npos,
              lockedErrorLines().find(
                  "[Qor_OrbNetCryptDmxUniverse::setIoMode] pSubscribeUdpPort failed"));
    ASSERT_TRUE(emulator->commandOk("clear"));

    ASSERT_TRUE(universe->setIoMode(U::IoMode_Input)) << errorLines();
    const auto records = emulator->records();
    size_t subscribe = 0, ioMode = 0;
    for (size_t i = 0; i < records.size(); ++i) {
        if (records[i].kind == "subscribe" && !subscribe) subscribe = i + 1;
        if (records[i].kind == "dmx-io" && records[i].get("mode") == "0") ioMode = i + 1;
    }
    EXPECT_GT(subscribe, 0u);
    EXPECT_GT(ioMode, subscribe) << "subscribed first";
    EXPECT_FALSE(universe->receiveDmx(buffer));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError()) << "no frame yet";

    const Bytes values(24, 0x5A);
    ASSERT_TRUE(emulator->commandOk("dmx-input 0 " + Qor_ToolRunner::toHex(values)));
    ASSERT_TRUE(waitUntil([&] { return universe->receiveDmx(buffer); })) << errorLines();
    ASSERT_EQ(24u, buffer.getSize());
    Bytes got(24);
    buffer.copyTo(got.data(), 24);
    EXPECT_EQ(values, got);
    EXPECT_EQ(0u, listener.size()) << "input mode only stores";

    // To event input: nothing goes to the device; frames go to the listeners.
    const size_t subscriptions = count("udp", "48"), modes = count("tcp", "24");
    ASSERT_TRUE(universe->setIoMode(U::IoMode_EventInput));
    EXPECT_EQ(subscriptions, count("udp", "48"));
    EXPECT_EQ(modes, count("tcp", "24"));
    const Bytes other(512, 0xA1);
    ASSERT_TRUE(emulator->commandOk("dmx-input 0 " + Qor_ToolRunner::toHex(other)));
    ASSERT_TRUE(waitUntil([&] { return listener.size() == 1; }));
    EXPECT_EQ(other, listener.heard[0]);
    EXPECT_EQ(0u, listener.universes[0]);
    EXPECT_EQ(Qor_Error_NoError, listener.errors[0]);
    EXPECT_FALSE(universe->receiveDmx(buffer));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    // Ignored: another universe, a short datagram, a length past the values, output mode.
    ASSERT_TRUE(emulator->commandOk("dmx-input 1 0102"));
    Bytes shortFrame(527, 0), longCount(528, 0);
    std::memcpy(shortFrame.data(), "Varn__1A", 8);
    shortFrame[8] = 21;
    longCount = Bytes(shortFrame.begin(), shortFrame.end());
    longCount.push_back(0);
    longCount[14] = 0x58;  // 600 channels
    longCount[15] = 0x02;
    ASSERT_TRUE(emulator->commandOk("udp-send " + Qor_ToolRunner::toHex(shortFrame)));
    ASSERT_TRUE(emulator->commandOk("udp-send " + Qor_ToolRunner::toHex(longCount)));
    ASSERT_TRUE(
        waitUntil([&] { return lockedErrorLines().find("600 channels") != std::string::npos; }));
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Output));
    ASSERT_TRUE(emulator->commandOk("dmx-input 0 " + Qor_ToolRunner::toHex(values)));
    Qor_Thread::msleep(200);
    EXPECT_EQ(1u, listener.size());
    universe->removeDmxInCallBack(&listener);
}

// Statistics against the device's counters: a reset takes them as the baseline.
TEST_F(OrbNetDmxUniverse, EncryptedStatisticsFollowTheDeviceBaselines) {
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    // Frames the device counted before: the mode's reset takes them as the baseline.
    ASSERT_TRUE(emulator->commandOk("dmx-counters 0 40 3"));
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Output));
    EXPECT_EQ(40u, universe->getFramesBaseline());
    EXPECT_EQ(3u, universe->getDroppedBaseline());
    auto sendFrames = [&](size_t n) {
        const size_t before = emulator->records("dmx").size();
        for (size_t i = 0; i < n; ++i) ASSERT_TRUE(universe->sendDmx(frame(Bytes(512, 9))));
        ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() == before + n; }));
    };
    sendFrames(10);
    uint64_t sent = 0, dropped = 0;
    float rate = -1;
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate));
    EXPECT_EQ(10u, sent);
    EXPECT_EQ(0u, dropped);
    EXPECT_EQ(0.0f, rate);

    // The device missed 4 of them and dropped 2 more of its own.
    ASSERT_TRUE(emulator->commandOk("dmx-counters 0 36 5"));
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate));
    EXPECT_EQ(6u, dropped);
    EXPECT_FLOAT_EQ(0.6f, rate);

    // More frames on the device than sent: its count becomes the baseline, nothing missed.
    ASSERT_TRUE(emulator->commandOk("dmx-counters 0 100 3"));
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate));
    EXPECT_EQ(0u, dropped);
    EXPECT_EQ(110u, universe->getFramesBaseline());

    ASSERT_TRUE(universe->resetFramesStatistics());
    EXPECT_EQ(0u, universe->getFramesCount());
    sendFrames(5);
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, rate));
    EXPECT_EQ(5u, sent);
    EXPECT_EQ(0u, dropped);

    // The device does not answer: no statistics, the outputs untouched.
    ASSERT_TRUE(emulator->commandOk("fault status op=26 param=19 count=1"));
    sent = dropped = 77;
    EXPECT_FALSE(universe->getFramesStatistics(sent, dropped, rate));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_EQ(77u, sent);

    struct Case {
        U::Qor_IoMode mode;
        uint64_t frames, lost;
        float rate;
    } const rates[] = {{U::IoMode_Output, 10, 5, 0.5f},
                       {U::IoMode_Output, 0, 5, 0.0f},
                       {U::IoMode_EventInput, 15, 5, 0.25f},
                       {U::IoMode_Input, 0, 0, 0.0f}};
    for (const Case& c : rates) {
        ASSERT_TRUE(universe->setIoMode(c.mode)) << c.mode;
        EXPECT_FLOAT_EQ(c.rate, universe->computeDroppedFramesRate(c.frames, c.lost)) << c.mode;
    }
}

TEST_F(OrbNetDmxUniverse, SelfTestAnswers) {
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    bool passed = false;
    ASSERT_TRUE(universe->performDmxSelfTest(passed)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(passed);
    ASSERT_TRUE(emulator->commandOk("self-test 0"));
    ASSERT_TRUE(universe->performDmxSelfTest(passed));
    EXPECT_FALSE(passed);
    ASSERT_TRUE(emulator->commandOk("self-test 1 3"));
    EXPECT_FALSE(universe->performDmxSelfTest(passed));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError()) << "another universe";
    ASSERT_TRUE(emulator->commandOk("fault status op=259 param=19 count=1"));
    EXPECT_FALSE(universe->performDmxSelfTest(passed));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    ASSERT_NE(device->takeTcpChannel(), nullptr);
    EXPECT_FALSE(universe->performDmxSelfTest(passed));
    EXPECT_EQ(Qor_Error_TryAgain, Qor_Object::getLastError());
    device->stopTcpCommunication();
    EXPECT_FALSE(device->isTcpCommunicating());
}

// Input datagrams arrive on pool workers while the application switches between the input
// modes, reads and sends: every frame read or heard is one the device sent, whole.
TEST_F(OrbNetDmxUniverse, InputWhileModesChangeConcurrency) {
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* universe = dynamic_cast<Qor_OrbNetCryptDmxUniverse*>(device->getDmxUniverse(0));
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Input));
    Listener listener;
    universe->addDmxInCallBack(&listener);
    std::atomic<bool> done{false};
    std::thread feeder([&] {
        for (int i = 0; i < 150; ++i)
            emulator->command("dmx-input 0 " + Qor_ToolRunner::toHex(Bytes(64, uint8_t(i))));
        done = true;
    });
    size_t reads = 0;
    Qor_DmxSecuredBuffer buffer(512);
    for (int round = 0; !done && round < 2000; ++round) {
        EXPECT_TRUE(universe->setIoMode(round % 2 ? U::IoMode_EventInput : U::IoMode_Input));
        if (universe->receiveDmx(buffer)) {
            ++reads;
            ASSERT_EQ(64u, buffer.getSize());
            Bytes got(64);
            buffer.copyTo(got.data(), 64);
            EXPECT_EQ(Bytes(64, got[0]), got);
        }
        Qor_Thread::msleep(1);
    }
    feeder.join();
    // On a loaded host every datagram may still be on its way when the feeder is done.
    ASSERT_TRUE(universe->setIoMode(U::IoMode_Input));
    for (int wait = 0; reads == 0 && wait < 3000; ++wait) {
        if (universe->receiveDmx(buffer)) {
            ++reads;
            ASSERT_EQ(64u, buffer.getSize());
        }
        Qor_Thread::msleep(1);
    }
    universe->removeDmxInCallBack(&listener);
    std::lock_guard<std::mutex> lock(listener.mutex);
    for (const Bytes& heard : listener.heard) EXPECT_EQ(Bytes(64, heard.at(0)), heard);
    EXPECT_GT(reads + listener.heard.size(), 0u);
}

// A link that cannot encipher sends nothing: the frame is dropped, never sent in clear.
TEST_F(OrbNetDmxUniverse, AFrameTheLinkCannotEncipherNeverLeaves) {
    struct RefusingCipher : Qor_OrbCryptography {
        bool encryptBuffer(void*, uint32_t) override { return false; }
    } cipher;
    struct Universe : Qor_OrbNetCryptDmxUniverse {
        Universe(Qor_OrbNetDevice* device, Qor_OrbCryptography* cipher)
            : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
              Qor_OrbNetCryptDmxUniverse(0, device, cipher, U::DongleInfo{512, true, true, false}) {
        }
        uint32_t getHwDmxBufferSize() const override { return 512; }
    };
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    Universe universe(device, &cipher);
    ASSERT_TRUE(universe.setIoMode(U::IoMode_Output));
    EXPECT_FALSE(universe.sendDmx(frame(Bytes(512, 0x33))));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(1u, universe.getDroppedFramesCount_withoutDmxInfo());
    EXPECT_EQ(0u, universe.getFramesCount());
    // Nor does a pass of several frames.
    const Bytes values(512, 0x34);
    const Qor_DmxFramePass::Frame frames[3] = {
        {values.data(), 512}, {values.data(), 512}, {values.data(), 24}};
    Qor_DmxUniverse* const universes[3] = {&universe, &universe, &universe};
    bool sent[3] = {true, true, true};
    universe.getFramePass()->sendDmxFrames(universes, frames, 3, sent);
    EXPECT_EQ(0, sent[0] + sent[1] + sent[2]);
    EXPECT_EQ(4u, universe.getDroppedFramesCount_withoutDmxInfo());
    EXPECT_EQ(0u, universe.getFramesCount());
    // Nor in a batch, where the frames are made in place: the batch keeps none of them.
    {
        Qor_OrbNetDatagramBatch batch;
        universe.getFramePass()->sendDmxFrames(universes, frames, 3, sent);
        EXPECT_EQ(0, sent[0] + sent[1] + sent[2]);
        EXPECT_EQ(0u, batch.size());
    }
    EXPECT_EQ(7u, universe.getDroppedFramesCount_withoutDmxInfo());
    EXPECT_EQ(0u, universe.getFramesCount());
    Qor_Thread::msleep(200);
    EXPECT_EQ(0u, count("udp", "25"));
}

// A device's frames in one pass, queued in a batch or sent at once: each is checked and sent
// as it would be alone (a universe that is no output fails its own frames only, the others
// leave enciphered, in order, counted), more of them than one group is enciphered in.
TEST_F(OrbNetDmxUniverse, APassSendsEachFrameAsItWouldGoAlone) {
    TestOrbNetModel* device = openDmxDevice("Varn__1A");
    ASSERT_NE(device, nullptr) << errorLines();
    auto* output = cryptPort(device, U::IoMode_Output);
    ASSERT_NE(output, nullptr);
    // A second port of the device that is never made an output.
    struct Idle : Qor_OrbNetCryptDmxUniverse {
        explicit Idle(TestOrbNetModel* device)
            : Qor_Object("Qor_OrbNetCryptDmxUniverse"),
              Qor_OrbNetCryptDmxUniverse(1, device, device, U::DongleInfo{512, true, true, false}) {
        }
        uint32_t getHwDmxBufferSize() const override { return 512; }
    } idle(device);
    Qor_DmxFramePass* pass = output->getFramePass();
    ASSERT_EQ(pass, idle.getFramePass());
    constexpr size_t Frames = 13;
    std::vector<Bytes> values;
    std::vector<Qor_DmxUniverse*> universes;
    for (size_t f = 0; f < Frames; ++f) {
        values.emplace_back(f == 5 ? 24 : 512);
        for (size_t c = 0; c < values.back().size(); ++c)
            values.back()[c] = uint8_t(c * 7 + f * 29);
        universes.push_back(f % 4 == 2 ? static_cast<Qor_DmxUniverse*>(&idle) : output);
    }
    std::vector<Qor_DmxFramePass::Frame> frames;
    for (const Bytes& v : values) frames.push_back({v.data(), uint32_t(v.size())});
    size_t recorded = 0;
    for (const bool batched : {true, false}) {
        SCOPED_TRACE(batched ? "batched" : "sent at once");
        const uint64_t before = output->getFramesCount();
        bool sent[Frames] = {};
        {
            std::optional<Qor_OrbNetDatagramBatch> batch;
            if (batched) batch.emplace();
            pass->sendDmxFrames(universes.data(), frames.data(), Frames, sent);
        }
        std::vector<Bytes> expected;
        for (size_t f = 0; f < Frames; ++f) {
            EXPECT_EQ(sent[f], universes[f] == output) << f;
            if (universes[f] == output) expected.push_back(values[f]);
        }
        EXPECT_EQ(before + expected.size(), output->getFramesCount());
        recorded += expected.size();
        ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= recorded; }));
        const auto records = emulator->records("dmx");
        ASSERT_EQ(recorded, records.size());
        for (size_t k = 0; k < expected.size(); ++k) {
            const auto& record = records[recorded - expected.size() + k];
            EXPECT_EQ("1", record.get("check")) << k;
            EXPECT_EQ(Qor_ToolRunner::toHex(expected[k]), record.get("data")) << k;
        }
    }
}
