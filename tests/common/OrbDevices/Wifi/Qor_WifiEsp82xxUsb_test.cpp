// The driver over the USB transport: commands as bulk transfers to the scripted module,
// its answers as bulk-IN packets in the chunks it writes, the adapter status by request.
#include <gtest/gtest.h>

#include <cstring>

#include "support/Esp82xx/ScriptedEsp8266.h"
#include "support/Usb/ScriptedUsbTransfert.h"
#include "support/Usb/TestUsbWifiModel.h"

namespace {

using Reply = ScriptedUsbTransfert::Reply;

std::vector<uint8_t> word(int32_t value) {
    std::vector<uint8_t> bytes(4);
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

}  // namespace

TEST(WifiOverUsb, ModeJoinAndVersionsThroughBulkTransfers) {
    ScriptedEsp8266 module;
    module.chunkSize = 7;
    module.visible = {{3, "home", -67, "aa:bb:cc:dd:ee:ff", 6, "secret"}};
    auto transfer = TestUsbModel::scripted(0x0611, "1-1");
    transfer->scriptAt(Qor_OrbUsbEsp82xx::RequestNetworkStatus, 0, 0, {Reply{word(1000)}});
    transfer->setBulkOutHook([&](uint8_t endpoint, const uint8_t* data, size_t length) {
        if (endpoint != TestUsbWifiModel::WriteEndpoint) return;
        for (auto& chunk : module.answer(std::vector<uint8_t>(data, data + length)))
            transfer->queueBulkIn(TestUsbWifiModel::ReadEndpoint, std::move(chunk));
    });
    auto* device = new TestUsbWifiModel(transfer, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->initWifi()) << Qor_Object::getLastErrorDescription();

    Qor_WifiInterface::WifiMode mode = Qor_WifiInterface::NONE;
    ASSERT_TRUE(device->getWifiMode(mode, true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Qor_WifiInterface::DUAL, mode);
    EXPECT_FALSE(device->STA_joinAP("home", "wrong", false, false));
    EXPECT_EQ(Qor_Error_WrongPassword, Qor_Object::getLastError());
    EXPECT_TRUE(device->STA_joinAP("home", "secret", false, false));
    EXPECT_TRUE(device->isReleasedVersion());
    EXPECT_EQ("AT+GMR\r\n", module.commands.back());

    // Defective: the module check refuses before any command goes out.
    transfer->scriptAt(Qor_OrbUsbEsp82xx::RequestNetworkStatus, 0, 0, {Reply{word(500)}});
    const size_t sent = module.commands.size();
    EXPECT_FALSE(device->getWifiMode(mode, false));
    EXPECT_EQ(Qor_Error_DEVICE_WifiAdapterIsDefective, Qor_Object::getLastError());
    EXPECT_EQ(sent, module.commands.size());
    device->deinitWifi();
    transfer->drain();
    Qor_Device* raw = device;
    Qor_Device::DeleteDeviceAndNull(raw);
}
