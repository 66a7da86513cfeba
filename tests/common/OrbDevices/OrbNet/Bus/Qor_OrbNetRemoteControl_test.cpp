/*
 * Runs the remote-control link of three device models against an emulated device and checks both
 * ends of it. Each test has the fixture start the emulator, find the device and attach a listener,
 * then starts the link and sends commands or injects raw packets and faults through the emulator's
 * text commands. What the host makes of the answers is read from the listener, which other threads
 * fill under its mutex; what the device received is read from the emulator's records and request
 * counts. The link has to be started before a login, and on the direct route a login has to
 * precede commands.
 */
#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "OrbNetBusFixture.h"
#include "support/HangGuard.h"
#include "support/OrbDevices/TestOrbNetRemoteModel.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

namespace {

using Bytes = Qor_ToolRunner::Bytes;
using Report = Qor_RemoteControlInterface::StatusReport;

// Appends the low 16 bits of the value, low byte first, and drops the rest: 0x0A0B becomes 0B 0A.
// The packets built by hand below rely on this order.
void add16(Bytes& bytes, uint32_t value) {
    bytes.push_back(uint8_t(value));
    bytes.push_back(uint8_t(value >> 8));
}

// A zone status as the device sends it from offset 18.
Bytes zoneStatus(uint16_t zone, uint16_t scene, uint16_t s0, uint16_t s1 = 0xFFFF,
                 uint32_t s3 = 0xFFFFFFFF, uint16_t s7a = 0xFFFF) {
    // The result is eleven 16-bit words, 22 bytes: zone, scene, s0, s1, a filler, the two halves
    // of s3, a filler, s7a and two fillers. All ones stands for a value the zone does not report,
    // which is why the defaults and the fillers are 0xFFFF.
    Bytes bytes;
    for (uint32_t value : {uint32_t(zone), uint32_t(scene), uint32_t(s0), uint32_t(s1), 0xFFFFu})
        add16(bytes, value);
    // The 32-bit value goes out low half first, so 0x123456 is sent as 56 34 12 00.
    add16(bytes, s3 & 0xFFFF);
    add16(bytes, s3 >> 16);
    for (uint32_t value : {0xFFFFu, uint32_t(s7a), 0xFFFFu, 0xFFFFu}) add16(bytes, value);
    return bytes;
}

// Lets hex texts be compared whatever case their writer used. The lambda takes an unsigned char
// because std::tolower is undefined for negative values other than EOF.
std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// What the link tells its listeners, kept for the test's thread.
class Listener : public Qor_RemoteControlInterface::StateListener {
public:
    void onPropertyChange(const std::string&, unsigned int) override {}
    void onPropertyChange(const std::string&, const Qor_WString&) override {}
    // Keeps every status it is told, the end marker with zone index 0xFFFF included, so a count of
    // zones is one higher than the real zones once a chain has ended.
    void onNewZoneStatus(const Qor_RemoteControlInterface::ZoneStatus& status) override {
        std::lock_guard<std::mutex> lock(mutex);
        zones.push_back(status);
    }
    void onNewSaStatus(unsigned short scene, Report report) override {
        std::lock_guard<std::mutex> lock(mutex);
        reports.emplace_back(scene, std::move(report));
    }
    void onConnectionClosed(Qor_ErrorCode code) override {
        std::lock_guard<std::mutex> lock(mutex);
        closed.push_back(code);
    }
    // Takes the lock itself, so it suits a waitUntil condition but must not be called while the
    // caller holds the mutex, which is not recursive.
    size_t reportCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return reports.size();
    }
    size_t closedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return closed.size();
    }

    // Guards the three vectors below. It is public so that a test can hold it while it looks at
    // several entries that belong together; such a block should stay short, since the callbacks
    // wait for it.
    std::mutex mutex;
    std::vector<Qor_RemoteControlInterface::ZoneStatus> zones;
    std::vector<std::pair<unsigned short, Report>> reports;
    std::vector<Qor_ErrorCode> closed;
};

// Holds what the tests of the three models share; only the model class differs. The model has to
// provide a Registration type and be reachable by dynamic_cast from the device the bus lists.
template <typename Model>
class RemoteFixture : public OrbNetBusFixture {
protected:
    // The commands run before the device is found.
    Model* openModel(const Settings& extra = {}, const std::vector<std::string>& commands = {}) {
        // The test's own settings are appended after these defaults, so a repeated name comes
        // last: the login test adds require-login 1 behind the 0 given here.
        Settings settings{{"tcp-port", "2431"}, {"require-login", "0"}, {"login", "remote"}};
        settings.insert(settings.end(), extra.begin(), extra.end());
        emulator = startDevice(5, settings);
        // A refused command ends the setup with null instead of an assertion, because the fatal
        // assertions of GoogleTest only work in functions that return void. Callers assert the
        // pointer.
        for (const std::string& command : commands)
            if (!emulator->commandOk(command)) return nullptr;
        if (enumerateQuickly(400) == 0) return nullptr;
        auto* device = dynamic_cast<Model*>(listed("10.77.0.5"));
        // Attached before the test can start the link, so the first reports and an early end of
        // the link are not missed.
        if (device) device->addListener(&listener);
        return device;
    }
    // Looks the device up again instead of keeping a pointer, since a test may have destroyed the
    // bus; busDestroyed then skips the whole step.
    void TearDown() override {
        if (Qor_OrbNetBus* orbBus = busDestroyed ? nullptr : bus())
            if (auto* device = dynamic_cast<Model*>(orbBus->getDeviceWithIp(
                    Qor_HostAddress::getHostByName(std::string("10.77.0.5"))))) {
                device->stopRemoteControlling(Qor_Error_NoError);
                // The listener is a member of this fixture and dies with it, so the device must
                // let go of it first. The stop comes before that, while the listener can still be
                // told.
                device->removeListener(&listener);
            }
        OrbNetBusFixture::TearDown();
    }
    long requests(const std::string& op) {
        // The reply has the form "ok 12"; dropping its first three characters leaves the count. A
        // reply without a number there makes std::stol throw and fails the test.
        return std::stol(emulator->command("count tcp " + op).substr(3));
    }
    // Built with the fixture, therefore before openModel enumerates, whose cast expects the device
    // found to be a Model.
    typename Model::Registration model{Qor_OrbNetConstant::NetDevice_Varn1A};
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    Listener listener;
    bool busDestroyed = false;  // by the test itself
};

