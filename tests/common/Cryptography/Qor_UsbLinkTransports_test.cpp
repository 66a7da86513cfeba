// The link ciphers' USB transports against a scripted USB device.
#include <gtest/gtest.h>

#include <cstring>

#include "Cryptography/Qor_SecretValue.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbEccAesCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbDhRsaCryptography.h"
#include "OrbDevices/OrbUsb/Device/Qor_UsbOrbEccCryptography.h"
#include "support/Cryptography/DhRsaDevice.h"
#include "support/Cryptography/EccLinkDeviceKeys.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/Cryptography/UsbCryptoPeer.h"
#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

// Supplies what the AES link needs from outside: the device's fixed public key as a 33-byte
// compressed point, one prefix byte and a 32-byte X, and the 16-byte IV. Both are looked up by
// name in the secrets file.
class TestUsbEccAesModel : public Qor_OrbUsbEccAesCryptography {
public:
    explicit TestUsbEccAesModel(Qor_OrbUsbDevice* device)
        : Qor_Object("TestUsbEccAesModel"), Qor_OrbUsbEccAesCryptography(device, Aes128) {}
    const uint8_t* getEccQf() override { return _qf.get(); }
    const uint8_t* getIV() override { return _iv.get(); }

private:
    Qor_SecretValue _qf{"Parvo11Usb.ecc_qf", 33}, _iv{"Parvo11Usb.iv", 16};
};

// The stream variant generates a keystream instead of chaining blocks, so it supplies the public
// key and no IV.
class TestUsbEccStreamModel : public Qor_UsbOrbEccCryptography {
public:
    explicit TestUsbEccStreamModel(Qor_OrbUsbDevice* device)
        : Qor_Object("TestUsbEccStreamModel"), Qor_UsbOrbEccCryptography(device) {}
    const uint8_t* getEccQf() override { return _qf.get(); }

private:
    Qor_SecretValue _qf{"Parvo11Usb.ecc_qf", 33};
};

// N is the modulus size in bits, so the secret has N / 8 bytes: 64 for 512 bits and 128 for 1024.
// getRsaN presents these bytes as DIGIT_T words, which is why the value is requested as a
// little-endian number.
template <unsigned N>
class TestUsbDhRsaModel : public Qor_UsbOrbDhRsaCryptography<N> {
public:
    explicit TestUsbDhRsaModel(Qor_OrbUsbDevice* device)
        : Qor_Object("TestUsbDhRsaModel"), Qor_UsbOrbDhRsaCryptography<N>(device) {}
    const DIGIT_T* getRsaN() override { return reinterpret_cast<const DIGIT_T*>(_m.get()); }

private:
    Qor_SecretValue _m{"Parvo9A.rsa_n", N / 8, Qor_SecretValue::LittleEndianNumber};
};

// Connects a scripted peer to the device's half of the key agreement. When the host reads a key,
// the peer offers a fresh one; when the host writes its own, keys takes it in and can then derive
// the same secret. The lambdas capture this, so they are good only while the fixture lives.
class UsbEccLink : public ::testing::Test {
protected:
    void SetUp() override {
        secrets.set("Parvo11Usb.ecc_qf", keys.fixedPublicCompressed());
        secrets.set("Parvo11Usb.iv", iv);
        secrets.write();
        peer.offer = [this] { return keys.offerFreshKey(); };
        peer.receive = [this](const uint8_t* data, uint32_t) { keys.receiveHostKey(data); };
    }
    Bytes iv = randomBytes(16, 21);
    TestSecretsFile secrets;
    EccLinkDeviceKeys keys;
    UsbCryptoPeer peer;
};

