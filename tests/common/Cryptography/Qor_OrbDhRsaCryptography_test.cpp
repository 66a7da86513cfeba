// The DH-RSA link against an in-process device that holds the model's private
// RSA exponent; parameters are generated with openssl and python3.
#include "Cryptography/Qor_OrbDhRsaCryptography.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "Cryptography/Qor_SecretValue.h"
#include "support/Cryptography/DhRsaDevice.h"
#include "support/Cryptography/ScriptedCryptoState.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

template <unsigned N>
class TestDhRsaModel : public Qor_OrbDhRsaCryptography<N> {
public:
    TestDhRsaModel() : Qor_Object("TestDhRsaModel") {}

    bool sendA3AndReceiveB2(const DIGIT_T* a3, DIGIT_T* b2) override {
        ++exchanges;
        DhRsaDevice::Number answer = device.answer(a3);
        std::copy(answer.begin(), answer.end(), b2);
        if (forcedB2) std::copy(forcedB2->begin(), forcedB2->end(), b2);
        return true;
    }
    int getDeviceCryptoState() override { return state.read(); }
    bool askDeviceState3toState4() override { return state.askSwitch(); }
    const DIGIT_T* getRsaN() override { return reinterpret_cast<const DIGIT_T*>(_m.get()); }
    bool initA1(DIGIT_T* a1) override {
        return randomFails ? false : Qor_OrbDhRsaCryptography<N>::initA1(a1);
    }

    DhRsaDevice device{N};
    ScriptedCryptoState state;
    int exchanges = 0;
    bool randomFails = false;
    std::optional<std::array<DIGIT_T, N / 32>> forcedB2;

private:
    Qor_SecretValue _m{"Parvo8.rsa_n", N / 8, Qor_SecretValue::LittleEndianNumber};
};

template <unsigned N>
bool provision(TestSecretsFile& secrets) {
    return DhRsaDevice::provision(secrets, N, "Parvo8.rsa_n");
}

// Agreement, switch-on and encryption: the device's own keystream restores the
// words; a tail shorter than a word stays clear.
template <unsigned N>
void agreeAndEncrypt() {
    TestSecretsFile secrets;
    if (!provision<N>(secrets)) GTEST_SKIP() << "python3 or openssl missing";
    TestDhRsaModel<N> model;
    model.state.set({1, 3});
    ASSERT_TRUE(model.initCryptography()) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(model.exchanges, 1);

    Issac<N> deviceStream;
    deviceStream.init(1, model.device.shared().data());
    const Bytes plain = randomBytes(6, N);
    Bytes buffer = plain;
    ASSERT_TRUE(model.encryptBuffer(buffer));
    EXPECT_EQ(model.state.switches, 1);
    EXPECT_EQ(buffer[4], plain[4]);
    EXPECT_EQ(buffer[5], plain[5]);
    uint32_t word;
    std::memcpy(&word, buffer.data(), 4);
    word ^= deviceStream.rgn();
    std::memcpy(buffer.data(), &word, 4);
    EXPECT_EQ(buffer, plain) << N;
}

TEST(OrbDhRsaLink, AgreesAndEncryptsFor512And1024Bits) {
    agreeAndEncrypt<512>();
    agreeAndEncrypt<1024>();
}

// A known but not yet ready state must not count as success: the caller would
// send the unchanged bytes in the clear.
TEST(OrbDhRsaLink, NotReadyIsAFailureAndLeavesTheBufferClear) {
    TestSecretsFile secrets;
    if (!provision<512>(secrets)) GTEST_SKIP() << "python3 or openssl missing";
    TestDhRsaModel<512> model;
    const Bytes plain = randomBytes(16, 1);
    Bytes buffer = plain;
    EXPECT_FALSE(model.encryptBuffer(buffer));  // no agreement yet
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UsageError);

    model.state.set({1});
    ASSERT_TRUE(model.initCryptography());
    EXPECT_FALSE(model.encryptBuffer(buffer));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_TryAgain);
    EXPECT_EQ(buffer, plain);
    model.state.set({-1});
    EXPECT_FALSE(model.encryptBuffer(buffer));
    EXPECT_EQ(buffer, plain);
}

TEST(OrbDhRsaLink, FailingRandomSourceOrMissingConstantsFailTheAgreement) {
    TestSecretsFile secrets;
    if (!provision<512>(secrets)) GTEST_SKIP() << "python3 or openssl missing";
    TestDhRsaModel<512> model;
    model.randomFails = true;
    EXPECT_FALSE(model.initCryptography());
    EXPECT_EQ(model.exchanges, 0);
    EXPECT_FALSE(model.hasAgreedKey());

    // The model's modulus is not provisioned (a fresh model loads it anew).
    TestSecretsFile without;
    without.write();
    TestDhRsaModel<512> unprovisioned;
    EXPECT_FALSE(unprovisioned.initCryptography());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_FileDoesNotExist);
    EXPECT_EQ(unprovisioned.exchanges, 0);
}

// A device value of 0, 1, p-1 or beyond p makes the shared value one an eavesdropper knows.
TEST(OrbDhRsaLink, DeviceValueOutsideTwoToPMinusTwoIsRefused) {
    TestSecretsFile secrets;
    if (!provision<512>(secrets)) GTEST_SKIP() << "python3 or openssl missing";
    using Number = std::array<DIGIT_T, 16>;
    const DIGIT_T* p = Qor_OrbDhRsaCryptography<512>::Const_P();
    ASSERT_NE(p, nullptr);
    auto pPlus = [p](int delta) {
        Number n;
        if (delta >= 0)
            mpShortAdd(n.data(), p, DIGIT_T(delta), 16);
        else
            mpShortSub(n.data(), p, DIGIT_T(-delta), 16);
        return n;
    };
    auto small = [](DIGIT_T value) {
        Number n{};
        n[0] = value;
        return n;
    };
    Number allOnes;
    allOnes.fill(~DIGIT_T(0));
    struct Case {
        const char* name;
        Number value;
        bool agreed;
    };
    const Case cases[] = {
        {"0", small(0), false},   {"1", small(1), false},       {"2", small(2), true},
        {"p-2", pPlus(-2), true}, {"p-1", pPlus(-1), false},    {"p", pPlus(0), false},
        {"p+1", pPlus(1), false}, {"all ones", allOnes, false},
    };
    for (const Case& c : cases) {
        TestDhRsaModel<512> model;
        model.state.set({1, 3});
        model.forcedB2 = c.value;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(model.initCryptography(), c.agreed) << c.name;
        EXPECT_EQ(model.hasAgreedKey(), c.agreed) << c.name;
        if (!c.agreed) {
            EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError) << c.name;
        }
    }
}

TEST(OrbDhRsaLink, KeyTextForm) {
    uint32_t words[16];
    for (uint32_t i = 0; i < 16; ++i) words[i] = 0xA0000000u + i;
    const std::string text = Qor_OrbCryptographyKeySize<512>::formatKey_packed32bits(words);
    EXPECT_EQ(text.size(), 16 * 9 - 1);
    EXPECT_EQ(text.substr(0, 18), "A0000000,A0000001,");
    EXPECT_EQ(Qor_OrbCryptographyKeySize<256>::formatKey_packed32bits(words).size(), 71u);
}

}  // namespace