using OrbNetNsaRemote = RemoteFixture<TestOrbNetNsaModel>;
using OrbNetCsaRemote = RemoteFixture<TestOrbNetCsaModel>;
using OrbNetSsaRemote = RemoteFixture<TestOrbNetSsaModel>;

}  // namespace

TEST_F(OrbNetNsaRemote, StartRefusesOtherProtocolsAndDevicesWithoutDirectPort) {
    // With record port 0 the direct route has nowhere to connect, so protocol 0 is refused as not
    // permitted, while protocol 2 is refused as an invalid argument.
    TestOrbNetNsaModel* device = openModel({}, {"set record-port 0"});
    ASSERT_NE(device, nullptr) << errorLines();
    EXPECT_FALSE(device->startRemoteControlling(2));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_FALSE(device->startRemoteControlling(0));
    EXPECT_EQ(Qor_Error_OperationNotPermitted, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, Qor_Object::getLastErrorDescription().find(
                                     "Internet usage seems not enabled on remote device"));
    EXPECT_FALSE(device->isRemoteControlStarted());
    EXPECT_EQ(0, device->getAuthenticationStatus());
    // Never started: neither commands nor stops reach anyone.
    EXPECT_FALSE(device->startScene(1));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    device->stopRemoteControlling(Qor_Error_NoError);
    EXPECT_EQ(0u, listener.closedCount());
}

// The scene-status chain runs from 0 until the device answers "no scene"; each reply is one
// report, entries of one tag several pairs.
TEST_F(OrbNetNsaRemote, SceneStatusPollAndCommands) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    // Scene 0: tag 0 = 1, tag 3 = 48 bits, tag 7 twice; scene 1: no entry.
    ASSERT_TRUE(
        emulator->commandOk("remote-scene 0 04 00 01 03 010203040506 07 00000A0B 07 01001234"));
    // A scene with zero entries still has to produce a report, just an empty one.
    ASSERT_TRUE(emulator->commandOk("remote-scene 1 00"));
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    // The status tells how far the link is: 0 before a start, 1 on the datagram route, 2 on a
    // direct link without a login, 3 once a login that the device requires has succeeded.
    EXPECT_EQ(2, device->getAuthenticationStatus());
    // Three reports are due: scene 0, scene 1 and the "no scene" answer that ends the chain.
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.reportCount() >= 3; }));
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        ASSERT_EQ(3u, listener.reports.size());
        const auto& [scene0, first] = listener.reports[0];
        EXPECT_EQ(0, scene0);
        ASSERT_EQ(4u, first.size());
        EXPECT_EQ(1, first.find(0)->second.toInt());
        // The six bytes 01 02 03 04 05 06 are read low byte first, so the last one becomes the
        // highest.
        EXPECT_EQ(0x060504030201ull, first.find(3)->second.toUint64());
        EXPECT_EQ(2u, first.count(7));
        EXPECT_EQ(1, listener.reports[1].first);
        EXPECT_TRUE(listener.reports[1].second.empty());
        // On this model the end of the chain reaches the listener as a report for scene 0xFFFF;
        // the Csa model's end marker does not.
        EXPECT_EQ(0xFFFF, listener.reports[2].first);
    }

    // One command to send, with the command number and the data bytes, in lower-case hex, that the
    // device must have received for it.
    struct Command {
        std::function<bool()> send;
        const char* cmd;
        const char* data;
    };
    // The direct link refuses commands before the login.
    EXPECT_FALSE(device->setBlackoutOn());
    EXPECT_EQ(Qor_Error_InvalidLoginPassword, Qor_Object::getLastError());
    // The fixture's default settings require no login, so an empty password is accepted here.
    ASSERT_TRUE(device->remoteAuthenticate("")) << Qor_Object::getLastErrorDescription();
    // The priority shows up as the last byte of startScene's data, 050007. Scene numbers and
    // colour channels are 16 bits, low byte first: setColor(2, 255, 128, 1) carries 0200, then
    // after one byte ff00 8000 0100.
    device->setPriority(7);
    device->setSceneModifierMode(Qor_NsaSpecification::SceneModifierMode(1));
    const Command commands[] = {
        {[&] { return device->setBlackoutOn(); }, "9", ""},
        {[&] { return device->startScene(5); }, "1", "050007"},
        {[&] { return device->resetScene(5); }, "4", "050001"},
        {[&] { return device->setColor(2, 255, 128, 1); }, "7", "020001ff0080000100"},
        {[&] { return device->setHue(3, 0xABCDEF); }, "11", "030001efcdab"},
        {[&] { return device->setExtraColor(4, 2, 9); }, "12", "04000102000900"},
    };
    // The command numbers in the table all differ, so a record found for one entry cannot stem
    // from an earlier one.
    for (const Command& command : commands) {
        ASSERT_TRUE(command.send()) << command.cmd;
        OrbNetEmulatorProcess::Record record;
        ASSERT_TRUE(
            emulator->waitForRecord("remote-command", {{"cmd", command.cmd}}, 2000, &record));
        EXPECT_EQ(command.data, lower(record.get("data"))) << command.cmd;
        // The length covers 24 bytes ahead of the data: 24 for the blackout, which has none, and
        // 27 for the three bytes of startScene.
        EXPECT_EQ(std::to_string(24 + std::string(command.data).size() / 2), record.get("len"));
        // This is 2^64 - 1, a stamp with all its 64 bits set.
        EXPECT_EQ("18446744073709551615", record.get("stamp"));
        EXPECT_EQ("1", record.get("version"));
    }

    // Refusals send nothing: capability first (19), then range (23).
    const long before = requests("266");
    // 256 is one above the highest channel value. The arguments of the later setColor(1, 1, 1, 1)
    // are in range, so that refusal can only come from the capability switched off before it.
    EXPECT_FALSE(device->setColor(1, 256, 0, 0));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    EXPECT_FALSE(device->setExtraColor(1, 3, 0));
    EXPECT_EQ(Qor_Error_OutOfBoundsParameter, Qor_Object::getLastError());
    device->colour = false;
    EXPECT_FALSE(device->setColor(1, 1, 1, 1));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(device->triggerScene(Qor_RemoteControlInterface::SceneOn, 1, 0, 0, 0));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find(
                  "Thanks to use high level function (set dimmer, start scene, ...)"));
    // Compared with the count taken before the refusals, which shows that none of them reached the
    // device.
    EXPECT_EQ(before, requests("266"));

    device->stopRemoteControlling(Qor_Error_NoError);
    // A stop asked by the caller is told to the listener as well, once and with no error.
    EXPECT_EQ(std::vector<Qor_ErrorCode>{Qor_Error_NoError}, listener.closed);
    EXPECT_FALSE(device->startScene(1));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());
    EXPECT_EQ(7, device->getPriority()) << "kept across stops";
}

