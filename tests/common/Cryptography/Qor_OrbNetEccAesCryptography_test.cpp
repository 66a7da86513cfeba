// The ECC-AES link over OrbNet against a scripted device on a loopback
// connection; ciphertexts are checked by decrypting them with openssl.
#include "OrbDevices/OrbNet/Device/Qor_OrbNetEccAesCryptography.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbNet/Packets/Qor_PacketWaiters.h"
#include "support/Cryptography/OrbNetCryptoPeer.h"
#include "support/Cryptography/TestOrbNetLinkDevice.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

using C = Qor_OrbNetConstant;
using Fault = OrbNetCryptoPeer::ExchangeFault;

// A Parvo11A-like model: its fixed key and IV come from the secrets file.
class TestEccAesModel : public Qor_OrbNetEccAesCryptography {
public:
    TestEccAesModel(Qor_OrbNetLinkDevice* device, AesType type)
        : Qor_Object("TestEccAesModel"), Qor_OrbNetEccAesCryptography(device, type) {}
    const uint8_t* getEccQf() override { return _qf.get(); }
    const uint8_t* getIV() override { return _iv.get(); }
    // The link's clock in seconds, moved by the test.
    std::atomic<int64_t> now{1000000};

protected:
    int64_t pNow() const override { return now; }

private:
    Qor_SecretValue _qf{"Parvo11A.ecc_qf", 33}, _iv{"Parvo11A.iv", 16};
};

class OrbNetEccAesLink : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(peer.connected());
        iv = randomBytes(16, 3);
        secrets.set("Parvo11A.ecc_qf", peer.keys().fixedPublicCompressed());
        secrets.set("Parvo11A.iv", iv);
        secrets.write();
        ASSERT_TRUE(dispatcher.subscribeTcpSocket(&peer.hostSocket()));
        link.setReplyTimeOut(400);
    }
    void TearDown() override {
        dispatcher.unsubscribeTcpSocket(&peer.hostSocket(),
                                        Qor_Error_Qor_Network_ConnectionAborted);
    }

    // What the device decrypts, with openssl standing in for its AES.
    Bytes deviceDecrypt(const Bytes& cipher, size_t keyBytes) {
        const Bytes& k = peer.keys().secret();
        std::string mode = keyBytes == 16 ? "aes-128-cbc" : "aes-256-cbc";
        TempDir dir;
        writeFile(dir.file("in"), cipher);
        bool ok = false;
        runTool("openssl enc -d -" + mode + " -nopad -K " + toHex(k.data(), keyBytes) + " -iv " +
                    toHex(iv) + " -in " + dir.file("in") + " -out " + dir.file("out"),
                &ok);
        EXPECT_TRUE(ok);
        return readFile(dir.file("out"));
    }

    TestSecretsFile secrets;
    Bytes iv;
    OrbNetCryptoPeer peer{"Parvo11A"};
    Qor_PacketWaiters dispatcher;
    TestOrbNetLinkDevice device{dispatcher, &peer.hostSocket(), C::NetDevice_Parvo11A};
    TestEccAesModel link{&device, Qor_OrbEccAesCryptography::Aes128};
};

// Agreement, switch-on and encryption of a DMX payload (34 blocks) for both AES
// sizes: AES-128 keys with the low 16 bytes of the secret, AES-256 with all 32.
TEST_F(OrbNetEccAesLink, AgreedKeyEncryptsWhatTheDeviceDecrypts) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    for (auto type : {Qor_OrbEccAesCryptography::Aes128, Qor_OrbEccAesCryptography::Aes256}) {
        TestEccAesModel model(&device, type);
        model.setReplyTimeOut(2000);
        peer.setStates({1, 3});
        peer.setSwitchReply(0, 4);
        ASSERT_TRUE(model.initCryptography()) << Qor_Object::getLastErrorDescription();
        EXPECT_EQ(model.getCachedCryptoState(), 3);

        Bytes plain = randomBytes(544, 9), first = plain;
        ASSERT_TRUE(model.encryptBuffer(first));
        EXPECT_NE(first, plain);
        EXPECT_EQ(deviceDecrypt(first, type == Qor_OrbEccAesCryptography::Aes128 ? 16 : 32), plain);

        // Once the device said 4, nothing more is asked, and every buffer starts from the IV.
        const int stateRequests = peer.requests(16);
        Bytes second = plain;
        ASSERT_TRUE(model.encryptBuffer(second));
        EXPECT_EQ(second, first);
        EXPECT_EQ(peer.requests(16), stateRequests);
    }
    // The exchange request: 82 bytes, the device's family, opcode 15, a device stamp.
    const auto received = peer.received();
    ASSERT_FALSE(received.empty());
    const Bytes& exchange = received[1];
    ASSERT_EQ(exchange.size(), 82u);
    EXPECT_EQ(std::string(exchange.begin(), exchange.begin() + 8), "Parvo11A");
    EXPECT_EQ(exchange[8], 15);
    EXPECT_EQ(exchange[9], 0);
    uint64_t stamp;
    std::memcpy(&stamp, exchange.data() + 10, 8);
    EXPECT_GT(stamp, 1000u);
    // Every request gave the channel back exactly once.
    EXPECT_EQ(device.channelTakes.load(), device.channelReleases.load());
}

