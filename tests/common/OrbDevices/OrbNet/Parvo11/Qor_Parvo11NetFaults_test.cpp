#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "Parvo11NetFixture.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

bool sendOne(Qor_Parvo11Net* device) {
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    if (!universe) return false;
    Qor_DmxSecuredBuffer buffer(512);
    buffer.setValue(0, 77);
    return universe->sendDmx(buffer);
}

}  // namespace

class Parvo11NetFaults : public Parvo11NetFixture {};

TEST_F(Parvo11NetFaults, SilentDeviceIsNotListed) {
    startParvo({{"fault", "silence op=0"}});
    EXPECT_EQ(0u, enumerateQuickly(500));
    EXPECT_EQ(nullptr, listedParvo());
    EXPECT_TRUE(bus()->getDeviceByUid("ORB:PARVO11A:1000005").empty());
}

TEST_F(Parvo11NetFaults, LateSaltFailsOneOpenWithATimeOutAndTheNextSucceeds) {
    startParvo();
    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    Qor_Parvo11Net* device = listedParvo();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(emulator->commandOk("fault late op=71 param=6000 count=1"));
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError())
        << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(Qor_DeviceState_Open, device->getDeviceState());
}

// A secrets file the library cannot use (readable by others, or without the login key prefix)
// is the user's to mend: the device that answers is listed (an outside probe saw the
// enumeration succeed with no device), and its open fails with the secrets error.
TEST_F(Parvo11NetFaults, UnusableSecretsListTheDeviceAndFailItsOpen) {
    startParvo();
    std::string lines;
    {
        std::ifstream in(secrets.path());
        for (std::string line; std::getline(in, line);)
            if (line.rfind("login_key_prefix", 0) != 0) lines += line + "\n";
    }
    struct Case {
        const char* what;
        unsigned mode;
        Qor_ErrorCode error;
        const char* message;
    };
    for (const Case& c :
         {Case{"readable by others", 0644, Qor_Error_System_PermissionDenied, "readable by other"},
          Case{"no login key prefix", 0600, Qor_Error_FileDoesNotExist, "login_key_prefix"}}) {
        SCOPED_TRACE(c.what);
        std::ofstream(secrets.path(), std::ios::trunc) << lines;
        ASSERT_EQ(0, ::chmod(secrets.path().c_str(), c.mode));
        ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
        Qor_Parvo11Net* device = listedParvo();
        ASSERT_NE(device, nullptr);
        EXPECT_FALSE(device->open(true));
        EXPECT_EQ(c.error, Qor_Object::getLastError());
        EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find(c.message))
            << Qor_Object::getLastErrorDescription();
        EXPECT_FALSE(device->isCommunicationOpen());
    }
}

// The device takes another password than the library's: it is listed, so the user can give
// the password, and its open and a direct check fail 100.
TEST_F(Parvo11NetFaults, WrongPasswordIsListedAndItsOpenFailsWithTheLoginError) {
    startParvo({{"password", "not-this"}});
    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    EXPECT_TRUE(emulator->waitForRecord("login", {{"ok", "0"}}, 2000));
    Qor_Parvo11Net* device = listedParvo();
    ASSERT_NE(device, nullptr);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Error_InvalidLoginPassword, Qor_Object::getLastError());
    const Qor_OrbNetBusConfiguration::ManualDeviceReference reference(
        Qor_HostAddress::getHostByName(DeviceAddress), 2430, Qor_Parvo11Net::Login, "");
    EXPECT_FALSE(bus()->checkManualDevice(reference, nullptr, nullptr));
    EXPECT_EQ(Qor_Error_InvalidLoginPassword, Qor_Object::getLastError());
}

// The library holds a valid key of another device (model B here, so no earlier test has
// loaded it): the agreement goes through on both sides, but each side derives its own
// link key; the device reads no frame and its counters say so.
TEST_F(Parvo11NetFaults, AnotherValidDeviceKeyOpensButEveryFrameIsDropped) {
    secrets.set("other.ecc_private", [] {
        Bytes key = Qor_ToolRunner::randomBytes(32, 99);
        key[0] &= 0x7F;
        return key;
    }());
    secrets.write();
    OrbNetEmulatorProcess other({{"address", "127.0.77.99"},
                                 {"cipher", "ecc-aes128"},
                                 {"secrets", secrets.path()},
                                 {"ecc-private-secret", "other.ecc_private"}},
                                netNamespace().name());
    ASSERT_TRUE(other.waitReady()) << other.errors();
    const std::string line = other.readyLine();
    const size_t key = line.find("public-key=");
    ASSERT_NE(std::string::npos, key);
    startParvo({{"family", "Parvo11B"}});
    secrets.set("parvo11b.ecc_qf", Qor_ToolRunner::fromHex(line.substr(key + 11, 66)));
    secrets.write();

    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    Qor_Parvo11Net* device = listedParvo();
    ASSERT_NE(dynamic_cast<Qor_Parvo11BNet*>(device), nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    Qor_DmxUniverse* universe = device->getDmxUniverse(0);
    ASSERT_NE(universe, nullptr);
    ASSERT_TRUE(universe->resetFramesStatistics());
    constexpr int Frames = 5;
    for (int f = 0; f < Frames; ++f) ASSERT_TRUE(sendOne(device));
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= Frames; }, 3000));
    for (const auto& dmx : emulator->records("dmx")) EXPECT_EQ("0", dmx.get("check")) << dmx.line;
    uint64_t sent = 0, dropped = 0;
    float ratio = 0;
    ASSERT_TRUE(universe->getFramesStatistics(sent, dropped, ratio))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(static_cast<uint64_t>(Frames), sent);
    EXPECT_EQ(static_cast<uint64_t>(Frames), dropped);
}

// A key that is no point of the curve (x past the field's prime; model D, not loaded
// before): the open fails and no frame leaves.
TEST_F(Parvo11NetFaults, DeviceKeyOffTheCurveFailsTheOpenAndSendsNothing) {
    startParvo({{"family", "Parvo11D"}});
    Bytes offCurve(33, 0xFF);
    offCurve[0] = 0x02;
    secrets.set("parvo11d.ecc_qf", offCurve);
    secrets.write();
    ASSERT_EQ(1u, enumerateQuickly(500)) << errorLines();
    Qor_Parvo11Net* device = listedParvo();
    ASSERT_NE(dynamic_cast<Qor_Parvo11DNet*>(device), nullptr);
    EXPECT_FALSE(device->open(true));
    EXPECT_NE(Qor_Error_NoError, Qor_Object::getLastError());
    EXPECT_NE(Qor_DeviceState_Open, device->getDeviceState());
    EXPECT_FALSE(sendOne(device));
    EXPECT_TRUE(emulator->records("dmx").empty());
}