// The device's key is read before the host's is written; the agreed key is the
// one the device derives (checked by decrypting with openssl).
TEST_F(UsbEccLink, EccAesAgreesOverVendorRequests) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "openssl missing";
    TestUsbEccAesModel link(peer.device());
    // The scripted answers to the state reads: 1 before the exchange and 3 after it.
    peer.state.set({1, 3});
    ASSERT_TRUE(link.initCryptography()) << Qor_Object::getLastErrorDescription();
    // An entry gives the direction, then 1 for a state read or 0 for key data, then the byte
    // count. The order matters: the device's 64 bytes come in before the host's 64 go out.
    EXPECT_EQ(peer.log, (std::vector<std::string>{"in 1 1", "in 0 64", "out 0 64", "in 1 1"}));

    const Bytes plain = randomBytes(64, 22);
    Bytes cipher = plain;
    ASSERT_TRUE(link.encryptBuffer(cipher));
    // One switch request has been made by the time the first buffer is encrypted.
    EXPECT_EQ(peer.state.switches, 1);
    TempDir dir;
    writeFile(dir.file("in"), cipher);
    bool ok = false;
    // AES-128 takes only the first 16 bytes of the agreed secret.
    runTool("openssl enc -d -aes-128-cbc -nopad -K " + toHex(keys.secret().data(), 16) + " -iv " +
                toHex(iv) + " -in " + dir.file("in") + " -out " + dir.file("out"),
            &ok);
    ASSERT_TRUE(ok);
    EXPECT_EQ(readFile(dir.file("out")), plain);
}

TEST_F(UsbEccLink, FailedKeyReadWritesNothing) {
    TestUsbEccAesModel link(peer.device());
    peer.failValueRead = true;
    EXPECT_FALSE(link.initCryptography());
    // The log ends at the failed read: without the device's key, the host must not send its own.
    EXPECT_EQ(peer.log, (std::vector<std::string>{"in 1 1", "in 0 64"}));
    peer.failValueRead = false;
    peer.stackReady = false;  // both transfers pass, the stack is not ready
    EXPECT_FALSE(link.sendQxAndReceiveQfs(Bytes(64).data(), Bytes(64).data()));
}

TEST_F(UsbEccLink, StateBytesAndClosedDevice) {
    TestUsbEccStreamModel link(peer.device());
    // The state byte is returned as it came, even 200; judging it is left to checkCryptoState.
    for (int state : {0, 3, 4, 200}) {
        peer.state.set({state});
        EXPECT_EQ(link.getDeviceCryptoState(), state);
    }
    // Starts as true to show that the failed check resets it.
    bool ready = true;
    EXPECT_FALSE(link.checkCryptoState(ready));  // 200 is no state the host knows
    EXPECT_FALSE(ready);
    peer.failStateRead = true;
    // -1 lies outside the range of a byte, so a failed read can't be confused with a state.
    EXPECT_EQ(link.getDeviceCryptoState(), -1);
    peer.failStateRead = false;
    // A read that brings no byte is no state: 0 would be taken for the start of the exchange.
    peer.emptyStateRead = true;
    EXPECT_EQ(link.getDeviceCryptoState(), -1);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalUsbError);
    peer.emptyStateRead = false;
    // Closed, and then without any connection object: not opened, nothing asked.
    peer.close();
    EXPECT_EQ(link.getDeviceCryptoState(), -1);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    peer.dropTransfer();
    EXPECT_EQ(link.getDeviceCryptoState(), -1);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceNotOpened);
    // Counted just before the call, so that earlier reads do not blur the check that a closed link
    // sends nothing.
    const size_t requests = peer.log.size();
    EXPECT_FALSE(link.askDeviceState3toState4());
    EXPECT_EQ(peer.log.size(), requests);  // nothing went out
}

TEST_F(UsbEccLink, SwitchThatFailsToWriteIsFalseWhateverTheStack) {
    TestUsbEccAesModel link(peer.device());
    peer.switchFailure = Qor_Error_Qor_TimeOut;
    EXPECT_FALSE(link.askDeviceState3toState4());
    peer.switchFailure = Qor_Error_NoError;
    // The switch succeeds only when the write passes and the stack is ready; the lines around this
    // one take away one of the two at a time.
    EXPECT_TRUE(link.askDeviceState3toState4());
    peer.stackReady = false;
    EXPECT_FALSE(link.askDeviceState3toState4());
}