TEST_F(OrbNetEccAesLink, StateRepliesOutsideTheKnownRangeAreUnknown) {
    const struct {
        uint32_t reply;
        int state;
    } cases[] = {{0, 0}, {3, 3}, {4, 4}, {5, -1}, {7, -1}, {0xFFFFFFFFu, -1}, {0x80000000u, -1}};
    for (const auto& c : cases) {
        peer.setStates({c.reply});
        EXPECT_EQ(link.getDeviceCryptoState(), c.state) << c.reply;
    }
}

TEST_F(OrbNetEccAesLink, AgreementRefusedBeforeAnyExchange) {
    for (uint32_t state : {0u, 2u}) {
        peer.setStates({state});
        EXPECT_FALSE(link.initCryptography());
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    }
    // An unknown state fails without an error of the link's own.
    peer.setStates({9});
    Qor_Object::setErrorD(Qor_Error_Qor_ShowLoadFailed, "");
    EXPECT_FALSE(link.initCryptography());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_ShowLoadFailed);
    EXPECT_EQ(peer.requests(15), 0);
    EXPECT_FALSE(link.hasAgreedKey());
}

// Exchanges that must not give a key: each fails with its error and leaves no key.
TEST_F(OrbNetEccAesLink, FaultyExchangesFail) {
    const struct {
        Fault fault;
        uint32_t status;
        Qor_ErrorCode error;
        bool recovery;
    } cases[] = {
        {Fault::Silent, 0, Qor_Error_Qor_TimeOut, true},
        {Fault::WrongStamp, 0, Qor_Error_Qor_TimeOut, true},  // not taken by the waiter
        {Fault::None, 29, Qor_Error_TryAgain, false},         // status word of the reply
        {Fault::None, 500, Qor_Error_UnknownError, false},
        {Fault::OffCurveKey, 0, Qor_Error_Qor_CommunicationError, false},
    };
    peer.setStates({1});
    for (const auto& c : cases) {
        peer.setExchangeFault(c.fault);
        peer.setExchangeStatus(c.status);
        const size_t recoveriesBefore = device.recoveries().size();
        EXPECT_FALSE(link.initCryptography()) << int(c.fault) << " " << c.status;
        EXPECT_EQ(Qor_Object::getLastError(), c.error) << int(c.fault) << " " << c.status;
        EXPECT_EQ(device.recoveries().size(), recoveriesBefore + (c.recovery ? 1 : 0));
        EXPECT_FALSE(link.hasAgreedKey());
        // Let a late or foreign reply drain before the next case.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_EQ(device.channelTakes.load(), device.channelReleases.load());
}

TEST_F(OrbNetEccAesLink, BusyChannelSendsNothingAndReleasesNothing) {
    peer.setStates({1});
    device.busy = true;
    EXPECT_FALSE(link.sendQxAndReceiveQfs(Bytes(64).data(), Bytes(64).data()));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_OperationCannotBePerformedFromThisThread);
    EXPECT_EQ(link.getDeviceCryptoState(), -1);
    EXPECT_FALSE(link.askDeviceState3toState4());
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(peer.received().empty());
    EXPECT_EQ(device.channelReleases.load(), 0);
}

TEST_F(OrbNetEccAesLink, RejectedSwitchRecordsTheDevicesStatus) {
    peer.setSwitchReply(29);
    EXPECT_FALSE(link.askDeviceState3toState4());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    peer.setSwitchReply(0);
    EXPECT_TRUE(link.askDeviceState3toState4());
}

// Nothing is sent in the clear: before an agreement, for an unknown state, and
// for a device that has not switched on 60 s after the agreement.
TEST_F(OrbNetEccAesLink, NotReadyLeavesTheBufferUnchanged) {
    const Bytes plain = randomBytes(32, 4);
    Bytes buffer = plain;
    EXPECT_FALSE(link.encryptBuffer(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);
    EXPECT_EQ(peer.requests(16), 0);

    peer.setStates({1});
    ASSERT_TRUE(link.initCryptography());
    peer.setStates({0xFFFFFFFFu});
    EXPECT_FALSE(link.encryptBuffer(buffer));
    EXPECT_EQ(buffer, plain);

    peer.setStates({1});
    link.now += 60;  // still waiting at 60 s: one poll, then the device says 4
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        peer.setStates({4});
    });
    EXPECT_TRUE(link.encryptBuffer(buffer));
    later.join();
    EXPECT_NE(buffer, plain);

    // A fresh agreement; the device stays in 1 and more than 60 s pass.
    buffer = plain;
    peer.setStates({1});
    ASSERT_TRUE(link.initCryptography());
    link.now += 61;
    EXPECT_FALSE(link.encryptBuffer(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_EQ(buffer, plain);
}

TEST_F(OrbNetEccAesLink, DeviceStuckInState3IsAskedAgainEachPoll) {
    peer.setStates({1});
    ASSERT_TRUE(link.initCryptography());
    peer.setStates({3});
    peer.setSwitchReply(0, 3);
    std::thread later([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(350));
        peer.setSwitchReply(0, 4);
    });
    Bytes buffer = randomBytes(16, 5);
    EXPECT_TRUE(link.encryptBuffer(buffer));
    later.join();
    EXPECT_GE(peer.requests(17), 3);
}

TEST_F(OrbNetEccAesLink, UnprovisionedModelKeyLeavesTheLinkUnusable) {
    TestSecretsFile empty;
    empty.write();
    peer.setStates({1});
    EXPECT_FALSE(link.initCryptography());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("Parvo11A.ecc_qf"), std::string::npos);
    EXPECT_EQ(peer.requests(15), 0);
}

}  // namespace