// A scene status whose entries run past its data is refused whole; the link reads on.
TEST_F(OrbNetNsaRemote, SceneStatusRunningPastItsDataIsRefused) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0));
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.reportCount() >= 1; }));
    const size_t before = listener.reportCount();
    // Length 27: two data bytes, but the entry of tag 3 needs six.
    Bytes bad = {'V', 'a', 'r', 'n', '_', '_', '1', 'A', 0x0B, 0x01};
    // Fills bytes 10 to 17, the stamp, with a value that answers no request; the status is
    // expected to be taken all the same.
    bad.resize(18, 0x11);
    // From offset 18 on come the version 1, the total length 27, the scene 9, one entry, its tag 3
    // at offset 25 and a single value byte at offset 26.
    add16(bad, 1);
    add16(bad, 27);
    add16(bad, 9);
    bad.push_back(1);
    bad.push_back(3);
    bad.push_back(0xAA);
    Bytes good = bad;
    // The second packet is the same but for its entry: tag 0 needs one byte, which is exactly what
    // is left, so its value is 5.
    good[25] = 0;
    good[26] = 5;
    bad.insert(bad.end(), good.begin(), good.end());
    // Both packets go out in one send. The good one is only understood if the refused one was
    // skipped by its stated length and reading went on at the next byte.
    ASSERT_TRUE(emulator->commandOk("tcp-send " + Qor_ToolRunner::toHex(bad)));
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.reportCount() > before; }));
    std::lock_guard<std::mutex> lock(listener.mutex);
    // One report more, not two: the refused status left nothing, not even a partial report.
    ASSERT_EQ(before + 1, listener.reports.size());
    EXPECT_EQ(9, listener.reports.back().first);
    EXPECT_EQ(5, listener.reports.back().second.find(0)->second.toInt());
    EXPECT_TRUE(device->isRemoteControlStarted());
}

