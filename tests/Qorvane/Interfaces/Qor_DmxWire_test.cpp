#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Qorvane/Interfaces/Qor_DmxFrameBatch.h"
#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"
#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Qorvane/Interfaces/Qor_DmxUniverse.h"
#include "Qorvane/Interfaces/Qor_DmxValueFrames.h"
#include "Qorvane/Qor_Device.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/PacketCapture.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Mode = Qorvane::Qor_DmxUniverse::Qor_IoMode;

// The objects drive an emulated device with an encrypted link; tshark reads the wire.
class QorvaneDmxWire : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string reason = PacketCapture::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
    }
    void TearDown() override {
        device.reset();
        if (started) Qor_finalizeCWrapper();
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }
    // The emulated Varn 1A in its namespace, found and opened through the objects.
    void openDmx(std::shared_ptr<Qorvane::Qor_DmxIoInterface>& dmx) {
        emulator = startDevice(5, {{"family", "Varn__1A"}}, deviceSide->name());
        ASSERT_EQ(enumerateQuickly(400), 1u);
        TestOrbNetModel* listedDevice = listed("10.77.0.5");
        ASSERT_NE(listedDevice, nullptr);
        Qor_initCWrapper();
        started = true;
        device = std::make_shared<Qorvane::Qor_Device>(Qor_CWrapper::handleFor(listedDevice));
        ASSERT_TRUE(device->open(true));
        dmx = device->getInterface<Qorvane::Qor_DmxIoInterface>(Qorvane::Qor_InterfaceType::DmxIo);
        ASSERT_NE(dmx, nullptr);
    }

    // Every tick's encrypted 576-byte datagram of every universe crossed the veth, and the
    // device deciphered the values frame(u) from each universe's last one.
    void expectOnTheWire(PacketCapture& capture, int ticks, int32_t universes,
                         const std::function<std::vector<uint8_t>(int32_t)>& frame) {
        size_t dmxFrames = 0;
        for (const auto& sent : capture.stop(static_cast<size_t>(ticks * universes))) {
            if (sent.destination != "10.77.0.5" || sent.payloadHex.size() < 20) continue;
            // The opcode word after the eight-byte family id: 25, an encrypted frame.
            if (sent.payloadHex.substr(16, 4) != "1900") continue;
            ++dmxFrames;
            EXPECT_EQ(sent.udpLength, 8u + 576u);
        }
        EXPECT_EQ(dmxFrames, static_cast<size_t>(ticks * universes)) << capture.log();
        for (int32_t u = 0; u < universes; ++u) {
            OrbNetEmulatorProcess::Record record;
            ASSERT_TRUE(emulator->waitForRecord(
                "dmx", {{"op", "25"}, {"universe", std::to_string(u)}}, 2000, &record))
                << u;
            EXPECT_EQ(record.get("check"), "1");
            EXPECT_EQ(record.get("data"), Qor_ToolRunner::toHex(frame(u))) << u;
        }
    }

    bool started = false;
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<Qorvane::Qor_Device> device;
};

