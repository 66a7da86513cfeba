// Outside a production tool nothing of production acts: every entry fails with 31
// before it reaches a device, the server or a production key.
#include <gtest/gtest.h>

#include <memory>

#include "Production/Qor_OrbDeviceProducer.h"
#include "Production/Qor_OrbProductionRsaCipher.h"
#include "Qor_Qorstack.h"
#include "Qor_StandardSoftwareProfile.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/ProductionServer/ProductionServer.h"
#include "support/ProductionServer/TestBootloaderDevice.h"
#include "support/ProductionServer/TestProducer.h"
#include "support/Singleton/QorstackFixture.h"

namespace {

constexpr uint32_t kUid[4] = {1, 2, 3, 4};

class ProductionGuard : public QorstackFixture,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ProductionGuard, EveryEntryRefusesBeforeActing) {
    const std::string profile = GetParam();
    if (profile == "application")
        library()->setSoftware(static_cast<Qor_SoftwareCode>(5), "App",
                               new Qor_StandardSoftwareProfile);
    if (profile == "C-registered")
        Qor_setSoftwareAndProfile(nullptr, 5, "C tool", Qor_C_SoftwareProfile{});
    if (!ns()) GTEST_SKIP() << "needs a network namespace of its own";
    Qor_ToolRunner::TempDir keyDir;
    ProductionServer server(QOR_SOURCE_DIR "/tests/support/ProductionServer", ns()->name(), "op",
                            "pw", keyDir.file("signing.pem"));
    ASSERT_TRUE(server.isRunning());
    TestSecretsFile secrets;
    secrets.set("production.e", {1, 0, 1});
    secrets.set("production.n_parvo8", std::vector<unsigned char>(128, 0xC5));
    secrets.write();
    TestBootloaderDevice bootloader(kUid);
    TestProducer producer;
    int testRuns = 0;
    producer.test = [&] { return ++testRuns > 0; };

    auto refused = [](bool failed, const char* what) {
        EXPECT_TRUE(failed) << what;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted) << what;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
    };
    refused(!Qor_OrbProductionCryptography::factory(Qor_ProductionKey_Parvo8), "factory");
    Qor_OrbProductionRsaCipher cipher(Qor_ProductionKey_Parvo8);
    uint8_t data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    refused(!cipher.encryptBuffer(data, sizeof data), "cipher");
    EXPECT_EQ(data[0], 1);
    refused(!Qor_OrbDeviceProducer::getProducerForDevice(Qor_DeviceType_GrendleW1), "registry");
    refused(!Qor_OrbDeviceProducer::login("op", "pw"), "login");
    refused(!Qor_OrbDeviceProducer::isSessionExist(), "session");
    Qor_String token;
    refused(!Qor_OrbDeviceProducer::getFirmwareToken(token, 1, 0, Qor_DeviceType_GrendleW1, "{}",
                                                     Qor_WString(L""), 1, false),
            "token");
    refused(Qor_OrbDeviceProducer::requestProductionInfo().empty(), "information");
    refused(Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(2000001u).empty(), "demo shows");
    refused(!Qor_OrbDeviceProducer::getDemoShowFromQuintrel(1), "demo show");
    refused(!producer.writeFirmwareProductionFromQuintrel(&bootloader, 2000001, 0, Qor_WString(L""),
                                                          false),
            "server write");
    refused(!producer.writeFirmwareProduction(&bootloader, Qor_String("AAAA")), "token write");
    Qor_WString description;
    refused(!producer.testDeviceLogs(&bootloader, description), "tests");
    Qor_OrbDeviceProducer::Token head;
    const uint8_t digest[32] = {};
    refused(!Qor_OrbDeviceProducer::checkToken(head, kUid, digest), "token check");
    refused(!producer.changeNtpSettings(&bootloader, true), "NTP switch");
    refused(!producer.postProductionWriteNsaShow(&bootloader, 7), "demo show write");
    Qor_OrbDeviceProducer::logout();

    EXPECT_EQ(testRuns, 0);
    EXPECT_EQ(bootloader.calls, 0);
    EXPECT_TRUE(server.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProductionGuard,
                         ::testing::Values("none", "application", "C-registered"));

}  // namespace
