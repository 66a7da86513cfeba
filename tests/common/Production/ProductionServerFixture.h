#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "Runtime/Qor_Object.h"
#include "support/Cryptography/TestSecretsFile.h"
#include "support/ProductionServer/ProductionProcess.h"
#include "support/ProductionServer/ProductionServer.h"
#include "support/Qor_ToolRunner.h"

// A production tool's library beside the test production server, in one namespace.
// The library's info and warning lines are kept so that tests can look for secrets.
class ProductionServerTest : public ProductionFixture {
protected:
    static constexpr const char* Login = "Operator";
    // Form separators, a blank and UTF-8 in one password.
    static constexpr const char* Password = "p&a=s+s%20 w\xc3\xb6rd";

    void SetUp() override {
        ProductionFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        if (!ns()) GTEST_SKIP() << "needs a network namespace of its own";
        if (!toolAvailable("openssl") || !Qor_ToolRunner::havePythonModule("cryptography"))
            GTEST_SKIP() << "openssl or python3-cryptography missing";
        static Qor_ToolRunner::TempDir keyDir;
        server = std::make_unique<ProductionServer>(
            QOR_SOURCE_DIR "/tests/support/ProductionServer", ns()->name(), Login, Password,
            keyDir.file("signing.pem"));
        ASSERT_TRUE(server->isRunning());
        secrets.set("production.token_signing_key", server->signingPublicKey());
        secrets.write();
        Qor_Object::setClassInfoStream(&lines);
        Qor_Object::setClassWarningStream(&lines);
    }
    void TearDown() override {
        Qor_OrbDeviceProducer::logout();
        Qor_Object::setClassInfoStream(nullptr);
        Qor_Object::setClassWarningStream(nullptr);
        server.reset();
        ProductionFixture::TearDown();
    }

    // The last request the server received for the action.
    nlohmann::json lastRequest(const std::string& action) const {
        nlohmann::json found;
        for (const auto& request : server->requests())
            for (const auto& [name, value] : ProductionServer::fields(request))
                if (name == "action" && value == action) found = request;
        return found;
    }
    size_t requestCount() const { return server->requests().size(); }
    static void clearError() { Qor_Object::setErrorD(Qor_Error_NoError, ""); }

    std::unique_ptr<ProductionServer> server;
    TestSecretsFile secrets;
    std::ostringstream lines;
};
