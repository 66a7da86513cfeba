#include <string>

#include "OrbNetBusFixture.h"
#include "Runtime/Qor_WString.h"
#include "support/OrbDevices/TestOrbNetCloudModel.h"
#include "support/Qor_ToolRunner.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;
constexpr auto Family = Qor_OrbNetConstant::NetDevice_Varn1A;
const char* const HwUid = "00112233445566778899aabbccddeeff";

class OrbNetCloud : public OrbNetBusFixture {
protected:
    TestOrbNetCloudModel* openModel() {
        emulator = startDevice(5, {{"family", "Varn__1A"}, {"hw-uid", HwUid}});
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<TestOrbNetCloudModel*>(listed("10.77.0.5"));
        if (!device || !device->open(true)) return nullptr;
        return device;
    }
    // A P-256 key made by openssl: the emulator signs with it, the library gets its public
    // half as the model's cloud key.
    bool makeCloudKey() {
        key = dir.file("cloud.pem");
        bool ok = false;
        runTool("openssl ecparam -name prime256v1 -genkey -noout -out " + key + " 2>&1", &ok);
        if (!ok) return false;
        runTool("openssl ec -in " + key + " -pubout -conv_form compressed -outform DER -out " +
                    dir.file("cloud.der") + " 2>&1",
                &ok);
        const Bytes der = Qor_ToolRunner::readFile(dir.file("cloud.der"));
        if (!ok || der.size() < 33) return false;
        secrets.set(Qor_OrbNetConstant::secretName(Family, "ecc_cloud"),
                    Bytes(der.end() - 33, der.end()));
        secrets.write();
        return emulator->commandOk("cloud-key " + key);
    }
    // The last request of that opcode the emulator received.
    Bytes lastRequest(const std::string& op) {
        Bytes bytes;
        for (const auto& record : emulator->records("tcp-in"))
            if (record.get("op") == op) bytes = Qor_ToolRunner::fromHex(record.get("hex"));
        return bytes;
    }
    long requests(const std::string& op) {
        return std::stol(emulator->command("count tcp " + op).substr(3));
    }
    static Qor_WString wide(const std::wstring& text) {
        Qor_WString value;
        value.assign(text);
        return value;
    }

    TestOrbNetCloudModel::Registration model{Family};
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Qor_ToolRunner::TempDir dir;
    std::string key;
};

}  // namespace

// The device's answer is an ECDSA signature of the cloud's key over challenge, serial,
// hardware id, name and code: python3-cryptography and the library both accept it, and
// one flipped byte makes it "Invalid signature".
TEST_F(OrbNetCloud, AssociationVerifiesTheCloudSignature) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(makeCloudKey());
    auto* internet =
        dynamic_cast<Qor_InternetInterface*>(device->getInterface(Qor_InterfaceType_Internet));
    ASSERT_NE(internet, nullptr);

    ASSERT_TRUE(internet->cloudAssociationRequest(wide(L"user@example.org"), 0x1234, true))
        << Qor_Object::getLastErrorDescription();
    const Bytes request = lastRequest("272");
    ASSERT_EQ(100u, request.size());
    EXPECT_EQ("00006400", Qor_ToolRunner::toHex(&request[18], 4)) << "version 0, length 100";
    EXPECT_EQ(1000005u, uint32_t(request[54] | request[55] << 8 | request[56] << 16 |
                                 uint32_t(request[57]) << 24));
    EXPECT_EQ("user@example.org", std::string(request.begin() + 58, request.begin() + 74));
    EXPECT_EQ(Bytes(16, 0), Bytes(request.begin() + 74, request.begin() + 90));
    EXPECT_EQ(16, request[90]);
    EXPECT_EQ("341201000000000000", Qor_ToolRunner::toHex(&request[91], 9));

    OrbNetEmulatorProcess::Record signed_;
    ASSERT_TRUE(emulator->waitForRecord("cloud-association", {}, 2000, &signed_));
    const Bytes message = Qor_ToolRunner::fromHex(signed_.get("message"));
    ASSERT_EQ(32u + 4 + 16 + 16 + 2, message.size());
    EXPECT_EQ(Bytes(request.begin() + 22, request.begin() + 58),
              Bytes(message.begin(), message.begin() + 36));
    EXPECT_EQ(HwUid, Qor_ToolRunner::toHex(&message[36], 16));
    if (Qor_ToolRunner::havePythonModule("cryptography")) {
        bool ok = false;
        const std::string out = Qor_ToolRunner::runPython(
            dir.path(),
            "from cryptography.hazmat.primitives import hashes, serialization\n"
            "from cryptography.hazmat.primitives.asymmetric import ec, utils\n"
            "key = serialization.load_pem_private_key(open('" +
                key +
                "','rb').read(), None)\n"
                "sig = bytes.fromhex('" +
                signed_.get("signature") +
                "')\n"
                "der = utils.encode_dss_signature(int.from_bytes(sig[:32], 'big'),"
                " int.from_bytes(sig[32:], 'big'))\n"
                "key.public_key().verify(der, bytes.fromhex('" +
                signed_.get("message") +
                "'),"
                " ec.ECDSA(hashes.SHA256()))\n"
                "print('verified')\n",
            &ok);
        EXPECT_TRUE(ok) << out;
        EXPECT_NE(std::string::npos, out.find("verified")) << out;
    }

    ASSERT_TRUE(internet->cloudAssociationRequest(wide(L"user@example.org"), 7, false));
    EXPECT_EQ(0, lastRequest("272")[93]) << "flag";
    // A name outside ASCII: the emulator signs the name bytes the request carries, the library
    // checks its own; both are the whole UTF-8 form.
    ASSERT_TRUE(internet->cloudAssociationRequest(wide(L"Zo\u00EBl"), 7, false))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ("5a6fc3ab6c00", Qor_ToolRunner::toHex(&lastRequest("272")[58], 6));
    EXPECT_EQ(5, lastRequest("272")[90]);
    ASSERT_TRUE(emulator->commandOk("cloud-flip 40"));
    EXPECT_FALSE(internet->cloudAssociationRequest(wide(L"user@example.org"), 7, false));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find("Invalid signature"));
}

