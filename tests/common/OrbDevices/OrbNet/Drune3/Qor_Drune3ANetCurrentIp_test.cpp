#include <list>
#include <string>
#include <vector>

#include "Drune3ANetFixture.h"

// The configuration the device runs with and its name-resolution test, against the emulated
// device of firmware 2.10 (which answers the current IP configuration under opcode 120).
class Drune3ANetCurrentIp : public Drune3ANetFixture {
protected:
    Qor_Drune3ANet* openDrune() {
        startDrune("210");
        EXPECT_TRUE(emulator->waitReady());
        EXPECT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
        Qor_Drune3ANet* device = listedDrune();
        if (device) {
            EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
        }
        return device;
    }
    struct Read {
        bool ok = false, enabled = false, dhcp = false;
        Qor_HostAddress address, mask, gateway;
    };
    Read currentIp(Qor_Drune3ANet* device, std::vector<uint8_t>& mac,
                   std::list<Qor_HostAddress>& dns) {
        Read r;
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        r.ok =
            device->getCurrentIpConf(0, r.enabled, r.dhcp, r.address, r.mask, r.gateway, mac, dns);
        return r;
    }
};

TEST_F(Drune3ANetCurrentIp, RepliesOfOpcode120AreReadAndTheDnsListReplaced) {
    Qor_Drune3ANet* device = openDrune();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->isOpen());
    ASSERT_TRUE(emulator->commandOk("current-ip 10.77.0.5 255.255.252.0 10.77.0.254 10.77.0.53"));
    std::vector<uint8_t> mac{9, 9};
    std::list<Qor_HostAddress> dns{Qor_HostAddress(1, 1, 1, 1)};
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        const Read r = currentIp(device, mac, dns);
        ASSERT_TRUE(r.ok) << Qor_Object::getLastErrorDescription() << errorLines();
        EXPECT_EQ(Qor_HostAddress(10, 77, 0, 5), r.address);
        EXPECT_EQ(Qor_HostAddress(255, 255, 252, 0), r.mask);
        EXPECT_EQ(Qor_HostAddress(10, 77, 0, 254), r.gateway);
        // The flags are the stored record's, not the reply's.
        EXPECT_EQ(device->getConfiguration().ethernetEnabled != 0, r.enabled);
        EXPECT_EQ(device->getConfiguration().dhcp != 0, r.dhcp);
        ASSERT_EQ(1u, dns.size()) << "a second read must not grow the list";
        EXPECT_EQ(Qor_HostAddress(10, 77, 0, 53), dns.front());
        EXPECT_EQ((std::vector<uint8_t>{9, 9}), mac);
    }
    const auto requests = framesOf(121);
    ASSERT_EQ(2u, requests.size());
    EXPECT_EQ(18u, requests[0].size());
    EXPECT_EQ(0, std::memcmp(requests[0].data(), "Drune_3A", 8));

    // A device's error code comes back as the library's; the outputs stay as they were.
    ASSERT_TRUE(emulator->commandOk("fault status op=121 param=5 count=1"));
    dns.assign({Qor_HostAddress(1, 1, 1, 1)});
    Read failed = currentIp(device, mac, dns);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(5, Qor_Object::getLastError());
    EXPECT_EQ(1u, dns.size());
    EXPECT_EQ(Qor_HostAddress(1, 1, 1, 1), dns.front());

    // No reply within 5 s: 17, and the channel is free for the next request.
    ASSERT_TRUE(emulator->commandOk("fault silence op=121 count=1"));
    failed = currentIp(device, mac, dns);
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_TRUE(currentIp(device, mac, dns).ok) << Qor_Object::getLastErrorDescription();

    // The MAC is the stored record's, read through its setting item.
    std::vector<uint8_t> recordMac;
    ASSERT_TRUE(device->getMac(0, recordMac)) << Qor_Object::getLastErrorDescription();
    const auto& stored = device->getConfiguration().mac;
    EXPECT_EQ(std::vector<uint8_t>(stored, stored + 6), recordMac);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}

TEST_F(Drune3ANetCurrentIp, DnsTestResultsAndRefusedReplies) {
    Qor_Drune3ANet* device = openDrune();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->isOpen());
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_TRUE(device->dnsDummyQuery()) << Qor_Object::getLastErrorDescription();
    const auto requests = framesOf(118);
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ(18u, requests[0].size());

    struct Case {
        const char* fault;
        int error;
    };
    // The device's code as the error; a reply of the stamp under another opcode is refused
    // without one.
    for (const Case& c : {Case{"fault status op=118 param=5 count=1", 5},
                          Case{"fault wrong-opcode op=118 count=1", Qor_Error_NoError}}) {
        SCOPED_TRACE(c.fault);
        ASSERT_TRUE(emulator->commandOk(c.fault));
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(device->dnsDummyQuery());
        EXPECT_EQ(c.error, Qor_Object::getLastError());
    }
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_TRUE(device->dnsDummyQuery()) << "the refused reply was taken off the channel";
    EXPECT_TRUE(device->isOpen());
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
