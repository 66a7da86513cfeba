// Outside a production tool production does not enter the library: the exported functions
// that start it (a producer, the server session) refuse with 31 before anything reaches the
// production server, and without a producer nothing else of production can be reached. A
// production tool's profile, also one registered from C, opens them.
#include <gtest/gtest.h>

#include <string>

#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "support/ProductionServer/ProductionServer.h"
#include "support/Singleton/QorstackFixture.h"

namespace {

class ProductionGuard : public QorstackFixture,
                        public ::testing::WithParamInterface<const char*> {};

TEST_P(ProductionGuard, TheDoorsRefuseBeforeActing) {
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
    ASSERT_TRUE(Qor_initCWrapper());

    auto refused = [](bool failed, const char* what) {
        EXPECT_TRUE(failed) << what;
        EXPECT_EQ(Qor_getLastError(), Qor_Error_OperationNotPermitted) << what;
        Qor_Object::setErrorD(Qor_Error_NoError, "");
    };
    refused(Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67) == QOR_NO_HANDLE, "producer");
    refused(Qor_OrbDeviceProducer_login("op", "pw") == 0, "login");
    refused(Qor_OrbDeviceProducer_logout() == 0, "logout");
    EXPECT_TRUE(server.requests().empty());
    Qor_finalizeCWrapper();
}

INSTANTIATE_TEST_SUITE_P(Profiles, ProductionGuard,
                         ::testing::Values("none", "application", "C-registered"));

// The production profile registered from C opens the doors: a producer is handed out.
using ProductionGuardOpen = QorstackFixture;

TEST_F(ProductionGuardOpen, CProductionProfileOpensThem) {
    Qor_setSoftwareAndProductionProfile(nullptr, 5, "C production tool", Qor_C_SoftwareProfile{});
    ASSERT_TRUE(Qor_initCWrapper());
    const uint64_t producer = Qor_OrbDeviceProducer_getProducerForDeviceTypeId(67);
    EXPECT_NE(producer, QOR_NO_HANDLE) << Qor_getLastError();
    EXPECT_EQ(Qor_OrbDeviceProducer_destroyed(producer), 1);
    EXPECT_EQ(Qor_OrbDeviceProducer_logout(), 1);
    // The production profile's answers where the record gives none.
    const Qor_SoftwareProfile* answers = library()->getSoftwareProfile();
    ASSERT_NE(answers, nullptr);
    EXPECT_TRUE(answers->enumerateCloseAllDevices());
    EXPECT_TRUE(answers->getBusSupport(Qor_BusType_OrbUsb));
    EXPECT_FALSE(answers->getBusSupport(Qor_BusType_OrbNet));
    EXPECT_FALSE(answers->enumerateUsedDevice());
    Qor_finalizeCWrapper();
}

}  // namespace
