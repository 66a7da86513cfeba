#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/PacketCapture.h"

namespace {

// The library's side and the emulated device sit in two namespaces joined by the veth, so
// every datagram to the device crosses va, where tshark reads it.
class QorCWrapperDmxWire : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        const std::string reason = PacketCapture::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        Qor_initCWrapper();
    }
    void TearDown() override {
        Qor_finalizeCWrapper();
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }
    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
};

// An encrypted universe sends one 576-byte datagram per call, whatever the buffer holds.
TEST_F(QorCWrapperDmxWire, OneEncryptedDatagramPerSendDmx) {
    emulator = startDevice(5, {{"family", "Varn__1A"}}, deviceSide->name());
    ASSERT_GT(enumerateQuickly(400), 0u) << errorLines();
    TestOrbNetModel* found = listed("10.77.0.5");
    ASSERT_NE(found, nullptr);
    const uint64_t device = Qor_CWrapper::handleFor(found);
    ASSERT_EQ(Qor_Device_open(device), 1) << errorLines();
    const uint64_t dmxIo = Qor_Device_getInterface(device, Qor_InterfaceType_DmxIo);
    ASSERT_EQ(Qor_DmxIoInterface_setDmxIoMode(dmxIo), 1);
    const uint64_t universe = Qor_DmxIoInterface_getDMXUniverse(dmxIo, 0);
    ASSERT_EQ(Qor_DmxUniverse_setIoMode(universe, 1), 1);
    const uint64_t full = Qor_DmxSecuredBuffer_init(512);
    const uint64_t shorter = Qor_DmxSecuredBuffer_init(24);
    const uint64_t empty = Qor_DmxSecuredBuffer_init(0);
    Qor_DmxSecuredBuffer_setValue(full, 511, 255);

    PacketCapture capture(netNamespace(), "va", "10.77.0.5");
    ASSERT_TRUE(capture.isReady()) << capture.log();
    const std::vector<uint64_t> sends = {full, shorter, empty, full, full};
    for (uint64_t buffer : sends) EXPECT_EQ(Qor_DmxUniverse_sendDmx(universe, buffer), 1);
    std::vector<unsigned> dmxSizes;
    for (const PacketCapture::Frame& frame : capture.stop(sends.size()))
        if (frame.destination == "10.77.0.5" && frame.udpLength >= 8 + 512)
            dmxSizes.push_back(frame.udpLength - 8);
    EXPECT_EQ(dmxSizes, std::vector<unsigned>(sends.size(), 576u)) << capture.log();
    EXPECT_TRUE(emulator->waitForRecord("dmx", {{"op", "25"}, {"check", "1"}}, 2000))
        << emulator->errors();

    for (uint64_t buffer : {full, shorter, empty}) Qor_dereferenceHandle(buffer);
    Qor_Device_close(device);
}

}  // namespace