// The login packet's MAC is what openssl computes over bytes 0 to 81 with the secrets
// file's prefix and the password; the password itself is never logged.
TEST_F(OrbNetNsaRemote, LoginMacMatchesOpensslAndRefusals) {
    if (!toolAvailable("openssl")) GTEST_SKIP() << "no openssl";
    TestOrbNetNsaModel* device = openModel({{"require-login", "1"}, {"password", "s3cret"}});
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->remoteAuthenticate("s3cret")) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device->isAuthenticated());
    EXPECT_EQ(3, device->getAuthenticationStatus());
    OrbNetEmulatorProcess::Record login;
    ASSERT_TRUE(emulator->waitForRecord("tcp-in", {{"op", "72"}}, 2000, &login));
    const Bytes frame = Qor_ToolRunner::fromHex(login.get("hex"));
    // The packet is 82 signed bytes followed by the 32 bytes of a SHA-256 MAC.
    ASSERT_EQ(114u, frame.size());
    // Seven bytes are compared, so the zero that ends the six letters of the login name is checked
    // too.
    EXPECT_EQ(0, std::memcmp(&frame[18], "remote\0", 7));
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("signed"), Bytes(frame.begin(), frame.begin() + 82));
    // The HMAC key is the prefix directly followed by the password's bytes, without a separator or
    // a closing zero.
    Bytes key = loginPrefix;
    for (char c : std::string("s3cret")) key.push_back(uint8_t(c));
    bool ok = false;
    const std::string mac =
        runTool("openssl dgst -sha256 -mac HMAC -macopt hexkey:" + Qor_ToolRunner::toHex(key) +
                    " -r " + dir.file("signed"),
                &ok);
    ASSERT_TRUE(ok);
    // With -r openssl prints the digest first and the file name after it; the 64 hex digits are
    // the 32 bytes of the MAC.
    EXPECT_EQ(lower(mac.substr(0, 64)),
              lower(Qor_ToolRunner::toHex(Bytes(frame.begin() + 82, frame.end()))));

    // The device's refusal code is the error; a salt of another stamp sends no login.
    EXPECT_FALSE(device->remoteAuthenticate("wrong"));
    EXPECT_EQ(10, Qor_Object::getLastError());
    EXPECT_FALSE(device->isAuthenticated());
    // Counted after the refused login, so the comparison below only sees what the attempt with the
    // wrong stamp sends.
    const long logins = requests("72");
    ASSERT_TRUE(emulator->commandOk("fault wrong-stamp op=71 count=1"));
    EXPECT_FALSE(device->remoteAuthenticate("s3cret"));
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_EQ(logins, requests("72"));
    // Without a salt the attempt runs into its time-out, an error distinct from the one for a salt
    // that does not match.
    ASSERT_TRUE(emulator->commandOk("fault silence op=71 count=1"));
    EXPECT_FALSE(device->remoteAuthenticate("s3cret"));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_EQ(std::string::npos, errorLines().find("s3cret"));
}