TEST_F(UsbEccLink, StreamKeystreamMatchesTheDevices) {
    TestUsbEccStreamModel link(peer.device());
    // The stream link is in state 4 when initialisation ends, where the AES link above stops at 3.
    peer.state.set({1, 4});
    ASSERT_TRUE(link.initCryptography());
    // The device's side of the stream: a generator seeded with the same secret must yield the same
    // words.
    Issac<256u> device;
    device.init(1, keys.secret().data());
    uint32_t word = 0x01020304u, clear = word;
    ASSERT_TRUE(link.encryptBuffer(&word, 4));
    // Encryption is an XOR with the keystream, so a second XOR with the device's word restores the
    // clear value.
    EXPECT_EQ(word ^ device.rgn(), clear);
}

// Runs the whole exchange for one modulus size. A skip or a failed ASSERT in here returns from
// this function only, so the caller still goes on to the next size.
template <unsigned N>
void dhRsaOverUsb() {
    TestSecretsFile secrets;
    if (!DhRsaDevice::provision(secrets, N, "Parvo9A.rsa_n"))
        GTEST_SKIP() << "python3 or openssl missing";

    DhRsaDevice device(N);
    UsbCryptoPeer peer;
    peer.offer = [&] {
        DhRsaDevice::Number b2 = device.offer();
        // The number is held in words and the peer deals in bytes, so the N / 8 bytes are copied
        // across.
        Bytes bytes(N / 8);
        std::memcpy(bytes.data(), b2.data(), bytes.size());
        return bytes;
    };
    peer.receive = [&](const uint8_t* data, uint32_t length) {
        // Four bytes to a word: a 512-bit A3 arrives as 64 bytes and makes 16 words.
        DhRsaDevice::Number a3(length / 4);
        std::memcpy(a3.data(), data, length);
        device.receive(a3.data());
    };
    TestUsbDhRsaModel<N> link(peer.device());
    peer.state.set({1, 3});
    ASSERT_TRUE(link.initCryptography()) << N << " " << Qor_Object::getLastErrorDescription();
    // B2 is read in 64-byte blocks before A3 goes out whole.
    std::vector<std::string> expected = {"in 1 1"};
    // 512 bits need one block and 1024 bits need two.
    for (unsigned block = 0; block < N / 8 / 64; ++block) expected.push_back("in 0 64");
    expected.push_back("out 0 " + std::to_string(N / 8));
    expected.push_back("in 1 1");
    EXPECT_EQ(peer.log, expected);

    Issac<N> stream;
    stream.init(1, device.shared().data());
    uint32_t word = 0xCAFEF00Du, clear = word;
    ASSERT_TRUE(link.encryptBuffer(&word, 4));
    EXPECT_EQ(word ^ stream.rgn(), clear) << N;
}

TEST(UsbDhRsaLink, AgreesOverVendorRequestsFor512And1024Bits) {
    dhRsaOverUsb<512>();
    dhRsaOverUsb<1024>();
}

// A short-transfer error (18) is the USB layer's own; any other reaches the
// device's error handling.
TEST(UsbDhRsaLink, FailedSwitchReachesTheDeviceUnlessItIsAShortTransfer) {
    UsbCryptoPeer peer;
    peer.baseHandling = true;
    TestUsbDhRsaModel<512> link(peer.device());
    peer.switchFailure = Qor_Error_Qor_InternalUsbError;
    EXPECT_FALSE(link.askDeviceState3toState4());
    // The call fails, yet the device's handling has seen nothing and the device stays open.
    EXPECT_TRUE(peer.caught.empty());
    EXPECT_TRUE(peer.device()->isOpen());
    // A time-out reaches the device's handling, which closes it into the error state.
    peer.switchFailure = Qor_Error_Qor_TimeOut;
    EXPECT_FALSE(link.askDeviceState3toState4());
    EXPECT_EQ(peer.caught, (std::vector<Qor_ErrorCode>{Qor_Error_Qor_TimeOut}));
    EXPECT_FALSE(peer.device()->isOpen());
    EXPECT_EQ(peer.device()->getDeviceState(), Qor_DeviceState_Error);
    peer.close();
    EXPECT_FALSE(link.askDeviceState3toState4());
    // Still one error: a call on a closed device fails without entering the handling again.
    EXPECT_EQ(peer.caught.size(), 1u);
}

}  // namespace
