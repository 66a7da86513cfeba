// The producers' exchanges with the test production server over TLS in a namespace.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Cryptography/Qor_Sha256.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "ProductionServerFixture.h"
#include "common/Http/HttpTestSupport.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

using Fields = std::vector<std::pair<std::string, std::string>>;
using ProducerServer = ProductionServerTest;

// parse_qsl reads the fields in order, the password whole; the operator is stored in
// lower case and neither the password nor its hash reaches a log line.
TEST_F(ProducerServer, LoginPostsTheFormAndKeepsCredentialsOutOfLogs) {
    ASSERT_TRUE(Qor_OrbDeviceProducer::login("OpErAtOr", Password))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Qor_OrbDeviceProducer::getLoggedLogin(), "operator");
    const nlohmann::json request = lastRequest("Qor_login");
    ASSERT_FALSE(request.is_null());
    EXPECT_EQ(request["path"], "/index.php");
    EXPECT_EQ(request["type"], "application/x-www-form-urlencoded");
    EXPECT_EQ(request["cacheControl"], "no-cache");
    EXPECT_EQ(ProductionServer::fields(request),
              (Fields{{"action", "Qor_login"},
                      {"name", "QorPROD"},
                      {"LOGIN", std::string("OpErAtOr|") + Password + "|24"}}));
    EXPECT_TRUE(Qor_OrbDeviceProducer::isSessionExist());

    uint8_t digest[32];
    sha256(reinterpret_cast<const uint8_t*>(Password), std::strlen(Password), digest);
    const std::string hash = Qor_String_HexOf(digest, 32);
    for (const std::string& secret : {std::string(Password), hash}) {
        EXPECT_EQ(lines.str().find(secret), std::string::npos);
        EXPECT_EQ(errorLines().find(secret), std::string::npos);
    }

    // A blank password travels as such.
    server->setReplies({{"Qor_login", {200, "1"}}});
    EXPECT_TRUE(Qor_OrbDeviceProducer::login("x", ""));
    EXPECT_EQ(ProductionServer::fields(lastRequest("Qor_login"))[2].second, "x||24");
}