// A login result is the answer to a login packet sent: one that comes while the salt is still
// awaited (no login sent, no password checked) or while a file is read ends either with 34,
// never as a success.
TEST_F(OrbNetNsaRemote, ALoginResultNotAwaitedEndsTheActionWithAnError) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    // Kept well above the time the injected packet needs, so that a read ended by that packet can
    // be told from one that timed out.
    device->setFileReadTimeOutMs(5000);
    ASSERT_TRUE(emulator->commandOk("file-put f512 " + Qor_ToolRunner::toHex(Bytes(512, 7))));
    // Result 0 under a stamp of no request.
    Bytes accepted = {'V', 'a', 'r', 'n', '_', '_', '1', 'A', 72, 0, 1};
    accepted.resize(22, 0);
    // An action that has to wait, the emulator fault that keeps it waiting, and the opcode of the
    // request whose answer is held back.
    struct Case {
        const char* what;
        const char* fault;
        const char* awaited;
        std::function<bool()> action;
    };
    std::vector<uint8_t> content;
    const Case cases[] = {
        {"login", "fault late op=71 param=1500 count=1", "71",
         [&] { return device->remoteAuthenticate("s3cret"); }},
        {"file read", "fault silence op=31 count=1", "31",
         [&] { return device->readRemoteFile("f512", content); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both counts are taken anew for each case, since the emulator's counters run on from one
        // case to the next.
        const long logins = requests("72");
        const long awaited = requests(c.awaited);
        ASSERT_TRUE(emulator->commandOk(c.fault));
        bool done = true;
        Qor_ErrorCode error = Qor_Error_NoError;
        // The action blocks until it ends, so it runs on its own thread while this one plays the
        // device. The error is read right after it on the same thread, so that it is the action's
        // own.
        std::thread caller([&] {
            done = c.action();
            error = Qor_Object::getLastError();
        });
        // The request must have reached the device before the login result is sent; otherwise the
        // packet could arrive before anything is awaited.
        const bool asked =
            OrbNetBusFixture::waitUntil([&] { return requests(c.awaited) > awaited; }, 5000);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const bool sent = emulator->commandOk("tcp-send " + Qor_ToolRunner::toHex(accepted));
        // The thread is joined before the assertions: one that returned early would destroy a
        // joinable std::thread, which terminates the program.
        caller.join();
        ASSERT_TRUE(asked);
        ASSERT_TRUE(sent);
        EXPECT_FALSE(done);
        EXPECT_EQ(Qor_Error_Qor_CommunicationError, error);
        EXPECT_EQ(logins, requests("72")) << "no login sent";
        EXPECT_FALSE(device->isAuthenticated());
        EXPECT_TRUE(content.empty());
    }
    // The link reads on: a login now succeeds.
    std::this_thread::sleep_for(std::chrono::milliseconds(1600));
    EXPECT_TRUE(device->remoteAuthenticate("")) << Qor_Object::getLastErrorDescription();
}

// Zone maps from show maps that xmllint accepts; a map with an external entity loads
// nothing; missing files, long names and silent devices fail clearly.
TEST_F(OrbNetNsaRemote, ZoneMapAndFileReads) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    Qor_ToolRunner::TempDir dir;
    const std::string longName(40, 'L');
    // Only two of the four scene items may survive. Scene 5 points to zone 9, which does not
    // exist, and item 6 holds no scene; zone 7 has no scene and must appear in neither result.
    const std::string map =
        "<?xml version=\"1.0\"?>\n<ShowMap><UUID>12345678-9ABC-DEF0-1234-56789ABCDEF0</UUID>"
        "<Scenes><item index=\"3\"><Scene name=\"" +
        longName +
        "\" affectedZone=\"1\"/></item>"
        "<item index=\"4\"><Scene name=\"Red\" affectedZone=\"2\"/></item>"
        "<item index=\"5\"><Scene name=\"Lost\" affectedZone=\"9\"/></item>"
        "<item index=\"6\"/></Scenes>"
        "<Zones><item index=\"1\"><Zone name=\"Hall\"/></item>"
        "<item index=\"2\"><Zone name=\"Bar\"/></item><item index=\"7\"><Zone "
        "name=\"Empty\"/></item>"
        "</Zones></ShowMap>\n";
    Qor_ToolRunner::writeFile(dir.file("map.xml"), Bytes(map.begin(), map.end()));
    bool valid = false;
    runTool("xmllint --noout " + dir.file("map.xml") + " 2>&1", &valid);
    // Without xmllint the result of the run says nothing about the map, so it is only asserted
    // when the tool exists.
    if (toolAvailable("xmllint")) {
        ASSERT_TRUE(valid);
    }
    ASSERT_TRUE(emulator->commandOk("file-put Show1/show_map.xml " +
                                    Qor_ToolRunner::toHex(Bytes(map.begin(), map.end()))));
    ASSERT_TRUE(device->startRemoteControlling(0));
    std::map<unsigned int, std::vector<Qor_RemoteControlInterface::SceneEntry>> zones;
    std::map<unsigned int, std::string> names;
    Qor_System::UuidRfc4122 uuid;
    ASSERT_TRUE(device->readZonesMap(zones, names, uuid)) << Qor_Object::getLastErrorDescription();
    ASSERT_EQ(2u, zones.size());
    ASSERT_EQ(1u, zones[1].size());
    EXPECT_EQ(3, zones[1][0].index);
    // The name in the map has 40 characters; the entry keeps the first 32.
    EXPECT_EQ(longName.substr(0, 32), zones[1][0].name);
    EXPECT_EQ("Red", zones[2][0].name);
    EXPECT_EQ((std::map<unsigned int, std::string>{{1, "Hall"}, {2, "Bar"}}), names);
    // timeLow is the first group of the UUID's text, and nodeLow the last four digits of its final
    // group.
    EXPECT_EQ(0x12345678u, uuid.timeLow);
    EXPECT_EQ(0xDEF0u, uuid.nodeLow);

    // Files of 512 and 1000 bytes come back whole.
    for (size_t size : {size_t(512), size_t(1000)}) {
        const Bytes content = Qor_ToolRunner::randomBytes(size, uint32_t(size));
        ASSERT_TRUE(emulator->commandOk("file-put f" + std::to_string(size) + " " +
                                        Qor_ToolRunner::toHex(content)));
        std::vector<uint8_t> read;
        ASSERT_TRUE(device->readRemoteFile("f" + std::to_string(size), read));
        EXPECT_EQ(content, read);
    }
    std::vector<uint8_t> read;
    EXPECT_FALSE(device->readRemoteFile("missing", read));
    EXPECT_EQ(Qor_Error_FileDoesNotExist, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos,
              Qor_Object::getLastErrorDescription().find("Failed to read remote file missing"));
    EXPECT_TRUE(read.empty());
    // A name of 32 characters is already too long; it is refused as a usage error rather than
    // looked up.
    EXPECT_FALSE(device->readRemoteFile(std::string(32, 'n'), read));
    EXPECT_EQ(Qor_Error_UsageError, Qor_Object::getLastError());

    // An external entity: refused before anything is read from it.
    const std::string entity =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE ShowMap [<!ENTITY leak SYSTEM "
        "\"file:///etc/hostname\">]>"
        "<ShowMap><UUID>&leak;</UUID><Scenes><item index=\"1\"><Scene name=\"S\" "
        "affectedZone=\"1\"/></item>"
        "</Scenes><Zones><item index=\"1\"><Zone name=\"Z\"/></item></Zones></ShowMap>\n";
    Qor_ToolRunner::writeFile(dir.file("entity.xml"), Bytes(entity.begin(), entity.end()));
    runTool("xmllint --noout " + dir.file("entity.xml") + " 2>&1", &valid);
    if (toolAvailable("xmllint")) {
        // The document is well-formed, so the refusal below cannot be put down to broken syntax.
        ASSERT_TRUE(valid);
    }
    ASSERT_TRUE(emulator->commandOk("file-put Show1/show_map.xml " +
                                    Qor_ToolRunner::toHex(Bytes(entity.begin(), entity.end()))));
    // Emptied because the first map filled them; what they hold afterwards is the work of the
    // refused read alone.
    zones.clear();
    names.clear();
    EXPECT_FALSE(device->readZonesMap(zones, names));
    EXPECT_EQ(Qor_Error_InvalidArgument, Qor_Object::getLastError());
    EXPECT_TRUE(zones.empty());
    EXPECT_TRUE(names.empty());

    // A device that stops answering: the read gives up after the time-out and says so.
    device->setFileReadTimeOutMs(1000);
    // Given without a count, so the silence also covers requests that are repeated. The file f512
    // exists from the loop above, which leaves the silence as the only cause of failure.
    ASSERT_TRUE(emulator->commandOk("fault silence op=31"));
    EXPECT_FALSE(device->readRemoteFile("f512", read));
    EXPECT_EQ(Qor_Error_Qor_TimeOut, Qor_Object::getLastError());
    EXPECT_NE(std::string::npos, errorLines().find("Raise a timeout error"));
}

// The receiver reconnects after each silent spell while the device answers its poll; the
// seventh spell in a row ends the link with the time-out.
TEST_F(OrbNetNsaRemote, SeventhSilentSpellEndsTheLink) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    // Short spells keep the test quick: seven of them take about 2.1 seconds, far below the 20
    // seconds allowed for the end.
    device->setReceiveTimeOutMs(300);
    ASSERT_TRUE(device->startRemoteControlling(0));
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.closedCount() == 1; }, 20000));
    EXPECT_EQ(Qor_Error_System_Network_TimeOut, listener.closed[0]);
    EXPECT_FALSE(device->isRemoteControlStarted());
    // The first connection and one more after each of the first six spells make seven; the last
    // spell ends the link instead of connecting again.
    EXPECT_EQ(7u, emulator->records("accept").size());
}

