#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <optional>
#include <string>

#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Shell/ConnectionErrors.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/Network/TestNetNamespace.h"

using namespace Plendra;
namespace Q = Qorvane;

namespace {

// What the menu shows for an open that failed: the alert's texts, or the prompt it opens.
std::string shown(const ConnectionError& error) {
    switch (error.kind) {
        case ConnectionError::Kind::FirmwareTooOld:
            return "firmware prompt";
        case ConnectionError::Kind::AskPassword:
            return "password prompt";
        case ConnectionError::Kind::Alert:
            break;
    }
    return error.title + " / " + error.message;
}

// The app-facing objects' hold on the library while a test uses them.
struct FaceSession {
    FaceSession() { Qor_initCWrapper(); }
    ~FaceSession() {
        Q::Qor_DeviceCache::takeAll();
        Qor_finalizeCWrapper();
    }
};

// An emulated Parvo 11A behind the veth, listed through the app-facing objects and opened as
// the menu opens it: on a thread of its own, which then reads the library's last error.
struct Refusal {
    const char* name;
    OrbNetEmulatorProcess::Settings settings;
    // A fault the device takes after the search listed it.
    const char* fault;
    int64_t code;
    std::string shown;
    // The password the designer then gives, which opens the device.
    const char* password;
};
std::string refusalName(const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; }

class ConnectionErrorsFromDevices : public OrbNetBusFixture,
                                    public ::testing::WithParamInterface<Refusal> {
protected:
    ConnectionErrorsFromDevices() : OrbNetBusFixture(false) {}
    void start(const OrbNetEmulatorProcess::Settings& extra) {
        deviceSide = splitDeviceSide(5);
        ASSERT_NE(deviceSide, nullptr);
        OrbNetEmulatorProcess::Settings settings{{"family", "Parvo11A"}, {"login", "software"},
                                                 {"tcp-port", "2430"},   {"record-port", "2430"},
                                                 {"serial", "1000005"},  {"firmware", "200"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings, deviceSide->name());
        ASSERT_NE(emulator, nullptr);
        ASSERT_EQ(enumerateQuickly(500), 1u) << errorLines() << emulator->errors();
        face.emplace();
        Qor_OrbNetDevice* listed = bus()->getDeviceWithIp(Qor_HostAddress(10, 77, 0, 5));
        ASSERT_NE(listed, nullptr);
        device = Q::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed)));
    }
    // The open's outcome as the menu reads it, after an earlier failure on the same thread
    // left another code behind.
    std::pair<int64_t, std::string> openAsTheMenuDoes() {
        return std::async(std::launch::async,
                          [this] {
                              Qor_Object::setErrorD(Qor_Error_Qor_FirmwareTooOld, "left over");
                              if (device->open(true))
                                  return std::pair<int64_t, std::string>{0, "opened"};
                              const int64_t code = Q::Qor::getLastError();
                              return std::pair{code, shown(connectionErrorFor(code))};
                          })
            .get();
    }
    void TearDown() override {
        device.reset();
        face.reset();
        OrbNetBusFixture::TearDown();
        emulator.reset();
        deviceSide.reset();
    }

    std::unique_ptr<TestNetNamespace> deviceSide;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::optional<FaceSession> face;
    std::shared_ptr<Q::Qor_Device> device;
};

// Each refusal of the device reaches the menu as the library's own code, and so as the alert
// or prompt the menu gives that code.
TEST_P(ConnectionErrorsFromDevices, ReachesTheMenuAsTheLibrarysOwnCode) {
    const Refusal& refusal = GetParam();
    start(refusal.settings);
    if (HasFatalFailure()) return;
    if (*refusal.fault) {
        ASSERT_EQ(emulator->command(std::string("fault ") + refusal.fault).rfind("ok", 0), 0u);
    }
    const auto [code, alert] = openAsTheMenuDoes();
    EXPECT_EQ(code, refusal.code);
    EXPECT_EQ(alert, refusal.shown);
    if (!*refusal.password) return;
    device->setCredential(refusal.password);
    EXPECT_EQ(openAsTheMenuDoes().second, "opened");
}

using E = Q::Qor_ErrorCode;
INSTANTIATE_TEST_SUITE_P(
    Refusals, ConnectionErrorsFromDevices,
    ::testing::Values(
        Refusal{"BusyElsewhere",
                {{"busy", "1"}},
                "",
                E::Qor_Error_Qor_DeviceAlreadyInUse,
                "Device Already In Use / Device is already being connected to",
                ""},
        Refusal{"AnotherPassword",
                {{"password", "not-this"}},
                "",
                E::Qor_Error_InvalidLoginPassword,
                "password prompt",
                "not-this"},
        Refusal{"SilentAfterTheSearch",
                {},
                "silence",
                E::Qor_Error_Qor_TimeOut,
                "Device Unavailable / Device has timed out please power cycle your device",
                ""}),
    refusalName);

}  // namespace
