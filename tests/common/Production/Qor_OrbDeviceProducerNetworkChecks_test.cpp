// The Ethernet test and the MAC address the producer expects.
#include <gtest/gtest.h>

#include <algorithm>

#include "Interfaces/Qor_EthernetInterface.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Production/TestSteps/Qor_ProductionClock.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/TestInterfaceDevice.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/TestEthernetInterface.h"

namespace {

class Link : public TestInterfaceDevice<TestEthernetInterface, Qor_InterfaceType_Ethernet> {
public:
    Link() : TestInterfaceDevice("link") {}
    bool getMac(std::vector<uint8_t>& mac) override {
        mac = {2, 0, 0, 0, 0, 5};
        return true;
    }
    bool checkNetworkConnection(uint64_t&) override { return ++checks >= answerAt; }

    int checks = 0, answerAt = 1;
};

struct CountingClock : Qor_ProductionClock {
    void sleepMs(uint32_t milliseconds) override { slept += milliseconds; }
    uint64_t slept = 0;
};

class ProducerNetwork : public ClockedProductionFixture<CountingClock> {
protected:
    TestProducer producer;
};

TEST_F(ProducerNetwork, EthernetGetsThreeTries) {
    for (auto [answerAt, passes] : {std::pair{1, true}, {3, true}, {4, false}}) {
        SCOPED_TRACE(answerAt);
        Link link;
        link.answerAt = answerAt;
        clock.slept = 0;
        EXPECT_EQ(producer.testDeviceEthernet(&link), passes);
        EXPECT_EQ(link.checks, std::min(answerAt, 3));
        EXPECT_EQ(clock.slept, 1000u * (std::min(answerAt, 3) - 1));
    }
    TestDevice plain("plain");
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(producer.testDeviceEthernet(&plain));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
}

// Serial 1005 with the first serial 1000 is device number 5: the address ends 00 00 05;
// a number past 24 bits is refused rather than cut.
TEST_F(ProducerNetwork, ExpectedMacCarriesTheDeviceNumber) {
    std::vector<uint8_t> mac;
    ASSERT_TRUE(Qor_OrbDeviceProducer::getExpectedMac(1005, 0, 1000, mac));
    EXPECT_EQ(mac, (std::vector<uint8_t>{Qor_OrbDevice::MAC_OUI_0, Qor_OrbDevice::MAC_OUI_1,
                                         Qor_OrbDevice::MAC_OUI_2, 0, 0, 5}));
    ASSERT_TRUE(Qor_OrbDeviceProducer::getExpectedMac(1000 + 0xFFFFFF, 0, 1000, mac));
    EXPECT_EQ(std::vector<uint8_t>(mac.begin() + 3, mac.end()),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF}));
    EXPECT_FALSE(Qor_OrbDeviceProducer::getExpectedMac(1000, 0x1000000, 1000, mac));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_FALSE(Qor_OrbDeviceProducer::getExpectedMac(999, 0, 1000, mac));

    Link link;
    EXPECT_FALSE(producer.postProductionCheckMac(&link, 0));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

}  // namespace