// After a silent spell the receiver polls the device, and it took the device mutex for that
// as any caller does. A caller who held the device and stopped the link waited for the
// receiver, which waited for the mutex: the stop never ended. The receiver now ends instead.
TEST_F(OrbNetNsaRemote, AStopByTheDevicesHolderAfterASilentSpellEnds) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    device->setReceiveTimeOutMs(300);
    {
        HangGuard guard("a stop after a silent spell", std::chrono::seconds(20));
        // Held across the start, the silent time and the stop, so the receiver cannot get the
        // device while this thread waits for it to end.
        device->lock();
        ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
        // Three times the receive time-out, so at least one silent spell is over and the receiver
        // has come to its poll before the stop.
        std::this_thread::sleep_for(std::chrono::milliseconds(900));
        device->stopRemoteControlling(Qor_Error_NoError);
        device->unlock();
    }
    EXPECT_FALSE(device->isRemoteControlStarted());
    // Free again, the device links as before.
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device->isRemoteControlStarted());
}

// A read waits for the device's chunks holding no lock the device's destruction takes: the
// destruction's stop wakes it, and the link's members go only once it has left.
TEST_F(OrbNetNsaRemote, AReadWaitingWhenTheDeviceIsDestroyedEndsBeforeTheLinkGoes) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    // Long enough that a prompt end of the read comes from the destruction and not from the read's
    // own time-out.
    device->setFileReadTimeOutMs(20000);
    ASSERT_TRUE(emulator->commandOk("fault silence op=31"));
    bool read = true;
    std::thread reader([&] {
        std::vector<uint8_t> content;
        read = device->readRemoteFile("f512", content);
    });
    // The read has to be waiting for its chunk when the device goes; the arrival of its request at
    // the emulator shows that it got that far.
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return requests("31") >= 1; }, 5000));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    {
        HangGuard guard("the destruction of a device a read waits on", std::chrono::seconds(20));
        Qor_OrbNetBus::destroyInstance();
        // Tells TearDown not to look for a device on the bus that is gone.
        busDestroyed = true;
        // Joined inside the guard, so the time limit covers the end of the read as well as the
        // destruction.
        reader.join();
    }
    EXPECT_FALSE(read);
}

TEST_F(OrbNetNsaRemote, DeviceClosingItsSideEndsTheLink) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0));
    // The emulator can only drop a connection it has accepted, and the start may return before
    // that is recorded.
    ASSERT_TRUE(
        OrbNetBusFixture::waitUntil([&] { return emulator->records("accept").size() == 1; }));
    ASSERT_TRUE(emulator->commandOk("drop"));
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.closedCount() == 1; }));
    // A connection closed by the device ends the link at the first occurrence; it is not opened
    // again as after a silent spell.
    EXPECT_EQ(Qor_Error_System_Network_ConnectionResetByPeer, listener.closed[0]);
    // A new start opens a new connection.
    ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(device->isRemoteControlStarted());
}

