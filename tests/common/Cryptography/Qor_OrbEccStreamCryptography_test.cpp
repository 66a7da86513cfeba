// The ECC stream link against an in-process device with the model's fixed key.
#include "Cryptography/Qor_OrbEccStreamCryptography.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Cryptography/Qor_Ecc.h"
#include "Cryptography/Qor_SecretValue.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/ScriptedCryptoState.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

class TestEccStreamModel : public Qor_OrbEccStreamCryptography {
public:
    TestEccStreamModel() : Qor_Object("TestEccStreamModel") {}
    bool sendQxAndReceiveQfs(const uint8_t hostKey[64], uint8_t deviceKey[64]) override {
        std::vector<uint8_t> answer = keys.answerExchange(hostKey);
        std::memcpy(deviceKey, answer.data(), 64);
        return true;
    }
    int getDeviceCryptoState() override { return state.read(); }
    bool askDeviceState3toState4() override { return state.askSwitch(); }
    const uint8_t* getEccQf() override { return _qf.get(); }

    EccLinkDeviceKeys keys;
    ScriptedCryptoState state;

private:
    Qor_SecretValue _qf{"Parvo10AUsb.ecc_qf", 33};
};

class OrbEccStreamLink : public ::testing::Test {
protected:
    void SetUp() override {
        secrets.set("Parvo10AUsb.ecc_qf", model.keys.fixedPublicCompressed());
        secrets.write();
    }
    TestSecretsFile secrets;
    TestEccStreamModel model;
};

// Words are XOR-ed with the keystream the device derives from its own secret;
// the stream runs on across buffers and a tail shorter than a word stays clear.
TEST_F(OrbEccStreamLink, KeystreamRunsOnAcrossBuffers) {
    model.state.set({1, 4});
    ASSERT_TRUE(model.initCryptography()) << Qor_Object::getLastErrorDescription();
    Issac<256u> device;
    device.init(1, model.keys.secret().data());

    const Bytes plain = randomBytes(10, 2);
    Bytes first = plain, second = plain;
    ASSERT_TRUE(model.encryptBuffer(first));
    ASSERT_TRUE(model.encryptBuffer(second));
    EXPECT_NE(first, second);
    EXPECT_EQ(Bytes(first.begin() + 8, first.end()), Bytes(plain.begin() + 8, plain.end()));
    for (Bytes* buffer : {&first, &second}) {
        for (size_t offset = 0; offset < 8; offset += 4) {
            uint32_t word;
            std::memcpy(&word, buffer->data() + offset, 4);
            word ^= device.rgn();
            std::memcpy(buffer->data() + offset, &word, 4);
        }
        EXPECT_EQ(*buffer, plain);
    }
}

TEST_F(OrbEccStreamLink, WaitEndsWithTimeOutOrUnknownState) {
    model.state.set({1});
    ASSERT_TRUE(model.initCryptography());
    EXPECT_FALSE(model.waitForCryptoDone(250));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_GE(model.state.reads, 3);

    model.state.set({-1});
    const int readsBefore = model.state.reads;
    Bytes buffer = randomBytes(8, 3), plain = buffer;
    EXPECT_FALSE(model.encryptBuffer(buffer));
    EXPECT_EQ(model.state.reads, readsBefore + 1);  // no waiting on an unknown state
    EXPECT_EQ(buffer, plain);
}

TEST_F(OrbEccStreamLink, NoRandomNumbersNoAgreement) {
    model.state.set({1});
    ecc_set_random_devices("/nonexistent/random", "/nonexistent/random");
    EXPECT_FALSE(model.initCryptography());
    ecc_set_random_devices(nullptr, nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_FALSE(model.hasAgreedKey());
}

}  // namespace
