#include "OrbDevices/OrbUsb/Services/Qor_UsbEthernetInterface.h"
#include "OrbNetBusFixture.h"
#include "support/Usb/TestUsbModel.h"

namespace {

// A USB model with a network port, found on the local network by its serial.
class PortUsbModel : public TestUsbModel, public Qor_UsbEthernetInterface {
public:
    explicit PortUsbModel(std::shared_ptr<Qor_UsbTransfert> transfer)
        : Qor_Object("PortUsbModel"),
          TestUsbModel(std::move(transfer), nullptr),
          Qor_UsbEthernetInterface(this) {}
    bool isDhcpReleaseSupported() override { return false; }
};

}  // namespace

class UsbEthernetReachability : public OrbNetBusFixture {};

TEST_F(UsbEthernetReachability, TheDeviceIsLookedForByItsSerialWithOrWithoutARoundTrip) {
    auto five = startDevice(5, {{"family", "Varn__1A"}, {"serial", "777"}});
    auto* device = new PortUsbModel(TestUsbModel::scripted(777, "1-1"));
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(device->getSerialNumber(), 777u);
    auto& ethernet = static_cast<Qor_UsbEthernetInterface&>(*device);
    EXPECT_TRUE(ethernet.checkNetworkConnection(static_cast<uint64_t*>(nullptr)));
    uint64_t replyUs = 0;
    EXPECT_TRUE(ethernet.checkNetworkConnection(&replyUs));
    EXPECT_LT(replyUs, 4000000u);
    Qor_Device* raw = device;
    Qor_Device::DeleteDeviceAndNull(raw);
}

// The interface's own call, which the exported one makes, gives the round trip in
// microseconds too.
TEST(UsbEthernetRoundTrip, TheInterfaceGivesTheRoundTripInMicroseconds) {
    struct TimedModel : PortUsbModel {
        using PortUsbModel::PortUsbModel;
        using Qor_UsbEthernetInterface::checkNetworkConnection;
        bool checkNetworkConnection(uint64_t* replyTimeUs) override {
            if (replyTimeUs) *replyTimeUs = 2500;
            return true;
        }
    };
    auto* device = new TimedModel(TestUsbModel::scripted(777, "1-1"));
    uint64_t replyUs = 0;
    EXPECT_TRUE(static_cast<Qor_EthernetInterface&>(*device).checkNetworkConnection(replyUs));
    EXPECT_EQ(replyUs, 2500u);
    Qor_Device* raw = device;
    Qor_Device::DeleteDeviceAndNull(raw);
}