// Zone statuses: each zone one report keyed by its scene, a scene shown in a zone first
// held by another displaces it (0 = 2), the end marker is no report.
TEST_F(OrbNetCsaRemote, ZoneStatusesAndSceneCommands) {
    TestOrbNetCsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    const Bytes zone0 = zoneStatus(0, 10, 1, 200, 0x123456, 0x0A0B);
    const Bytes zone1 = zoneStatus(1, 12, 1);
    ASSERT_TRUE(emulator->commandOk("remote-zones " + Qor_ToolRunner::toHex(zone0) +
                                    Qor_ToolRunner::toHex(zone1)));
    ASSERT_TRUE(device->startRemoteControlling(0));
    // Waits for a number of zone statuses and takes the listener's lock anew for each look, so it
    // must be called without holding it.
    auto zonesSeen = [&](size_t count) {
        return OrbNetBusFixture::waitUntil([&] {
            std::lock_guard<std::mutex> lock(listener.mutex);
            return listener.zones.size() >= count;
        });
    };
    // Two zones and the end marker.
    ASSERT_TRUE(zonesSeen(3));
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        EXPECT_EQ(0xFFFF, listener.zones[2].zoneIndex);
        ASSERT_EQ(2u, listener.reports.size()) << "the end marker is no report";
        const Report& first = listener.reports[0].second;
        EXPECT_EQ(10, listener.reports[0].first);
        EXPECT_EQ(0, first.find(9)->second.toInt());
        EXPECT_EQ(200, first.find(1)->second.toInt());
        EXPECT_EQ(0x123456u, first.find(3)->second.toUint32());
        // The word 0x0A0B is found low byte first in the last two of the four bytes.
        EXPECT_EQ((std::vector<unsigned char>{0, 0, 0x0B, 0x0A}),
                  first.find(7)->second.toByteArray());
        // The word for this tag was sent as 0xFFFF, so the report has no entry for it rather than
        // one with that value.
        EXPECT_EQ(0u, first.count(2));
        EXPECT_EQ(12, listener.reports[1].first);
    }
    // Zone 0 now plays scene 11: scene 10 is told it left; a single request chains nothing.
    ASSERT_TRUE(emulator->commandOk("remote-zones " + Qor_ToolRunner::toHex(zoneStatus(0, 11, 1))));
    device->updateStatus(0);
    ASSERT_TRUE(zonesSeen(4));
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.reportCount() >= 4; }));
    {
        std::lock_guard<std::mutex> lock(listener.mutex);
        // The report of the new scene comes first, then the one that tells scene 10 it left, which
        // carries nothing but tag 0.
        EXPECT_EQ(11, listener.reports[2].first);
        EXPECT_EQ(10, listener.reports[3].first);
        ASSERT_EQ(1u, listener.reports[3].second.size());
        EXPECT_EQ(2, listener.reports[3].second.find(0)->second.toInt());
    }
    // Three requests for the chain at the start (zone 0, zone 1 and the one answered by the end
    // marker) and one for the single update.
    EXPECT_EQ(4, requests("37"));

    ASSERT_TRUE(device->remoteAuthenticate("")) << Qor_Object::getLastErrorDescription();
    ASSERT_TRUE(device->setColor(3, 255, 128, 0));
    OrbNetEmulatorProcess::Record record;
    ASSERT_TRUE(emulator->waitForRecord("scene-command", {{"action", "7"}}, 2000, &record));
    EXPECT_EQ("3", record.get("scene"));
    // The three channels are packed into one number, red highest: 255, 128 and 0 give 0xFF8000.
    // The field the command does not use holds 65535.
    EXPECT_EQ(std::to_string(0xFF8000), record.get("c"));
    EXPECT_EQ("65535", record.get("a"));
    ASSERT_TRUE(device->setBlackout(true));
    ASSERT_TRUE(emulator->waitForRecord("scene-command", {{"action", "9"}}, 2000, &record));
    // A blackout concerns no single scene, so the scene field is 65535.
    EXPECT_EQ("65535", record.get("scene"));
    ASSERT_TRUE(device->setSpeed(2, 1000));
    ASSERT_TRUE(emulator->waitForRecord("scene-command", {{"action", "6"}}, 2000, &record));
    EXPECT_EQ("1000", record.get("b"));

    EXPECT_FALSE(device->setExtraColor(1, 0, 0));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    EXPECT_FALSE(device->isPrioritySupported());
    std::map<unsigned int, std::vector<Qor_RemoteControlInterface::SceneEntry>> map;
    std::map<unsigned int, std::string> names;
    EXPECT_FALSE(device->readZonesMap(map, names));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
}

// The datagram route: nothing opened, login without exchange, statuses by datagram.
TEST_F(OrbNetCsaRemote, DatagramRoute) {
    TestOrbNetCsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(emulator->commandOk("remote-zones " + Qor_ToolRunner::toHex(zoneStatus(0, 4, 1))));
    ASSERT_TRUE(device->startRemoteControlling(1));
    EXPECT_EQ(1, device->getAuthenticationStatus());
    // On this route a login succeeds with whatever password, because nothing is exchanged; the
    // device has confirmed nothing, so isAuthenticated stays false.
    EXPECT_TRUE(device->remoteAuthenticate("anything"));
    EXPECT_FALSE(device->isAuthenticated());
    std::vector<uint8_t> read;
    // Files are read over the direct connection, which this route does not open.
    EXPECT_FALSE(device->readRemoteFile("f", read));
    EXPECT_EQ(Qor_Error_Qor_NotSupported, Qor_Object::getLastError());
    device->updateAllStatus();
    ASSERT_TRUE(OrbNetBusFixture::waitUntil([&] { return listener.reportCount() >= 1; }));
    EXPECT_EQ(4, listener.reports[0].first);
    ASSERT_TRUE(device->startScene(4));
    ASSERT_TRUE(emulator->waitForRecord("scene-command", {{"action", "1"}, {"via", "udp"}}, 2000));
    // No connection was accepted during the whole test, so the status and the command did travel
    // as datagrams.
    EXPECT_EQ(0u, emulator->records("accept").size());
    device->stopRemoteControlling(Qor_Error_NoError);
    EXPECT_EQ(1u, listener.closedCount());
}

