#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2C.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Cryptography/Qor_Issac.h"
#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Drune2Panel.h"
#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2A.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;
using Panel = Drune2Panel<Qor_Drune2C>;

size_t stackPolls(const ScriptedUsbTransfert& transfer) {
    return requestsOf(transfer, 0x26).size();
}

TEST(Drune2C, TheLinkAgreedWithAPowPeerEnciphersEveryFrame) {
    Panel panel(Qor_Drune2C::SerialMin, 0x0091);
    TestSecretsFile secrets;
    PowDhRsaPeer peer;
    if (!peer.provision(secrets, "drune2c.rsa_n")) GTEST_SKIP() << "python3 or openssl missing";
    peer.attach(panel.transfer);
    ASSERT_TRUE(panel.device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(peer.exchanged());
    Qor_DmxUniverse* out = panel.device->getDmxUniverse(0);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getIoGenders(),
              std::set<Qor_DmxUniverse::Qor_IoGender>{Qor_DmxUniverse::IoGender_Unknown});
    ASSERT_TRUE(out->setIoMode(Qor_DmxUniverse::IoMode_Output));
    Qor_DmxSecuredBuffer frame(512);
    for (uint32_t i = 0; i < 512; ++i) frame.setValue(i, (i * 7) & 0xFF);
    ASSERT_TRUE(out->sendDmx(frame)) << Qor_Object::getLastErrorDescription();
    panel.transfer->drain();
    const auto bulks = bulksOf(*panel.transfer, 0x02);
    ASSERT_EQ(bulks.size(), 1u);
    ASSERT_GE(bulks[0].data.size(), 128u);
    // The keystream keyed by the value python3 found deciphers the frame.
    const PowDhRsaPeer::Number c = peer.shared();
    Issac<512> stream;
    stream.init(1, c.data());
    size_t clear = 0;
    for (uint32_t word = 0; word < bulks[0].data.size() / 4; ++word) {
        uint32_t value = 0;
        std::memcpy(&value, bulks[0].data.data() + 4 * word, 4);
        value ^= stream.rgn();
        uint32_t plain = 0;
        for (uint32_t b = 0; b < 4; ++b) plain |= uint32_t(((4 * word + b) * 7) & 0xFF) << (8 * b);
        clear += value == plain;
    }
    EXPECT_EQ(clear, bulks[0].data.size() / 4);
    EXPECT_NE(std::memcmp(bulks[0].data.data() + 4, "\x1c\x23\x2a\x31", 4), 0);
}

TEST(Drune2C, AMissingModulusFailsTheOpen) {
    TestSecretsFile none;
    none.write();
    Panel panel(Qor_Drune2C::SerialMin, 0x0091);
    EXPECT_FALSE(panel.device->open(true));
    EXPECT_TRUE(requestsOf(*panel.transfer, 0x21).empty());
}

TEST(Drune2C, StackReadinessPollsUntilZeroAndIsBounded) {
    Panel panel(Qor_Drune2C::SerialMin, 0x0091);
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_EQ(stackPolls(*panel.transfer), 0u);
    ASSERT_TRUE(panel.device->open(false)) << Qor_Object::getLastErrorDescription();
    panel.transfer->clearLog();
    panel.transfer->script(0x26, {Reply{{3}}, Reply{{0}}});
    EXPECT_TRUE(panel.device->isUsbStackReady());
    EXPECT_EQ(stackPolls(*panel.transfer), 2u);
    panel.transfer->clearLog();
    panel.transfer->script(0x26, {Reply{{3}}});
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(stackPolls(*panel.transfer), Qor_Drune2C::StackReadyPollLimit);
    panel.transfer->clearLog();
    panel.transfer->script(0x26, {Reply{{}, Qor_Error_System_PermissionDenied}});
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_EQ(stackPolls(*panel.transfer), 1u);
    // Closed: not ready, told as such rather than by the refusal above.
    panel.device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    panel.transfer->clearLog();
    EXPECT_FALSE(panel.device->isUsbStackReady());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    EXPECT_EQ(stackPolls(*panel.transfer), 0u);
}

TEST(Drune2C, StoringWithoutARestartAndARefusedDefaultRecord) {
    Panel panel(Qor_Drune2C::SerialMin, 0x0091);
    TestSecretsFile secrets;
    PowDhRsaPeer peer;
    if (!peer.provision(secrets, "drune2c.rsa_n")) GTEST_SKIP() << "python3 or openssl missing";
    peer.attach(panel.transfer);
    Qor_Drune2C* d = panel.device;
    ASSERT_TRUE(d->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(d->getSwitchFunction(), 1);
    ASSERT_TRUE(d->setSwitchFunction(4));
    EXPECT_EQ(drune2RecordBytes(d->getConfiguration())[94], 4);
    panel.transfer->clearLog();
    ASSERT_TRUE(d->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(panel.written().size(), 422u);
    EXPECT_EQ(panel.written()[94], 4);
    EXPECT_TRUE(requestsOf(*panel.transfer, 0x32).empty());
    EXPECT_TRUE(panel.transfer->mustEmitHotPlugEvent());
    // A default record the panel refuses: neither a restart nor a reload.
    panel.transfer->clearLog();
    panel.transfer->stallNext(0x02);
    EXPECT_FALSE(d->restoreDefaultSettings(false));
    EXPECT_TRUE(requestsOf(*panel.transfer, 0x32).empty());
    for (const auto& control : requestsOf(*panel.transfer, 0x02))
        EXPECT_EQ(control.requestType, 0x40);
    EXPECT_TRUE(panel.transfer->mustEmitHotPlugEvent());
}

TEST(Drune2C, OutsideRecordsByLengthAndProduct) {
    Panel panel(Qor_Drune2C::SerialMin, 0x0091);
    Qor_Drune2C* d = panel.device;
    ASSERT_TRUE(d->open(false));
    EXPECT_EQ(d->getCompatibleFirmwareMax(), 0x0091u);
    EXPECT_EQ(d->getBackwardCompatibleFirmwareMin(), 0x0091u);
    std::vector<uint8_t> own = drune2RecordBytes(panel.record);
    own.resize(421);
    EXPECT_FALSE(d->loadExternalConfiguration(own));
    // A Drune2A image of the same serial: 432 bytes, but another product.
    Qor_Drune2A::Configuration other = Qor_Drune2A::DefaultConfiguration;
    other.header.serialNumber = panel.record.header.serialNumber;
    other.header.productCode = Drune2ProductCode + 1;
    EXPECT_FALSE(d->loadExternalConfiguration(drune2RecordBytes(other)));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    own = drune2RecordBytes(panel.record);
    own[93] = 1;
    own.resize(432, 0xAB);
    ASSERT_TRUE(d->loadExternalConfiguration(own));
    EXPECT_EQ(d->getConfiguration().colorDimmerZone, 1);
    EXPECT_EQ(d->getConfiguration().BlackOutScene[137], 0);
    EXPECT_TRUE(Qor_Drune2C::performStaticTest());
}

}  // namespace