TEST_F(QorvaneDmxWire, OneEncryptedDatagramPerUniversePerTickWithTheValuesSet) {
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx;
    ASSERT_NO_FATAL_FAILURE(openDmx(dmx));
    const int32_t universes = dmx->getUniversesCount();
    ASSERT_GE(universes, 1);
    std::vector<std::unique_ptr<Qorvane::Qor_DmxSecurisedBuffer>> buffers;
    for (int32_t u = 0; u < universes; ++u) {
        buffers.push_back(std::make_unique<Qorvane::Qor_DmxSecurisedBuffer>(512));
        for (int64_t c = 0; c < 512; ++c)
            buffers.back()->setValue(c, static_cast<uint8_t>(c * 7 + u * 31 + 1));
    }

    // Nothing leaves before the device's live mode and the universe's output mode.
    EXPECT_FALSE(dmx->getDmxUniverse(0)->sendDMX(*buffers[0]));
    ASSERT_TRUE(dmx->setDmxIoMode());
    EXPECT_FALSE(dmx->getDmxUniverse(0)->sendDMX(*buffers[0]));
    for (int32_t u = 0; u < universes; ++u)
        ASSERT_TRUE(dmx->getDmxUniverse(u)->setIoMode(Mode::qor_Output)) << u;

    // The device sits in a namespace of its own: what the objects send crosses the veth.
    PacketCapture capture(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    constexpr int Ticks = 3;
    for (int tick = 0; tick < Ticks; ++tick) {
        for (int32_t u = 0; u < universes; ++u)
            EXPECT_TRUE(dmx->getDmxUniverse(u)->sendDMX(*buffers[u])) << tick << " " << u;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    expectOnTheWire(capture, Ticks, universes, [](int32_t u) {
        std::vector<uint8_t> expected(512);
        for (int c = 0; c < 512; ++c) expected[c] = static_cast<uint8_t>(c * 7 + u * 31 + 1);
        return expected;
    });
}

// The app's batched road: each universe's frame set whole in one call, the tick's frames
// sent as one batch; on the wire the same encrypted datagrams as frame by frame.
TEST_F(QorvaneDmxWire, ABatchedTickSendsEachUniversesFrameOnce) {
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx;
    ASSERT_NO_FATAL_FAILURE(openDmx(dmx));
    ASSERT_TRUE(dmx->setDmxIoMode());
    const int32_t universes = dmx->getUniversesCount();
    ASSERT_GE(universes, 1);
    std::vector<std::unique_ptr<Qorvane::Qor_DmxSecurisedBuffer>> buffers;
    Qorvane::Qor_DmxFrameBatch batch;
    for (int32_t u = 0; u < universes; ++u) {
        ASSERT_TRUE(dmx->getDmxUniverse(u)->setIoMode(Mode::qor_Output)) << u;
        std::vector<uint8_t> values(512);
        for (int c = 0; c < 512; ++c) values[c] = static_cast<uint8_t>(c * 5 + u * 17 + 3);
        buffers.push_back(std::make_unique<Qorvane::Qor_DmxSecurisedBuffer>(512));
        buffers.back()->setValues(0, values);
        batch.add(*dmx->getDmxUniverse(u), *buffers.back());
    }
    ASSERT_EQ(batch.size(), static_cast<size_t>(universes));

    PacketCapture capture(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    constexpr int Ticks = 3;
    for (int tick = 0; tick < Ticks; ++tick) {
        EXPECT_TRUE(batch.send()) << tick;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    expectOnTheWire(capture, Ticks, universes, [](int32_t u) {
        std::vector<uint8_t> expected(512);
        for (int c = 0; c < 512; ++c) expected[c] = static_cast<uint8_t>(c * 5 + u * 17 + 3);
        return expected;
    });
    // A frame for a universe that has gone fails the batch without holding back the rest.
    batch.clear();
    Qorvane::Qor_DmxUniverse gone(QOR_NO_HANDLE);
    batch.add(gone, *buffers[0]);
    batch.add(*dmx->getDmxUniverse(0), *buffers[0]);
    EXPECT_FALSE(batch.send());
}

// The hardware link's road: the frames given by their values, no library buffer each; on
// the wire the same encrypted datagrams as the buffers' batch.
TEST_F(QorvaneDmxWire, FramesGivenByTheirValuesCrossAsTheBuffersWould) {
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx;
    ASSERT_NO_FATAL_FAILURE(openDmx(dmx));
    ASSERT_TRUE(dmx->setDmxIoMode());
    const int32_t universes = dmx->getUniversesCount();
    ASSERT_GE(universes, 1);
    std::vector<std::vector<uint8_t>> values;
    Qorvane::Qor_DmxValueFrames frames;
    for (int32_t u = 0; u < universes; ++u) {
        ASSERT_TRUE(dmx->getDmxUniverse(u)->setIoMode(Mode::qor_Output)) << u;
        values.emplace_back(512);
        for (int c = 0; c < 512; ++c) values.back()[c] = static_cast<uint8_t>(c * 11 + u * 13 + 5);
    }
    for (int32_t u = 0; u < universes; ++u) frames.add(*dmx->getDmxUniverse(u), values[size_t(u)]);
    ASSERT_EQ(frames.size(), static_cast<size_t>(universes));

    PacketCapture capture(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    constexpr int Ticks = 3;
    for (int tick = 0; tick < Ticks; ++tick) {
        EXPECT_TRUE(frames.send()) << tick;
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    expectOnTheWire(capture, Ticks, universes, [&](int32_t u) { return values[size_t(u)]; });
    frames.clear();
    Qorvane::Qor_DmxUniverse gone(QOR_NO_HANDLE);
    frames.add(gone, values[0]);
    frames.add(*dmx->getDmxUniverse(0), values[0]);
    EXPECT_FALSE(frames.send());
}

// Frames of one length to one device leave in one call the system cuts into datagrams; the
// wire still carries one encrypted datagram each, and the device deciphers each in order,
// whether the frames come as buffers or by their values (one pass for the device, enciphered
// a group at a time: more frames than a group, the same universe again and again).
TEST_F(QorvaneDmxWire, ARunOfFramesToOneDeviceCrossesAsOneDatagramEach) {
    std::shared_ptr<Qorvane::Qor_DmxIoInterface> dmx;
    ASSERT_NO_FATAL_FAILURE(openDmx(dmx));
    ASSERT_TRUE(dmx->setDmxIoMode());
    ASSERT_TRUE(dmx->getDmxUniverse(0)->setIoMode(Mode::qor_Output));
    constexpr int Frames = 19;
    const auto valuesOf = [](int f) {
        std::vector<uint8_t> values(512);
        for (int c = 0; c < 512; ++c) values[c] = static_cast<uint8_t>(c * 3 + f * 41 + 1);
        return values;
    };
    std::vector<std::vector<uint8_t>> values;
    std::vector<std::unique_ptr<Qorvane::Qor_DmxSecurisedBuffer>> buffers;
    Qorvane::Qor_DmxFrameBatch batch;
    Qorvane::Qor_DmxValueFrames byValues;
    for (int f = 0; f < Frames; ++f) values.push_back(valuesOf(f));
    for (int f = 0; f < Frames; ++f) {
        buffers.push_back(std::make_unique<Qorvane::Qor_DmxSecurisedBuffer>(512));
        buffers.back()->setValues(0, values[size_t(f)]);
        batch.add(*dmx->getDmxUniverse(0), *buffers.back());
        byValues.add(*dmx->getDmxUniverse(0), values[size_t(f)]);
    }
    for (const bool asValues : {false, true}) {
        SCOPED_TRACE(asValues ? "by values" : "as buffers");
        PacketCapture capture(netNamespace(), "va", "10.77.0.5");
        ASSERT_TRUE(capture.isReady()) << capture.log();
        EXPECT_TRUE(asValues ? byValues.send() : batch.send());
        size_t dmxFrames = 0;
        for (const auto& sent : capture.stop(Frames)) {
            if (sent.destination != "10.77.0.5" || sent.payloadHex.size() < 20) continue;
            if (sent.payloadHex.substr(16, 4) != "1900") continue;
            ++dmxFrames;
            EXPECT_EQ(sent.udpLength, 8u + 576u);
        }
        EXPECT_EQ(dmxFrames, size_t(Frames)) << capture.log();
        const size_t first = asValues ? Frames : 0;
        ASSERT_TRUE(waitUntil(
            [&] { return emulator->records("dmx").size() >= first + size_t(Frames); }, 2000));
        const auto records = emulator->records("dmx");
        ASSERT_EQ(records.size(), first + size_t(Frames));
        for (int f = 0; f < Frames; ++f) {
            EXPECT_EQ(records[first + size_t(f)].get("check"), "1") << f;
            EXPECT_EQ(records[first + size_t(f)].get("data"),
                      Qor_ToolRunner::toHex(values[size_t(f)]))
                << f;
        }
    }
}

}  // namespace