TEST_F(OrbNetSsaRemote, ZoneMapThroughPages) {
    TestOrbNetSsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    // Here a scene names a page and the page names the zone: scene A leads over page 5 to zone 0,
    // while scene B leads over page 6 to zone 8, which is not in the map, and is left out.
    const std::string map =
        "<?xml version=\"1.0\"?>\n<ShowMap>"
        "<Scenes><item index=\"1\"><Scene name=\"A\" affectedPage=\"5\"/></item>"
        "<item index=\"2\"><Scene name=\"B\" affectedPage=\"6\"/></item></Scenes>"
        "<Pages><item index=\"5\"><Page name=\"P5\" affectedZone=\"0\"/></item>"
        "<item index=\"6\"><Page name=\"P6\" affectedZone=\"8\"/></item></Pages>"
        "<Zones><item index=\"0\"><Zone name=\"Main\"/></item></Zones></ShowMap>\n";
    ASSERT_TRUE(emulator->commandOk("file-put Show1/show_map.xml " +
                                    Qor_ToolRunner::toHex(Bytes(map.begin(), map.end()))));
    ASSERT_TRUE(device->startRemoteControlling(0));
    std::map<unsigned int, std::vector<Qor_RemoteControlInterface::SceneEntry>> zones;
    std::map<unsigned int, std::string> names;
    Qor_System::UuidRfc4122 uuid;
    // The missing UUID makes the call fail, yet the zones and names read so far are filled in, as
    // the checks below expect.
    EXPECT_FALSE(device->readZonesMap(zones, names, uuid)) << "no UUID";
    ASSERT_EQ(1u, zones.size());
    ASSERT_EQ(1u, zones[0].size());
    EXPECT_EQ("A", zones[0][0].name);
    EXPECT_EQ("Main", names[0]);
}

// Stops from the caller, from the receiver (the device drops) and from the alive job race
// with commands, polls and alives; every stop is told once.
TEST_F(OrbNetNsaRemote, StopReceiverAliveConcurrency) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    // With an alive every 20 ms, several fall into the 150 ms each round runs before its stop.
    device->setAlivePeriodMs(20);
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(device->startRemoteControlling(0)) << Qor_Object::getLastErrorDescription();
        std::atomic<bool> done{false};
        // The results are ignored, since the link may stop between two calls; what counts is that
        // the calls neither hang nor upset the stop.
        std::thread commands([&] {
            while (!done) {
                device->startScene(1);
                device->updateAllStatus();
                device->setDimmer(1, 10);
            }
        });
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        // The middle round lets the receiver end the link; the other two have two threads stop it
        // at the same time.
        if (round == 1) {
            ASSERT_TRUE(emulator->commandOk("drop"));
            ASSERT_TRUE(OrbNetBusFixture::waitUntil(
                [&] { return listener.closedCount() == size_t(round + 1); }));
        } else {
            // Both stops run against the same link, and the listener must still hear of a single
            // end.
            std::thread other([&] { device->stopRemoteControlling(Qor_Error_NoError); });
            device->stopRemoteControlling(Qor_Error_NoError);
            other.join();
        }
        // Set only after the link has stopped, so the commands also run against a link that is
        // already gone.
        done = true;
        commands.join();
        // The closures add up over the rounds: one after the first, two after the second, three
        // after the third.
        ASSERT_TRUE(OrbNetBusFixture::waitUntil(
            [&] { return listener.closedCount() == size_t(round + 1); }));
        EXPECT_FALSE(device->isRemoteControlStarted());
    }
    EXPECT_GT(requests("18"), 0);
    EXPECT_EQ(3u, listener.closedCount());
}

// A chunk whose length field runs past its packet ends the read with 34; nothing of it is
// kept and the link reads on.
TEST_F(OrbNetNsaRemote, FileChunkLongerThanItsPacketIsRefused) {
    TestOrbNetNsaModel* device = openModel();
    ASSERT_NE(device, nullptr) << errorLines();
    ASSERT_TRUE(device->startRemoteControlling(0));
    // The emulator swallows the one request for the file, so the chunk built below is the only
    // answer the read gets.
    ASSERT_TRUE(emulator->commandOk("fault silence op=31 count=1"));
    Bytes chunk(560, 0);
    const uint8_t head[] = {'V', 'a', 'r', 'n', '_', '_', '1', 'A', 32, 0};
    std::copy(std::begin(head), std::end(head), chunk.begin());
    chunk[42] = 1;
    // Low byte first, 0x58 and 0x02 make 0x0258, which is 600. The packet has 560 bytes in all, so
    // the claimed data would run past its end.
    chunk[44] = 0x58;  // 600 bytes claimed, 512 at most carried
    chunk[45] = 0x02;
    // readRemoteFile blocks this thread, so another one sends the chunk. It first waits for the
    // fault's record, which shows that the request has arrived and the read is waiting.
    std::thread device_side([&] {
        emulator->waitForRecord("fault", {{"op", "31"}}, 3000);
        emulator->command("tcp-send " + Qor_ToolRunner::toHex(chunk));
    });
    std::vector<uint8_t> read;
    EXPECT_FALSE(device->readRemoteFile("f", read));
    device_side.join();
    EXPECT_EQ(Qor_Error_Qor_CommunicationError, Qor_Object::getLastError());
    EXPECT_TRUE(read.empty());
    // The bad chunk costs the read, not the link.
    EXPECT_TRUE(device->isRemoteControlStarted());
}