// Names by their UTF-8 bytes: 32 ASCII characters fill the field; a name outside ASCII goes
// whole with its byte count; a name of more than 32 bytes is refused before sending.
TEST_F(OrbNetCloud, AccountNameFieldAndRefusals) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(makeCloudKey());
    const Bytes challenge = Qor_ToolRunner::randomBytes(36, 3);
    std::vector<uint8_t> answer;

    const std::wstring full(32, L'a');
    ASSERT_TRUE(device->performCloudAssociationCommunication(challenge.data(), 36, wide(full), 1,
                                                             answer, false))
        << Qor_Object::getLastErrorDescription();
    Bytes request = lastRequest("272");
    ASSERT_EQ(100u, request.size());
    EXPECT_EQ(Bytes(32, 'a'), Bytes(request.begin() + 58, request.begin() + 90));
    EXPECT_EQ(32, request[90]);
    EXPECT_EQ(Bytes(challenge.begin(), challenge.end()),
              Bytes(request.begin() + 22, request.begin() + 58));
    EXPECT_EQ(64u, answer.size());

    ASSERT_TRUE(device->performCloudAssociationCommunication(challenge.data(), 36,
                                                             wide(L"Zo\u00EBl"), 1, answer, false));
    request = lastRequest("272");
    EXPECT_EQ("5a6fc3ab6c00", Qor_ToolRunner::toHex(&request[58], 6));
    EXPECT_EQ(5, request[90]);

    // The device's status is the error; the caller's answer is not replaced.
    ASSERT_TRUE(emulator->commandOk("fault status op=272 param=23 count=1"));
    answer.assign(3, 9);
    EXPECT_FALSE(device->performCloudAssociationCommunication(challenge.data(), 36, wide(L"a"), 1,
                                                              answer, false));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_EQ(Bytes(3, 9), answer);

    const long sent = requests("272");
    EXPECT_FALSE(device->performCloudAssociationCommunication(
        challenge.data(), 36, wide(std::wstring(33, L'a')), 1, answer, false));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    // 17 characters, 34 bytes: too long for the field although fewer than 32 characters.
    EXPECT_FALSE(device->performCloudAssociationCommunication(
        challenge.data(), 36, wide(std::wstring(17, L'\u00E9')), 1, answer, false));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_FALSE(device->performCloudAssociationCommunication(challenge.data(), 35, wide(L"a"), 1,
                                                              answer, false));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    device->association = false;
    EXPECT_FALSE(device->performCloudAssociationCommunication(challenge.data(), 36, wide(L"a"), 1,
                                                              answer, false));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find(
                  "Please call isCloudAssociationSupported() to check if the functionality is "
                  "supported or not"));
    EXPECT_EQ(sent, requests("272"));
}

TEST_F(OrbNetCloud, FindMeUpdateAndStamp) {
    TestOrbNetCloudModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(emulator->commandOk("find-me 18364758544493064720"));  // FEDCBA9876543210
    uint64_t stamp = 0;
    ASSERT_TRUE(device->queryLastFindMeUpdateStamp(stamp)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(0xFEDCBA9876543210ull, stamp);
    EXPECT_EQ(22u, lastRequest("271").size());

    ASSERT_TRUE(device->sendFindMeUpdate()) << Qor_Object::getLastErrorDescription();
    const Bytes update = lastRequest("270");
    ASSERT_EQ(22u, update.size());
    EXPECT_EQ("00001600", Qor_ToolRunner::toHex(&update[18], 4)) << "version 0, length 22";
    ASSERT_TRUE(device->queryLastFindMeUpdateStamp(stamp));
    uint64_t sentStamp = 0;
    for (int i = 7; i >= 0; --i) sentStamp = sentStamp << 8 | update[10 + size_t(i)];
    EXPECT_EQ(sentStamp, stamp) << "the emulator keeps the update's stamp";

    // A refusal, a silent device, a model without the function, a closed device.
    ASSERT_TRUE(emulator->commandOk("fault status op=271 param=19 count=1"));
    EXPECT_FALSE(device->queryLastFindMeUpdateStamp(stamp));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    ASSERT_TRUE(emulator->commandOk("fault silence op=270 count=1"));
    EXPECT_FALSE(device->sendFindMeUpdate());
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_FALSE(device->isTcpCommunicating());
    device->findMe = false;
    EXPECT_FALSE(device->sendFindMeUpdate());
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find(
                  "Please call isFindMeQuerySupported() to check if the functionality is "
                  "supported or not"));
    device->findMe = true;
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_FALSE(device->queryLastFindMeUpdateStamp(stamp));
    EXPECT_EQ(Qor_Error_Qor_DeviceNotOpened, Qor_Object::getLastError());
}
