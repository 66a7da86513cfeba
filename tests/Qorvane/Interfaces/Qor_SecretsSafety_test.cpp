/*
 * Runs password, credential and access-point calls through the app-facing wrappers and searches
 * whatever was written meanwhile for the three secret texts. A helper points the library's class
 * streams at local buffers, captures the process's standard output and error, runs the body and
 * returns everything as one string. Wrappers with a real handle and wrappers with none are both
 * called, so messages written on success and on failure are searched alike.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "Qorvane/Interfaces/Qor_OrbSettingsInterface.h"
#include "Qorvane/Interfaces/Qor_WifiInterface.h"
#include "Qorvane/Qor_Device.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_Object.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Wrapper/C/Qor_C_wrapperTestSupport.h"
#include "support/OrbDevices/TestOrbDevice.h"

namespace {

// Everything the process and the library could have written while the body ran.
std::string everythingWritten(const std::function<void()>& body) {
    std::ostringstream errors, warnings, infos;
    // The error stream in use is kept so that it can be put back afterwards; the warning and info
    // streams simply go back to null.
    std::ostream* previous = Qor_MasterObject::instance().errorStream();
    Qor_Object::setClassErrorStream(&errors);
    Qor_Object::setClassWarningStream(&warnings);
    Qor_Object::setClassInfoStream(&infos);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    body();
    std::string all = testing::internal::GetCapturedStdout();
    all += testing::internal::GetCapturedStderr();
    // The class streams must let go of the local buffers before this function returns, or they
    // would be left pointing at destroyed objects.
    Qor_Object::setClassErrorStream(previous);
    Qor_Object::setClassWarningStream(nullptr);
    Qor_Object::setClassInfoStream(nullptr);
    return all + errors.str() + warnings.str() + infos.str();
}

// Passwords, credentials and the access points joined never reach a log, on success or
// failure, and neither does the text of the last error.
TEST(QorvaneSecrets, NeverWrittenAnywhere) {
    CWrapperFixture library;
    TestOrbDevice* orb = new TestOrbDevice();
    ASSERT_TRUE(orb->open(true));
    const uint64_t deviceHandle = Qor_CWrapper::handleFor(orb);
    auto device = std::make_shared<Qorvane::Qor_Device>(deviceHandle);
    auto settings = device->getInterface<Qorvane::Qor_OrbSettingsInterface>(
        Qorvane::Qor_InterfaceType::OrbSettings);
    ASSERT_NE(settings, nullptr);
    TestClasslessInterface wifiTarget(Qor_InterfaceType_Wifi);
    Qorvane::Qor_WifiInterface wifi(Qor_CWrapper::handleFor(&wifiTarget, orb));
    // With no handle behind them, these two wrappers drive the same calls down the failure path.
    Qorvane::Qor_WifiInterface staleWifi(QOR_NO_HANDLE);
    Qorvane::Qor_OrbSettingsInterface staleSettings(QOR_NO_HANDLE);

    const std::string password = "Kq7pZ2wX9v";
    const std::string ssid = "FoyerNet-4417";
    const std::string joinPassword = "wlan-Pw-88213";
    std::string readBack;
    const std::string written = everythingWritten([&] {
        settings->setPassword(password);
        readBack = settings->getPassword();
        settings->storeSettings();
        settings->reloadSettings();
        staleSettings.setPassword(password);
        device->setCredential(password);
        wifi.joinAccessPoint(ssid, joinPassword, true, false);
        staleWifi.joinAccessPoint(ssid, joinPassword, false, true);
        wifi.getCurrentAccessPoint(true);
        Qor_releaseCharBuffer(Qor_getLastErrorDescription());
        Qor_releaseCharBuffer(Qor_getErrorStream());
    });
    // Shows that the password really reached the library; without this, finding no trace of it
    // would prove little.
    EXPECT_EQ(readBack, password);
    for (const std::string& secret : {password, ssid, joinPassword})
        EXPECT_EQ(written.find(secret), std::string::npos) << secret << " in:\n" << written;
    // Both wrappers are released while the orb they refer to still exists.
    settings.reset();
    device.reset();
    Qor_Device::DeleteDeviceAndNull(orb);
}

}  // namespace