TEST_F(ProducerServer, LoginRepliesDecide) {
    struct Case {
        int status;
        const char* body;
        bool ok;
        Qor_ErrorCode error;
        const char* message;
    };
    const Case cases[] = {
        {200, "2", true, Qor_Error_NoError, nullptr},
        {200, "0", false, Qor_Error_Qor_InternalError, "Quintrel reply: Stop ARGUMENT"},
        {200, "-1", false, Qor_Error_Qor_InternalError, "Quintrel reply: Stop AUTOPROD"},
        {200, "-2", false, Qor_Error_Qor_FirmwareTooRecent, nullptr},
        {200, "-3", false, Qor_Error_InvalidLoginPassword, nullptr},
        {200, "-4", false, Qor_Error_Qor_InternalError, "Quintrel reply: Stop communication"},
        {200, "-5", false, Qor_Error_Qor_InternalError, "Quintrel reply: Not Loged"},
        {200, "-6", false, Qor_Error_NoError, nullptr},
        {200, "letters", false, Qor_Error_Qor_InternalError, "Quintrel reply: Stop ARGUMENT"},
        {200, "1abc", false, Qor_Error_Qor_InternalError, "Quintrel reply: Stop ARGUMENT"},
        {200, " 3\r\n", true, Qor_Error_NoError, nullptr},
        {503, "busy", false, Qor_Error_Qor_CommunicationErrorWithServer, "Server reply 503\nbusy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server->setReplies({{"Qor_login", {c.status, c.body}}});
        clearError();
        EXPECT_EQ(Qor_OrbDeviceProducer::login(Login, Password), c.ok);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        if (c.message) {
            EXPECT_TRUE(lastErrorMessageHas(c.message)) << Qor_Object::getLastErrorDescription();
        }
    }
    // The server's own check of the password.
    server->setReplies(nlohmann::json::object());
    EXPECT_FALSE(Qor_OrbDeviceProducer::login(Login, "wrong"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidLoginPassword);
}

// After a logout the server no longer knows the session.
TEST_F(ProducerServer, SessionLivesFromLoginToLogout) {
    ASSERT_TRUE(Qor_OrbDeviceProducer::login(Login, Password));
    EXPECT_TRUE(Qor_OrbDeviceProducer::isSessionExist());
    Qor_OrbDeviceProducer::logout();
    EXPECT_FALSE(lastRequest("Qor_logout").is_null());
    EXPECT_EQ(Qor_OrbDeviceProducer::getLoggedLogin(), "");
    EXPECT_FALSE(Qor_OrbDeviceProducer::isSessionExist());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
}

// "ERROR:" code ":" message becomes the last error; codes the library has not got
// are communication errors, never someone else's meaning.
TEST_F(ProducerServer, ErrorRepliesBecomeTheLastError) {
    ASSERT_TRUE(Qor_OrbDeviceProducer::login(Login, Password));
    struct Case {
        const char* body;
        bool ok;
        Qor_ErrorCode error;
        const char* message;
    };
    const Case cases[] = {
        {"SUCCESSFUL", true, Qor_Error_NoError, nullptr},
        {"ERROR:77:Server busy: retry", false, Qor_Error_Qor_CommunicationErrorWithServer,
         "Server busy: retry"},
        {"ERROR:28:", false, Qor_Error_InvalidArgument, nullptr},
        {"ERROR:197:x", false, Qor_Error_Qor_FindMeNotReady, "x"},
        {"ERROR:198:x", false, Qor_Error_Qor_CommunicationErrorWithServer, "out of range"},
        {"ERROR:-1:x", false, Qor_Error_Qor_CommunicationErrorWithServer, "out of range"},
        {"ERROR:0:msg", false, Qor_Error_Qor_CommunicationErrorWithServer, "0:msg"},
        {"ERROR:99999999999:x", false, Qor_Error_Qor_CommunicationErrorWithServer, "out of range"},
        {"ERROR:abc", false, Qor_Error_Qor_CommunicationErrorWithServer, "out of range"},
        {"Hello", false, Qor_Error_Qor_CommunicationErrorWithServer,
         "Unexpected Reply of server: \"Hello \""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        server->setReplies({{"Qor_isSessionExist", {200, c.body}}});
        clearError();
        EXPECT_EQ(Qor_OrbDeviceProducer::isSessionExist(), c.ok);
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        if (c.message) {
            EXPECT_TRUE(lastErrorMessageHas(c.message)) << Qor_Object::getLastErrorDescription();
        }
    }
    // A server failure with code 0 is no success and never "No error".
    server->setReplies({{"Qor_getProductionFirmware", {200, "ERROR:0:msg"}}});
    Qor_String refused;
    EXPECT_FALSE(Qor_OrbDeviceProducer::getFirmwareToken(refused, 1, 0, Qor_DeviceType_GrendleW1,
                                                         "{}", Qor_WString(L""), 1, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    EXPECT_TRUE(lastErrorMessageHas("0:msg")) << Qor_Object::getLastErrorDescription();
    // A token needs the colon.
    server->setReplies({{"Qor_getProductionFirmware", {200, "SUCCESS"}}});
    Qor_String token;
    EXPECT_FALSE(Qor_OrbDeviceProducer::getFirmwareToken(token, 1, 0, Qor_DeviceType_GrendleW1,
                                                         "{}", Qor_WString(L""), 1, false));
    EXPECT_TRUE(lastErrorMessageHas("Unexpected Reply of server"));
}

// Credentials and production data never travel without TLS: nothing is sent.
TEST_F(ProducerServer, NoActionWithoutTls) {
    ScopedEnv port("VERBANE_GROUP_PORT", "8080");
    EXPECT_FALSE(Qor_OrbDeviceProducer::login(Login, Password));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(Qor_OrbDeviceProducer::requestProductionInfo().empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_TRUE(Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(2000001u).empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OperationNotPermitted);
    EXPECT_EQ(requestCount(), 0u);
}

TEST_F(ProducerServer, ReleasedFirmwareOfTheProducedModel) {
    ScopedEnv tz("TZ", "UTC");
    tzset();
    const std::string document =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><INFO><FIRMWARES>"
        "<F><DATE>1600000000</DATE><TYPE>BELVO1A</TYPE><VERSION>9.9</VERSION></F>"
        "<F><DATE>1614853230</DATE><VERSION>1.2</VERSION><TYPE>GRENDLEW1</TYPE></F>"
        "</FIRMWARES></INFO>";
    server->setReplies({{"Qor_getProductionInfo", {200, document}}});
    TestProducer producer;
    EXPECT_EQ(producer.getVersionInformation(), "2021-03-04 10:20:30 (Ver 1.2)(Web Generated)");
    // From the cache: nothing sent.
    const size_t sent = requestCount();
    Qor_String version;
    uint64_t date = 0;
    EXPECT_TRUE(Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceType_GrendleW1,
                                                                      version, date, true));
    EXPECT_EQ(requestCount(), sent);
    EXPECT_EQ(date, 1614853230u);
    EXPECT_FALSE(Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceType_Parvo7A_BL,
                                                                       version, date, true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);

    server->setReplies({{"Qor_getProductionInfo", {200, "<INFO/>"}}});
    EXPECT_FALSE(Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceType_GrendleW1,
                                                                       version, date, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    EXPECT_EQ(producer.getVersionInformation(), "(Web Generated)");
    // A document that does not read is not kept: the cached ask fetches it again.
    server->setReplies({{"Qor_getProductionInfo", {200, document.substr(0, 90)}}});
    EXPECT_FALSE(Qor_OrbDeviceProducer::requestProductionInfoForDevice(Qor_DeviceType_GrendleW1,
                                                                       version, date, false));
    server->setReplies({{"Qor_getProductionInfo", {200, document}}});
    EXPECT_EQ(producer.getVersionInformation(), "2021-03-04 10:20:30 (Ver 1.2)(Web Generated)");
}

// The list's XML is read without the network and without entities: a document that
// brings a DTD (here an entity bomb) is refused at once and nothing is expanded.
TEST_F(ProducerServer, DemoShowListIsReadSafely) {
    server->setReplies(
        {{"Qor_getListDemoShows",
          {200,
           "SUCCESS:<root><s><id>7</id><name>Demo &amp; more</name><selected>true</selected>"
           "</s><s><id>9</id><name>Other</name></s></root>"}}});
    auto shows = Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(2000001u);
    ASSERT_EQ(shows.size(), 2u);
    EXPECT_EQ(shows[0].id, 7);
    EXPECT_EQ(shows[0].name, "Demo & more");
    EXPECT_TRUE(shows[0].selected);
    EXPECT_FALSE(shows[1].selected);
    EXPECT_EQ(ProductionServer::fields(lastRequest("Qor_getListDemoShows"))[1],
              (std::pair<std::string, std::string>{"cardSerial", "2000001"}));

    std::string bomb = "SUCCESS:<?xml version=\"1.0\"?><!DOCTYPE root [<!ENTITY a \"aaaaaaaaaa\">";
    for (char c = 'b'; c <= 'k'; ++c)
        bomb += std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
    for (char c = 'b'; c <= 'k'; ++c) {
        std::string refs;
        for (int i = 0; i < 10; ++i) refs += std::string("&") + char(c - 1) + ";";
        const std::string decl =
            std::string("<!ENTITY ") + c + " \"" + std::string(10, '&') + "\">";
        bomb.replace(bomb.find(decl), decl.size(),
                     std::string("<!ENTITY ") + c + " \"" + refs + "\">");
    }
    bomb += "]><root><s><id>1</id><name>&k;</name></s></root>";
    server->setReplies({{"Qor_getListDemoShows", {200, bomb}}});
    const auto started = std::chrono::steady_clock::now();
    shows = Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(2000001u);
    EXPECT_TRUE(shows.empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationErrorWithServer);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));

    server->setReplies({{"Qor_getListDemoShows", {200, "SUCCESS:<other><s/></other>"}}});
    clearError();
    EXPECT_TRUE(Qor_OrbDeviceProducer::getDemoShowsFromQuintrel(2000001u).empty());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
}

}  // namespace
