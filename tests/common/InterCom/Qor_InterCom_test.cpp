/*
 * Runs the announcer over UDP datagrams on the loopback network and checks how programs find each
 * other, tell device states, ask for closes and pass device configurations in chunks. The fixture
 * opens the library and a peer on the same port; the peer sends hand-built datagrams and catches
 * what the announcer sends. Datagrams are read at fixed little-endian offsets: sender id at byte
 * 32, frame number at 40, op code at 44, content from 46. Receiving has its own thread, so tests
 * wait for an effect, or for a later good datagram that proves an ignored one was seen.
 */
#include "InterCom/Qor_InterCom.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <future>
#include <map>
#include <memory>
#include <mutex>

#include "ObjectModel/Qor_Qorstack.h"
#include "ObjectModel/Qor_StandardSoftwareProfile.h"
#include "OrbDevices/OrbNet/Bus/Qor_OrbNetBus.h"
#include "OrbDevices/OrbNet/Packets/Qor_OrbNetLinkPackets.h"
#include "OrbDevices/Qor_OrbConfigurationHeader.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "support/Network/NamespaceProcess.h"
#include "support/OrbDevices/TestOrbDevice.h"
#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"
#include "support/Singleton/InterComPeer.h"
#include "support/Singleton/QorstackFixture.h"
#include "support/Singleton/RawUdpSender.h"
#include "support/Singleton/SharedRecordDevice.h"
#include "support/TestDevice.h"

namespace {

// Eight different bytes, so a wrong byte order in the id would show. The op codes seen below: 10
// asks who is running, 11 answers that, 12 says goodbye, 13 and 14 ask for a configuration by uid
// and by path, 15 carries one chunk of it, 16 a device state and 17 a close request.
constexpr uint64_t kPeerId = 0x1122334455667788ull;
const std::string kIdentifierHex = "48454d42555259574f524b535f516f72";  // "HEMBURYWORKS_Qor"

// The system clock as the announcer reads it, stepped by the tests that set it.
std::atomic<uint64_t> wallSeconds{0};
// Called by the library while the test steps the value from its own thread, hence the atomic.
uint64_t steppedWallClock() { return wallSeconds; }

// Stops at the end of the bytes, so a short datagram gives a shorter text and a failed comparison,
// not a read past the end. The high half of a byte comes first: 0x0b becomes "0b".
std::string hex(const std::vector<uint8_t>& bytes, size_t from, size_t count) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (size_t i = from; i < from + count && i < bytes.size(); ++i) {
        text += digits[bytes[i] >> 4];
        text += digits[bytes[i] & 15];
    }
    return text;
}

// Notices arrive on the receive thread, so the lists are filled under the lock and closedCount()
// takes it too, which lets a test poll it. The announcer is given a plain pointer to the listener,
// so the tests remove it before it goes out of scope.
class RecordingInterCom : public Qor_InterCom::InterComListener {
public:
    void onNewQorInstance(const Qor_InterCom::QorInstance& instance) override {
        std::lock_guard<std::mutex> lock(mutex);
        added.push_back(instance.softwareName);
    }
    void onCloseQorInstance(const Qor_InterCom::QorInstance& instance) override {
        std::lock_guard<std::mutex> lock(mutex);
        closed.push_back(instance.softwareName);
    }
    size_t closedCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return closed.size();
    }
    std::mutex mutex;
    std::vector<std::string> added;
    std::vector<std::string> closed;
};

// The raw configurations the Orb device layer would read, by uid. Read on the receive
// thread while the test adds to it or clears it: under a lock.
struct StoredConfiguration {
    Qor_InterCom::RawConfigurationResult result;
    // Filled in whatever the result says: a failed read may come with 300 bytes, none of which may
    // be sent.
    size_t size;
};
std::mutex storedMutex;
std::map<std::string, StoredConfiguration>& storedConfigurations() {
    static std::map<std::string, StoredConfiguration> stored;
    return stored;
}
void store(const std::string& uid, const StoredConfiguration& configuration) {
    std::lock_guard<std::mutex> lock(storedMutex);
    storedConfigurations()[uid] = configuration;
}

// Runs from 1 to 251 and never gives 0, so a blanked or missing byte stands out. The period does
// not divide the chunk size of 400: byte 0 holds 1, but byte 400 holds 400 % 251 + 1 = 150, so
// exchanged chunks would show.
uint8_t patternByte(size_t index) { return static_cast<uint8_t>(index % 251 + 1); }

// What another instance may see of a stored record: the password field (bytes 22 to
// 31 of the header) is blank.
uint8_t sharedByte(size_t index) { return index >= 22 && index < 32 ? 0 : patternByte(index); }

// Called in place of the library's own Orb device reading, on the receive thread. A uid without an
// entry is no Orb device; for the others the pattern is written even when the stored result is a
// failure, so the caller has to go by the result.
Qor_InterCom::RawConfigurationResult readStored(Qor_Device* device, std::vector<uint8_t>& bytes) {
    std::lock_guard<std::mutex> lock(storedMutex);
    auto found = storedConfigurations().find(device->getUid());
    if (found == storedConfigurations().end()) return Qor_InterCom::NotAnOrbDevice;
    bytes.resize(found->second.size);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = patternByte(i);
    return found->second.result;
}

class InterComTest : public QorstackFixture {
protected:
    void SetUp() override {
        QorstackFixture::SetUp();
        // A fatal failure in the base set-up only returns from that function, so it is asked for
        // here before more is built on it.
        if (HasFatalFailure()) return;
        peer = std::make_unique<InterComPeer>(Qor_InterCom::getPort());
        ASSERT_TRUE(peer->isReady());
    }
    void TearDown() override {
        // Both hooks are static and would stay installed for the next test.
        Qor_InterCom::setRawConfigurationReader(nullptr);
        Qor_InterCom::setWallClock(nullptr);
        QorstackFixture::TearDown();
        peer.reset();
        // The receive thread has ended with the library.
        std::lock_guard<std::mutex> lock(storedMutex);
        storedConfigurations().clear();
    }
    // The library's software is set, its announcer open, and the OrbNet bus enabled.
    Qor_InterCom* openAnnouncer(const std::string& name = "Designer") {
        // Code 5 and the name go into the announcement, where tests find them again as 05000000
        // from byte 46 and as text from byte 50.
        library()->setSoftware(static_cast<Qor_SoftwareCode>(5), name,
                               Qor_Qorstack::StandardSoftwareProfile());
        return library()->getInterCom();
    }
    // The peer becomes a known instance of the announcer.
    void joinPeer(Qor_InterCom* announcer, uint64_t id = kPeerId) {
        // The id must be new to the table: a known sender is refreshed without raising the count,
        // and the wait would run out.
        const unsigned before = announcer->getQorInstanceCount();
        ASSERT_TRUE(peer->send(InterComPeer::instanceReply(id, 1, 77, "PeerApp")));
        ASSERT_TRUE(waitUntil([&] { return announcer->getQorInstanceCount() > before; }));
    }
    TestDevice* addDevice(const std::string& uid, const std::string& path = "test-path") {
        // The bus receives the pointer and no test deletes it. An enumeration may drop a closed
        // device that nobody owns, so a pointer kept across one needs takeOwnerShip() first.
        auto* device = new TestDevice(uid, path);
        bus(Qor_BusType_OrbNet)->addDevice(device);
        return device;
    }
    std::unique_ptr<InterComPeer> peer;
};

TEST_F(InterComTest, OpenAnnouncesItselfThenAsksTheOthers) {
    const std::string longName(70, 'n');
    Qor_InterCom* announcer = openAnnouncer(longName);
    ASSERT_NE(announcer, nullptr);
    EXPECT_NE(announcer->getInstanceID(), 0u);

    const std::vector<uint8_t> reply = peer->receiveOpCode(11, 2000);
    // 46 bytes of header, 4 of software code and 64 of name. The query checked next is the bare
    // header of 46 bytes.
    ASSERT_EQ(reply.size(), 114u);
    EXPECT_EQ(hex(reply, 0, 32), kIdentifierHex + "0000000000000000" + "12000000" + "01000000");
    EXPECT_EQ(InterComPeer::readLe(reply, 32, 8), announcer->getInstanceID());
    EXPECT_NE(InterComPeer::readLe(reply, 40, 4), 0u);
    EXPECT_EQ(hex(reply, 44, 6),
              "0b00"
              "05000000");
    // A name longer than the field is cut to 64 bytes, without a terminating zero.
    EXPECT_EQ(std::string(reply.begin() + 50, reply.end()), longName.substr(0, 64));

    const std::vector<uint8_t> ask = peer->receiveOpCode(10, 2000);
    ASSERT_EQ(ask.size(), 46u);
    EXPECT_EQ(InterComPeer::readLe(ask, 32, 8), announcer->getInstanceID());
    // The two datagrams of one opening carry different frame numbers.
    EXPECT_NE(InterComPeer::readLe(ask, 40, 4), InterComPeer::readLe(reply, 40, 4));
}

TEST_F(InterComTest, AloneOnTheMachine) {
    Qor_InterCom* announcer = openAnnouncer();
    // Its own announcements do not make it an instance of its own table.
    ASSERT_FALSE(peer->receiveOpCode(10, 2000).empty());
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);

    // NoEffect is planted as a marker: with nobody to ask, the request fails without touching the
    // last error and without waiting out its 5000 ms.
    Qor_Object::setErrorD(Qor_Error_Qor_NoEffect, "");
    Qor_HighResolutionTimer timer;
    uint64_t id = 0;
    std::vector<uint8_t> configuration;
    EXPECT_FALSE(announcer->getDeviceConfigurationByUid("ORB:Parvo11A:1", id, configuration, 5000));
    EXPECT_LT(timer.getElapsedMilliSeconds(), 1000u);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NoEffect);
    // With an empty table the state notice reports false and the close request true, yet neither
    // sends a datagram.
    EXPECT_FALSE(announcer->sendNewDeviceStatus(Qor_DeviceState_Open, "ORB:Parvo11A:1"));
    EXPECT_TRUE(announcer->askCloseDeviceInOtherInstance("ORB:Parvo11A:1"));
    for (uint16_t opCode : {13, 16, 17}) EXPECT_TRUE(peer->receiveOpCode(opCode, 150).empty());
}

TEST_F(InterComTest, WithoutSocketEveryRequestIsAnInternalError) {
    Qor_InterCom* first = openAnnouncer();
    // A second announcer that knows the first, then loses its socket.
    Qor_InterCom announcer(*library());
    ASSERT_TRUE(announcer.open());
    ASSERT_TRUE(announcer.enumerate());
    // The table must hold an instance before the socket goes: alone, the requests fail without an
    // internal error, or even succeed, for want of a receiver.
    ASSERT_TRUE(waitUntil([&] { return announcer.getQorInstanceCount() == 1; }));
    EXPECT_EQ(announcer.getQorInstance(0).instanceId, first->getInstanceID());
    EXPECT_TRUE(announcer.close());
    uint64_t id = 0;
    std::vector<uint8_t> configuration;
    EXPECT_FALSE(announcer.sendNewDeviceStatus(Qor_DeviceState_Open, "ORB:X:1"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    // Cleared between the calls so that each has to set the error itself.
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(announcer.askCloseDeviceInOtherInstance("ORB:X:1"));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    Qor_Object::setErrorD(Qor_Error_NoError, "");
    EXPECT_FALSE(announcer.getDeviceConfigurationByUid("ORB:X:1", id, configuration, 100));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    // Enumerating without a socket and closing a second time both report success.
    EXPECT_TRUE(announcer.enumerate());
    EXPECT_TRUE(announcer.close());
}

TEST_F(InterComTest, BindFailureLeavesNoSocket) {
    // A socket on the port without address reuse keeps every announcer out.
    const int blocker = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(blocker, 0);
    // One above the shared port, where the peer already has its socket.
    const uint16_t port = static_cast<uint16_t>(Qor_InterCom::getPort() + 1);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    ASSERT_EQ(bind(blocker, reinterpret_cast<const sockaddr*>(&local), sizeof local), 0);
    Qor_InterCom::setPort(port);
    Qor_InterCom announcer(*library());
    EXPECT_FALSE(announcer.open());
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_System_Network_AddressInUse);
    // A failed opening must leave no receive thread behind, and closing after it is still
    // accepted.
    EXPECT_FALSE(announcer.isRunning());
    EXPECT_TRUE(announcer.close());
    ::close(blocker);
}

TEST_F(InterComTest, PeerJoinsUpdatesAndLeaves) {
    Qor_InterCom* announcer = openAnnouncer();
    RecordingInterCom listener;
    announcer->addInterComListerner(&listener);
    // A null listener is accepted, and the notices that follow must not trip over it.
    announcer->addInterComListerner(nullptr);

    const std::string fullName(64, 'p');  // fills the field: no terminating zero
    ASSERT_TRUE(peer->send(InterComPeer::instanceReply(kPeerId, 1, 77, fullName)));
    ASSERT_TRUE(waitUntil([&] { return announcer->getQorInstanceCount() == 1; }));
    Qor_InterCom::QorInstance entry = announcer->getQorInstance(0);
    EXPECT_EQ(entry.instanceId, kPeerId);
    EXPECT_EQ(entry.softwareCode, 77);
    EXPECT_EQ(entry.softwareName, fullName);
    EXPECT_TRUE(entry.address.isLoopbackAddress());
    EXPECT_LE(std::abs(static_cast<long long>(entry.lastSeen) - std::time(nullptr)), 5);

    // A known sender is refreshed without a second notice.
    ASSERT_TRUE(peer->send(InterComPeer::instanceReply(kPeerId, 2, 78, "Renamed")));
    ASSERT_TRUE(
        waitUntil([&] { return announcer->getQorInstanceById(kPeerId).softwareCode == 78; }));
    EXPECT_EQ(announcer->getQorInstanceById(kPeerId).softwareName, "Renamed");
    EXPECT_EQ(library()->getOtherInstanceSoftwareName(kPeerId), "Renamed");

    ASSERT_TRUE(peer->send(InterComPeer::header(kPeerId, 3, 12)));
    // The entry leaves the table before the listener is told, so the count can be read as soon as
    // the notice arrives.
    ASSERT_TRUE(waitUntil([&] { return listener.closedCount() == 1; }));
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);
    EXPECT_EQ(listener.added, (std::vector<std::string>{fullName}));
    // The closing notice carries the name last heard, not the one the instance joined with.
    EXPECT_EQ(listener.closed, (std::vector<std::string>{"Renamed"}));
    EXPECT_EQ(announcer->getQorInstance(3).instanceId, 0u);  // past the end: empty
    announcer->removeInterComListener(&listener);

    // A look-up of an unknown id answers an empty record and adds nothing.
    const Qor_InterCom::QorInstance unknown = announcer->getQorInstanceById(42);
    EXPECT_TRUE(unknown.softwareName.empty());
    EXPECT_FALSE(unknown.address.isValid());
    EXPECT_EQ(unknown.softwareCode, 0);
    EXPECT_EQ(unknown.instanceId, 0u);
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);
    EXPECT_TRUE(library()->getOtherInstanceSoftwareName(42).empty());
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);
}

TEST_F(InterComTest, InstancesThatNeverCloseAreBounded) {
    // Programs that start and are killed, each start a new id, never send their close.
    Qor_InterCom* announcer = openAnnouncer();
    RecordingInterCom listener;
    announcer->addInterComListerner(&listener);
    constexpr uint64_t kStarts = 3 * Qor_InterCom::MaxInstances;
    for (uint64_t start = 1; start <= kStarts; ++start) {
        // A new id on each pass, so each datagram adds an entry and gives exactly one notice; the
        // wait below can therefore compare the number of notices with the start number.
        ASSERT_TRUE(peer->send(InterComPeer::instanceReply(start, 1, 77, "Run")));
        // Paced, so that the receive buffer never drops one.
        if (start % 16 != 0) continue;
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard<std::mutex> lock(listener.mutex);
            return listener.added.size() == start;
        }));
    }
    // Three times the cap has joined, so the table is full and two thirds of the starts have been
    // pushed out again.
    EXPECT_EQ(announcer->getQorInstanceCount(), Qor_InterCom::MaxInstances);
    // Each forgotten one was told as closed; the latest starts stay.
    EXPECT_EQ(listener.closedCount(), kStarts - Qor_InterCom::MaxInstances);
    EXPECT_EQ(announcer->getQorInstanceById(kStarts).instanceId, kStarts);
    // The one just running is found again when it answers.
    ASSERT_TRUE(peer->send(InterComPeer::instanceReply(1, 2, 77, "Back")));
    // Id 1 lost its place long before, so its answer enters it as new and pushes out another: the
    // count stays at the cap.
    ASSERT_TRUE(waitUntil([&] { return announcer->getQorInstanceById(1).softwareName == "Back"; }));
    EXPECT_EQ(announcer->getQorInstanceCount(), Qor_InterCom::MaxInstances);
    announcer->removeInterComListener(&listener);
}

TEST_F(InterComTest, AClockSetBackStillForgetsTheInstanceHeardLongestAgo) {
    Qor_InterCom::setWallClock(&steppedWallClock);
    wallSeconds = 2'000'000'000;
    Qor_InterCom* announcer = openAnnouncer();
    RecordingInterCom listener;
    announcer->addInterComListerner(&listener);
    const auto join = [&](uint64_t id, const std::string& name) {
        // The number of notices is taken before sending and then waited past, so the instances
        // join strictly one after another and the order of arrival is known.
        const size_t before = [&] {
            std::lock_guard<std::mutex> lock(listener.mutex);
            return listener.added.size();
        }();
        ASSERT_TRUE(peer->send(InterComPeer::instanceReply(id, 1, 77, name)));
        ASSERT_TRUE(waitUntil([&] {
            std::lock_guard<std::mutex> lock(listener.mutex);
            return listener.added.size() > before;
        }));
    };
    for (uint64_t id = 1; id <= Qor_InterCom::MaxInstances; ++id) join(id, "Left running");
    // Whatever is heard from now on looks older than the full table. Going by lastSeen, the
    // joining of 1001 would push out 1000, stamped 1,999,996,400, and keep the ones stamped
    // 2,000,000,000; the order of hearing must decide instead.
    wallSeconds -= 3600;  // a daylight-saving or manual correction
    join(1000, "Started after");
    join(1001, "Started next");
    std::lock_guard<std::mutex> lock(listener.mutex);
    EXPECT_EQ(listener.closed, (std::vector<std::string>{"Left running", "Left running"}));
    EXPECT_EQ(announcer->getQorInstanceById(1000).softwareName, "Started after");
    // lastSeen still reports the clock as it stood, even though it does not decide who is
    // forgotten.
    EXPECT_EQ(announcer->getQorInstanceById(1001).lastSeen, 2'000'000'000u - 3600);
    announcer->removeInterComListener(&listener);
}

TEST_F(InterComTest, AnswersAnInstanceQueryWithTheQueryFrame) {
    Qor_InterCom* announcer = openAnnouncer();
    ASSERT_TRUE(peer->send(InterComPeer::header(kPeerId, 0xABCD1234u, 10)));
    const std::vector<uint8_t> reply = peer->receiveOpCode(11, 2000);
    ASSERT_EQ(reply.size(), 114u);
    // The self-announcement of open() may come first: look for the answer.
    std::vector<uint8_t> answer = reply;
    // Both kinds of datagram have op code 11, so the frame number tells them apart: the answer
    // repeats 0xABCD1234 from the query, while the announcement has a number of its own.
    for (int i = 0; i < 3 && InterComPeer::readLe(answer, 40, 4) != 0xABCD1234u; ++i)
        answer = peer->receiveOpCode(11, 2000);
    ASSERT_FALSE(answer.empty());
    EXPECT_EQ(InterComPeer::readLe(answer, 40, 4), 0xABCD1234u);
    EXPECT_EQ(InterComPeer::readLe(answer, 32, 8), announcer->getInstanceID());
}

TEST_F(InterComTest, TwoAnnouncersSeeEachOther) {
    Qor_InterCom* first = openAnnouncer("Designer");
    RecordingInterCom listener;
    first->addInterComListerner(&listener);
    // Both announcers belong to one library and send the same software code and name; the instance
    // id is what tells them apart, so neither takes the other's datagrams for its own.
    auto second = std::make_unique<Qor_InterCom>(*library());
    ASSERT_TRUE(second->open());
    ASSERT_TRUE(second->enumerate());
    ASSERT_TRUE(waitUntil([&] { return first->getQorInstanceCount() == 1; }));
    ASSERT_TRUE(waitUntil([&] { return second->getQorInstanceCount() == 1; }));
    EXPECT_EQ(first->getQorInstance(0).instanceId, second->getInstanceID());
    EXPECT_EQ(second->getQorInstance(0).instanceId, first->getInstanceID());
    EXPECT_EQ(second->getQorInstance(0).softwareName, "Designer");
    EXPECT_EQ(second->getQorInstance(0).softwareCode, 5);

    EXPECT_TRUE(second->close());
    ASSERT_TRUE(waitUntil([&] { return listener.closedCount() == 1; }));
    EXPECT_EQ(first->getQorInstanceCount(), 0u);
    first->removeInterComListener(&listener);
}

TEST_F(InterComTest, TwoProcessesSeeEachOtherAndOneClosesTheOthersDevice) {
    if (!ns()) GTEST_SKIP() << "needs root and a namespace of its own for the second process";
    Qor_InterCom* announcer = openAnnouncer("Designer");
    RecordingInterCom listener;
    announcer->addInterComListerner(&listener);
    // The uid is the link between the two processes: each has its own device object under it, and
    // the state notices and close requests carry nothing else to name the device.
    const std::string uid = "ORB:Parvo11A:77";
    TestDevice* device = addDevice(uid);  // closed here, opened by the other process

    NamespaceProcess other(
        ns()->name(),
        {QOR_INTERCOM_INSTANCE, std::to_string(Qor_InterCom::getPort()), "9", "PeerProcess", uid},
        30);
    ASSERT_TRUE(other.isStarted());
    ASSERT_TRUE(other.waitForError("device open", 15000)) << other.errors();
    EXPECT_NE(other.errors().find(", others 1"), std::string::npos) << other.errors();
    ASSERT_TRUE(waitUntil([&] { return announcer->getQorInstanceCount() == 1; }));
    const Qor_InterCom::QorInstance seen = announcer->getQorInstance(0);
    EXPECT_EQ(seen.softwareName, "PeerProcess");
    EXPECT_EQ(seen.softwareCode, 9);
    EXPECT_NE(other.errors().find("instance id " + std::to_string(seen.instanceId)),
              std::string::npos)
        << other.errors();
    EXPECT_EQ(listener.added, (std::vector<std::string>{"PeerProcess"}));
    // Nobody here changed the device: its state follows from the notice the other process sent on
    // opening its own.
    ASSERT_TRUE(
        waitUntil([&] { return device->getDeviceState() == Qor_DeviceState_BusyByAnotherApp; }));

    // Asked to, the other closes its device, and its closed state frees ours.
    EXPECT_TRUE(library()->askCloseDeviceInOtherInstance(uid));
    ASSERT_TRUE(other.waitForError("device closed on request", 10000)) << other.errors();
    ASSERT_TRUE(waitUntil([&] { return device->getDeviceState() == Qor_DeviceState_Closed; }));

    // Its end takes it out of the table.
    other.stop(SIGTERM);
    EXPECT_NE(other.errors().find("ended"), std::string::npos) << other.errors();
    ASSERT_TRUE(waitUntil([&] { return listener.closedCount() == 1; }));
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);
    announcer->removeInterComListener(&listener);
}

// A real OrbNet device held by another program: opening it here names that program at
// once, with the record the other read from the device for us (its password blank on
// the way), where no answer used to come and the open failed after 10 s.
TEST_F(InterComTest, DeviceHeldByAnotherProcessIsNamedWithItsRecord) {
    if (!ns()) GTEST_SKIP() << "needs root and a namespace of its own for the second process";
    if (OrbNetEmulatorProcess::programPath().empty()) GTEST_SKIP() << "no emulator program";
    ASSERT_TRUE(ns()->addVethPair({"10.77.0.1/24", "10.77.0.5/24"}, true));

    // The device as this program's bus sees it, built from its information record.
    Qor_OrbNetBus* orbNet = Qor_OrbNetBus::getInstance();
    ASSERT_NE(orbNet, nullptr);
    // Runs on every way out of the test, failed asserts included. Being declared before the
    // device, it is destroyed after it, so the bus outlives the device that was built on it.
    struct BusGone {
        ~BusGone() { Qor_OrbNetBus::destroyInstance(); }
    } busGone;
    Qor_OrbNetConstant::DeviceInfo4 info{};
    std::memcpy(info.name, "Emulator", 8);
    info.serialNumber = 1000005;
    info.firmwareVersion = 100;
    info.directPort = 2431;
    std::unique_ptr<SharedRecordDevice, void (*)(SharedRecordDevice*)> device(
        new SharedRecordDevice(Qor_OrbNetConstant::NetDevice_Drune1, Qor_HostAddress(10, 77, 0, 5),
                               Qor_HostAddress(255, 255, 255, 0), 2431, orbNet),
        [](SharedRecordDevice* d) { Qor_Device::DeleteDeviceAndNull(d); });
    ASSERT_TRUE(device->updateDeviceInfo(info));
    const std::vector<Qor_ProductCode> products =
        Qor_OrbDevice::getSupportedProductsCodesForDeviceTypeId(device->getDeviceTypeId());

    // The record the emulated device holds.
    std::vector<uint8_t> record(SharedRecordDevice::RecordSize);
    for (size_t i = 0; i < record.size(); ++i) record[i] = patternByte(i);
    // The header overwrites the start of the pattern; behind it the pattern stays, so a shifted or
    // missing byte would be noticed.
    Qor_OrbConfigurationHeader header{};
    header.serialNumber = info.serialNumber;
    header.productCode = 0x80000000u | uint32_t(products.empty() ? 5 : products.front().value);
    std::memcpy(header.name, "Emulator", 8);
    std::memcpy(header.password, "holderpw", 8);
    std::memcpy(record.data(), &header, sizeof header);
    // The emulated device has the same serial number and address as the object above, so the
    // holder's device and ours come to the same uid.
    OrbNetEmulatorProcess emulator({{"address", "10.77.0.5"},
                                    {"broadcast", "255.255.255.255"},
                                    {"broadcast", "10.77.0.255"},
                                    {"peer-net", "10.77.0.0/24"},
                                    {"family", "Drune_U1"},
                                    {"serial", std::to_string(info.serialNumber)},
                                    {"config-size", std::to_string(record.size())},
                                    {"config-data", hex(record, 0, record.size())},
                                    {"time-limit", "60"}},
                                   ns()->name());
    ASSERT_TRUE(emulator.waitReady()) << emulator.errors();

    Qor_InterCom* announcer = openAnnouncer("Designer");
    NamespaceProcess holder(
        ns()->name(),
        {QOR_ORBNET_HOLDER, std::to_string(Qor_InterCom::getPort()), "9", "Holder", "10.77.0.5"},
        60);
    ASSERT_TRUE(holder.isStarted());
    ASSERT_TRUE(holder.waitForError("device open " + device->getUid(), 20000)) << holder.errors();
    ASSERT_TRUE(waitUntil([&] { return announcer->getQorInstanceCount() == 1; }));
    ASSERT_TRUE(emulator.commandOk("set busy 1"));
    // The emulator and the local object are both told the device is busy; the object takes it from
    // the information record.
    info.busy = 1;
    ASSERT_TRUE(device->updateDeviceInfo(info));
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_BusyByAnotherApp);

    const Qor_HighResolutionTimer timer;
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceAlreadyInUse);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("The device is already used by Holder"),
              std::string::npos)
        << Qor_Object::getLastErrorDescription();
    // Below the 10 s after which an unanswered open gives up, so the name has to come from a real
    // answer.
    EXPECT_LT(timer.getElapsedMilliSeconds(), 8000u);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_BusyByAnotherApp);

    // What went over the announcer: the device's record, its password blank.
    const std::vector<uint8_t> chunk = peer->receiveOpCode(15, 2000, announcer->getInstanceID());
    // A chunk is 454 bytes whatever it carries: 46 of header, then device state, index, count and
    // data length at 2 bytes each, then a data field of 400.
    ASSERT_EQ(chunk.size(), 454u);
    ASSERT_EQ(InterComPeer::readLe(chunk, 52, 2), record.size());
    for (size_t i = 0; i < record.size(); ++i) {
        const bool password = i >= offsetof(Qor_OrbConfigurationHeader, password) && i < 32;
        ASSERT_EQ(chunk[54 + i], password ? 0 : record[i]) << "byte " << i;
    }
    ASSERT_EQ(device->loaded.size(), record.size());
    // The first 32 bytes are left out, as the password among them came blank.
    EXPECT_TRUE(std::equal(device->loaded.begin() + 32, device->loaded.end(), record.begin() + 32));

    holder.stop(SIGTERM);
    EXPECT_NE(holder.errors().find("ended"), std::string::npos) << holder.errors();
}

TEST_F(InterComTest, AProcessLeavingWithoutDestroyingTheLibraryStillSaysGoodbye) {
    if (!ns()) GTEST_SKIP() << "needs root and a namespace of its own for the second process";
    Qor_InterCom* announcer = openAnnouncer("Designer");
    RecordingInterCom listener;
    announcer->addInterComListerner(&listener);
    NamespaceProcess other(ns()->name(),
                           {QOR_INTERCOM_INSTANCE, std::to_string(Qor_InterCom::getPort()), "9",
                            "Leaving", "ORB:Parvo11A:78", "exit"},
                           30);
    ASSERT_TRUE(other.isStarted());
    // Destroyed at exit, before the statics it uses: it closes its announcer.
    ASSERT_TRUE(waitUntil([&] { return listener.closedCount() == 1; }, 15000)) << other.errors();
    other.stop(SIGTERM);
    EXPECT_NE(other.errors().find("leaving without destroying"), std::string::npos)
        << other.errors();
    // These are the words sanitizer reports contain. A static used after its destruction while the
    // process exits would show up here when the program is built with them.
    EXPECT_EQ(other.errors().find("runtime error"), std::string::npos) << other.errors();
    EXPECT_EQ(other.errors().find("Sanitizer"), std::string::npos) << other.errors();
    EXPECT_EQ(listener.closed, (std::vector<std::string>{"Leaving"}));
    announcer->removeInterComListener(&listener);
}

TEST_F(InterComTest, MalformedForeignAndOwnDatagramsAreIgnored) {
    Qor_InterCom* announcer = openAnnouncer();
    const uint64_t own = announcer->getInstanceID();
    // The bad datagrams use ids from 0x101 to 0x104 and each is spoiled in one place: 45 bytes is
    // one short of a header, 113 one short of an instance reply.
    std::vector<uint8_t> shortOne = InterComPeer::instanceReply(0x101, 1, 1, "short");
    shortOne.resize(45);
    std::vector<uint8_t> foreign = InterComPeer::instanceReply(0x102, 1, 1, "foreign");
    foreign[3] = 'X';
    std::vector<uint8_t> opCode18 = InterComPeer::instanceReply(0x103, 1, 1, "eighteen");
    opCode18[44] = 18;
    std::vector<uint8_t> truncatedReply = InterComPeer::instanceReply(0x104, 1, 1, "truncated");
    truncatedReply.resize(113);
    // Well formed, but with the announcer's own id as its sender, as if its broadcast had come
    // back.
    const std::vector<uint8_t> ownReply = InterComPeer::instanceReply(own, 1, 1, "myself");
    const std::vector<uint8_t> cases[] = {shortOne,       foreign,  opCode18,
                                          truncatedReply, ownReply, std::vector<uint8_t>(2, 0)};
    auto listed = [announcer](uint64_t id) {
        for (unsigned i = 0; i < announcer->getQorInstanceCount(); ++i)
            if (announcer->getQorInstance(i).instanceId == id) return true;
        return false;
    };
    uint64_t sync = 0x200;
    for (const std::vector<uint8_t>& datagram : cases) {
        ASSERT_TRUE(peer->send(datagram));
        // Datagrams are handled in order: once the next good one is in, the bad one was seen.
        ASSERT_TRUE(peer->send(InterComPeer::instanceReply(++sync, 1, 1, "sync")));
        ASSERT_TRUE(waitUntil([&] { return listed(sync); }));
        // Each pass adds just its good sender. After the third case sync is 0x203 and the table
        // must hold 3 entries; a fourth would be the bad datagram.
        EXPECT_EQ(announcer->getQorInstanceCount(), sync - 0x200);
    }
    EXPECT_FALSE(listed(own));
    EXPECT_TRUE(announcer->isRunning());
}

struct ServedCase {
    const char* uid;
    Qor_InterCom::RawConfigurationResult result;
    size_t size;
    std::vector<uint16_t> lengths;  // of the chunks, in order
};

TEST_F(InterComTest, ServesConfigurationsInChunks) {
    Qor_InterCom* announcer = openAnnouncer();
    Qor_InterCom::setRawConfigurationReader(&readStored);
    // An empty list of lengths expects silence; {0} expects a single chunk without data, which
    // reports a failed read. 1000 bytes make 400 + 400 + 200, while 800 end on a full chunk with
    // no empty one after it.
    const ServedCase cases[] = {
        {"ORB:Cfg:1000", Qor_InterCom::RawConfigurationRead, 1000, {400, 400, 200}},
        {"ORB:Cfg:800", Qor_InterCom::RawConfigurationRead, 800, {400, 400}},
        {"ORB:Cfg:25", Qor_InterCom::RawConfigurationRead, 25, {25}},  // cut in the password
        {"ORB:Cfg:20", Qor_InterCom::RawConfigurationRead, 20, {20}},  // before the password
        // Larger than any instance accepts: no answer.
        {"ORB:Cfg:huge", Qor_InterCom::RawConfigurationRead, 65601, {}},
        {"ORB:Cfg:0", Qor_InterCom::RawConfigurationRead, 0, {}},
        {"ORB:Cfg:failed", Qor_InterCom::RawConfigurationReadFailed, 300, {0}},
        {"ORB:Cfg:plain", Qor_InterCom::NotAnOrbDevice, 0, {}},
        {"ORB:Cfg:absent", Qor_InterCom::RawConfigurationRead, 10, {}},
    };
    uint32_t frame = 0x7000;
    for (const ServedCase& c : cases) {
        SCOPED_TRACE(c.uid);
        // The absent uid has a stored record but no device on the bus, and the plain one a device
        // but no record: neither gets an answer.
        if (std::string(c.uid) != "ORB:Cfg:absent") addDevice(c.uid);
        if (c.result != Qor_InterCom::NotAnOrbDevice) store(c.uid, {c.result, c.size});
        // A new frame number for each case, which the chunks must repeat, so a chunk left from an
        // earlier case cannot pass for this one.
        ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, ++frame, 13, c.uid)));
        std::vector<uint8_t> assembled;
        for (size_t index = 0; index < c.lengths.size(); ++index) {
            const std::vector<uint8_t> chunk = peer->receiveOpCode(15, 2000, kPeerId);
            ASSERT_EQ(chunk.size(), 454u);
            EXPECT_EQ(InterComPeer::readLe(chunk, 32, 8), announcer->getInstanceID());
            EXPECT_EQ(InterComPeer::readLe(chunk, 40, 4), frame);
            EXPECT_EQ(InterComPeer::readLe(chunk, 46, 2), 0u);  // the device is closed
            EXPECT_EQ(InterComPeer::readLe(chunk, 48, 2), index);
            EXPECT_EQ(InterComPeer::readLe(chunk, 50, 2), c.lengths.size());
            const size_t length = InterComPeer::readLe(chunk, 52, 2);
            EXPECT_EQ(length, c.lengths[index]);
            assembled.insert(assembled.end(), chunk.begin() + 54, chunk.begin() + 54 + length);
            // Zero bytes after the data.
            EXPECT_EQ(std::count(chunk.begin() + 54 + length, chunk.end(), 0),
                      static_cast<long>(400 - length));
        }
        if (c.result == Qor_InterCom::RawConfigurationRead) {
            ASSERT_EQ(assembled.size(), c.lengths.empty() ? 0u : c.size);
            for (size_t i = 0; i < assembled.size(); ++i) ASSERT_EQ(assembled[i], sharedByte(i));
        }
        // Silence after the expected chunks: a surplus chunk, or an answer where none is due,
        // would turn up here.
        EXPECT_TRUE(peer->receiveOpCode(15, 150, kPeerId).empty());
    }
}

// Without a reader of the test's own the library reads its Orb devices itself; no
// password of the record leaves: the header's, nor the internet ones where the model
// keeps them.
TEST_F(InterComTest, ServesAnOrbDevicesOwnRecordWithoutItsPasswords) {
    Qor_InterCom* announcer = openAnnouncer();
    auto* device = new TestOrbDevice(1500);
    const Qor_OrbInternetInterface::Fields& fields = Qor_OrbInternetInterface::Fields_Parvo11_100;
    auto* bytes = reinterpret_cast<uint8_t*>(&device->stored);
    // The pattern fills what lies behind the header, with no zero in it, so the password lengths
    // and texts there have something to lose.
    for (size_t i = sizeof(Qor_OrbConfigurationHeader); i < sizeof device->stored; ++i)
        bytes[i] = patternByte(i);
    const TestOrbRecord original = device->stored;
    device->pSetSerialNumber(1500);
    bus(Qor_BusType_OrbNet)->addDevice(device);
    const std::string uid = device->getUid();
    ASSERT_FALSE(uid.empty());

    // Closed: the read fails, and the one empty chunk says so.
    ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, 0x91, 13, uid)));
    const std::vector<uint8_t> failed = peer->receiveOpCode(15, 2000, kPeerId);
    ASSERT_EQ(failed.size(), 454u);
    EXPECT_EQ(InterComPeer::readLe(failed, 50, 2), 1u);
    EXPECT_EQ(InterComPeer::readLe(failed, 52, 2), 0u);

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription();
    // Opening must leave the record as it was, or the comparison below would be made against the
    // wrong bytes.
    ASSERT_EQ(0, std::memcmp(&device->stored, &original, sizeof original));
    ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, 0x92, 13, uid)));
    const std::vector<uint8_t> chunk = peer->receiveOpCode(15, 2000, kPeerId);
    ASSERT_EQ(chunk.size(), 454u);
    EXPECT_EQ(InterComPeer::readLe(chunk, 32, 8), announcer->getInstanceID());
    EXPECT_EQ(InterComPeer::readLe(chunk, 46, 2), unsigned(Qor_DeviceState_Open));
    EXPECT_EQ(InterComPeer::readLe(chunk, 50, 2), 1u);
    ASSERT_EQ(InterComPeer::readLe(chunk, 52, 2), sizeof(TestOrbRecord));
    // True for a byte that must arrive as 0: the header's password, and the text and length of
    // both internet passwords at the offsets of this model. The ranges include their first byte
    // and stop before from + length.
    auto secret = [&fields](size_t i) {
        auto inside = [i](uint32_t from, size_t length) { return i >= from && i < from + length; };
        return inside(offsetof(Qor_OrbConfigurationHeader, password), 10) ||
               inside(fields.softwarePasswordLength, 1) || inside(fields.remotePasswordLength, 1) ||
               inside(fields.softwarePassword, Qor_OrbInternetInterface::PasswordFieldLength) ||
               inside(fields.remotePassword, Qor_OrbInternetInterface::PasswordFieldLength);
    };
    const auto* stored = reinterpret_cast<const uint8_t*>(&original);
    for (size_t i = 0; i < sizeof(TestOrbRecord); ++i)
        ASSERT_EQ(chunk[54 + i], secret(i) ? 0 : stored[i]) << "byte " << i;
    // The device keeps its own.
    EXPECT_EQ(0, std::memcmp(&device->stored, &original, sizeof original));
}

TEST_F(InterComTest, ServesByPathOnlyOutsideEnumerations) {
    Qor_InterCom* announcer = openAnnouncer();
    Qor_InterCom::setRawConfigurationReader(&readStored);
    // Owned, so that the enumeration keeps it although it is closed.
    addDevice("ORB:Usb:1", "usb-1-2")->takeOwnerShip();
    store("ORB:Usb:1", {Qor_InterCom::RawConfigurationRead, 10});

    // The gate holds the enumeration inside the bus, so both requests arrive while it is still
    // running.
    bus(Qor_BusType_OrbNet)->closeGate();
    ASSERT_TRUE(library()->enumerateAssyncStart(false, false));
    ASSERT_TRUE(bus(Qor_BusType_OrbNet)->waitEnumerationEntered(5000));
    ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, 0x81, 14, "usb-1-2")));
    // By uid the answer comes during an enumeration too.
    ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, 0x82, 13, "ORB:Usb:1")));
    // The request by path was sent first and datagrams are handled in order. That the first answer
    // carries 0x82, not 0x81, shows that the path request was passed over.
    const std::vector<uint8_t> byUid = peer->receiveOpCode(15, 2000, kPeerId);
    ASSERT_FALSE(byUid.empty());
    EXPECT_EQ(InterComPeer::readLe(byUid, 40, 4), 0x82u);
    bus(Qor_BusType_OrbNet)->openGate();
    ASSERT_TRUE(library()->enumerateAssyncWaitFor());

    ASSERT_TRUE(peer->send(InterComPeer::withUid(kPeerId, 0x83, 14, "usb-1-2")));
    const std::vector<uint8_t> byPath = peer->receiveOpCode(15, 2000, kPeerId);
    ASSERT_FALSE(byPath.empty());
    EXPECT_EQ(InterComPeer::readLe(byPath, 40, 4), 0x83u);
    // Asking for a configuration does not make the sender a known instance.
    EXPECT_EQ(announcer->getQorInstanceCount(), 0u);
}

// Answers the announcer's next configuration request with the given chunks, each
// from (sender, index, count, data length).
struct PlannedChunk {
    uint64_t sender;
    uint16_t index;
    uint16_t count;
    size_t length;
    // The datagram is brought to this size after it is built, so 453 drops its last byte while the
    // fields still claim a whole chunk.
    size_t datagramSize = 454;
};

TEST_F(InterComTest, RequestsAConfigurationAndAssemblesTheChunks) {
    Qor_InterCom* announcer = openAnnouncer();
    // Without a known instance the request would end at once with nothing sent.
    joinPeer(announcer);
    const std::vector<PlannedChunk> plan = {
        {kPeerId, 59999, 60000, 400},  // a count above the cap: ignored, nothing allocated
        {kPeerId, 2, 2, 400},          // index not below the count: ignored
        {kPeerId, 1, 2, 200, 453},     // one byte short: ignored
        {kPeerId, 1, 2, 200},          // the second chunk first: fixes sender and count
        {kPeerId + 1, 0, 2, 400},      // another instance: ignored once the peer answers
        {kPeerId, 0, 2, 0},            // empty: ignored
        {kPeerId, 0, 3, 400},          // another count than the first chunk's: ignored
        {kPeerId, 0, 2, 100},          // a short chunk before the last would leave a hole
        {kPeerId, 0, 2, 400},
    };
    std::vector<uint8_t> configuration(1000, 0xEE);  // stale content must go
    uint64_t answering = 0;
    // The request blocks until its answer is whole, so it runs on another thread while the test
    // plays the answering program.
    auto request = std::async(std::launch::async, [&] {
        return announcer->getDeviceConfigurationByUid("ORB:Busy:1", answering, configuration, 5000);
    });
    const std::vector<uint8_t> asked = peer->receiveOpCode(13, 3000, kPeerId);
    // 46 bytes of header and a field of 128 for the uid, zero-terminated, so it can be read as a C
    // string.
    ASSERT_EQ(asked.size(), 174u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(asked.data()) + 46), "ORB:Busy:1");
    // The answering chunks carry the frame number of the request they belong to.
    const uint32_t frame = static_cast<uint32_t>(InterComPeer::readLe(asked, 40, 4));
    for (const PlannedChunk& planned : plan) {
        std::vector<uint8_t> data(planned.length);
        // The pattern goes by the place in the whole record, so chunk 1 starts with
        // patternByte(400) = 150 and a chunk stored at the wrong place would show.
        for (size_t i = 0; i < data.size(); ++i) data[i] = patternByte(planned.index * 400 + i);
        // Foreign data is 0xAA throughout, so one taken chunk of it would spoil the comparison at
        // the end.
        if (planned.sender != kPeerId) std::fill(data.begin(), data.end(), 0xAA);
        std::vector<uint8_t> chunk =
            InterComPeer::chunk(planned.sender, frame, planned.index, planned.count, data);
        chunk.resize(planned.datagramSize);
        ASSERT_TRUE(peer->send(chunk));
    }
    ASSERT_TRUE(request.get());
    EXPECT_EQ(answering, kPeerId);
    // 400 from the first chunk and 200 from the last; the 1000 stale bytes passed in are gone.
    ASSERT_EQ(configuration.size(), 600u);
    for (size_t i = 0; i < configuration.size(); ++i) ASSERT_EQ(configuration[i], patternByte(i));
}

TEST_F(InterComTest, AnEmptyAnswerEndsByTimeOut) {
    Qor_InterCom* announcer = openAnnouncer();
    joinPeer(announcer);
    std::vector<uint8_t> configuration;
    uint64_t answering = 0;
    Qor_HighResolutionTimer timer;
    auto request = std::async(std::launch::async, [&] {
        const bool ok =
            announcer->getDeviceConfigurationByUsbPath("usb-3", answering, configuration, 400);
        return std::make_pair(ok, Qor_Object::getLastError());
    });
    const std::vector<uint8_t> asked = peer->receiveOpCode(14, 3000, kPeerId);
    ASSERT_EQ(asked.size(), 174u);
    const uint32_t frame = static_cast<uint32_t>(InterComPeer::readLe(asked, 40, 4));
    // Index 0 of 1 with no data is how a failed read is reported. It does not end the request,
    // which goes on waiting for an answer with content.
    ASSERT_TRUE(peer->send(InterComPeer::chunk(kPeerId, frame, 0, 1, {})));
    std::vector<uint8_t> tooLong = InterComPeer::chunk(kPeerId, frame, 0, 1, {1, 2, 3});
    // Low byte first: 0x91 + 0x01 * 256 = 145 + 256 = 401, one more than the data field holds.
    tooLong[52] = 0x91;  // data length 401
    tooLong[53] = 0x01;
    ASSERT_TRUE(peer->send(tooLong));
    const auto outcome = request.get();
    EXPECT_FALSE(outcome.first);
    EXPECT_EQ(outcome.second, Qor_Error_Qor_TimeOut);
    // The full 400 ms have passed, so neither chunk cut the wait short.
    EXPECT_GE(timer.getElapsedMilliSeconds(), 400u);
    EXPECT_EQ(answering, 0u);
    EXPECT_TRUE(configuration.empty());
}

// A request waits for its reply holding no lock the library's destruction takes: the
// destruction ends it unanswered and frees the InterCom once it has left.
TEST_F(InterComTest, ARequestWaitingWhenTheLibraryGoesEndsBeforeTheInterComGoes) {
    Qor_InterCom* announcer = openAnnouncer();
    joinPeer(announcer);
    auto request = std::async(std::launch::async, [&] {
        std::vector<uint8_t> configuration;
        uint64_t answering = 0;
        const bool ok =
            announcer->getDeviceConfigurationByUid("ORB:Busy:3", answering, configuration, 10000);
        return std::make_pair(ok, Qor_Object::getLastError());
    });
    // Catching the request proves that the thread has sent it and is about to wait, or waiting,
    // before the library goes.
    ASSERT_EQ(peer->receiveOpCode(13, 3000, kPeerId).size(), 174u);
    Qor_HighResolutionTimer timer;
    // Frees the announcer as well, so the pointer is not used after this.
    Qor_Qorstack::destroyInstance();
    const auto outcome = request.get();
    EXPECT_FALSE(outcome.first);
    // Aborted, not TimeOut, and well within the request's own 10000 ms: the destruction ended the
    // wait.
    EXPECT_EQ(outcome.second, Qor_Error_Qor_Aborted);
    EXPECT_LT(timer.getElapsedMilliSeconds(), 5000u);
}

TEST_F(InterComTest, DeviceStatesAndCloseRequestsGoToTheOthers) {
    Qor_InterCom* announcer = openAnnouncer();
    joinPeer(announcer);
    TestDevice* device = addDevice("ORB:Parvo11A:31");
    // A local state change reaches the others through the library services.
    device->setDeviceState(Qor_DeviceState_Open);
    const std::vector<uint8_t> state = peer->receiveOpCode(16, 2000, kPeerId);
    // A state notice is the 46-byte header, the 128-byte uid field and a 2-byte state at 174; the
    // close request below is the same without the state.
    ASSERT_EQ(state.size(), 176u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(state.data()) + 46), "ORB:Parvo11A:31");
    EXPECT_EQ(InterComPeer::readLe(state, 174, 2), 5u);

    EXPECT_TRUE(library()->askCloseDeviceInOtherInstance("ORB:Parvo11A:31"));
    const std::vector<uint8_t> close = peer->receiveOpCode(17, 2000, kPeerId);
    ASSERT_EQ(close.size(), 174u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(close.data()) + 46), "ORB:Parvo11A:31");
    EXPECT_NE(InterComPeer::readLe(close, 40, 4), InterComPeer::readLe(state, 40, 4));
}

struct StateCase {
    uint16_t received;
    Qor_DeviceState local;
    Qor_DeviceState expected;
};

TEST_F(InterComTest, ReceivedStatesMarkDevicesBusyOrFree) {
    openAnnouncer();
    TestDevice* device = addDevice("ORB:Parvo11A:40");
    TestDevice* sync = addDevice("ORB:Parvo11A:41");
    // A state told by another program can turn a closed device busy, and 0 turns a busy one back
    // to closed. The numbers 9 and 13 change nothing, and a device open here keeps its state for
    // both 0 and 6.
    const StateCase cases[] = {
        {5, Qor_DeviceState_Closed, Qor_DeviceState_BusyByAnotherApp},
        {1, Qor_DeviceState_Closed, Qor_DeviceState_BusyByAnotherApp},
        {0, Qor_DeviceState_BusyByAnotherApp, Qor_DeviceState_Closed},
        {9, Qor_DeviceState_Closed, Qor_DeviceState_Closed},
        {13, Qor_DeviceState_Closed, Qor_DeviceState_Closed},
        {0, Qor_DeviceState_Open, Qor_DeviceState_Open},
        {6, Qor_DeviceState_Open, Qor_DeviceState_Open},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.received << " on " << c.local);
        device->setDeviceState(c.local);
        // Set back on each pass, or the wait below would be met by the busy state of the pass
        // before.
        sync->setDeviceState(Qor_DeviceState_Closed);
        ASSERT_TRUE(peer->send(InterComPeer::stateChange(kPeerId, "ORB:Parvo11A:40", c.received)));
        // Several cases expect no change, which cannot be waited for. This second notice is
        // handled after the first, so once its device is busy the first has been dealt with.
        ASSERT_TRUE(peer->send(InterComPeer::stateChange(kPeerId, "ORB:Parvo11A:41", 5)));
        ASSERT_TRUE(
            waitUntil([&] { return sync->getDeviceState() == Qor_DeviceState_BusyByAnotherApp; }));
        EXPECT_EQ(device->getDeviceState(), c.expected);
    }
}

// A datagram crafted with both addresses chosen: only loopback to loopback counts.
struct RawCase {
    const char* what;
    const char* source;
    const char* destination;
    std::vector<uint8_t> datagram;
};

class InterComRawTest : public InterComTest {
protected:
    void SetUp() override {
        InterComTest::SetUp();
        if (HasFatalFailure()) return;
        // The cases need an address of the machine that is not loopback, which is added inside the
        // test's own namespace.
        if (!ns()) GTEST_SKIP() << "needs root and a namespace with an address of its own";
        ASSERT_TRUE(ns()->addVethPair({"10.213.0.1/24"}));
        // Made here, inside the test's namespace.
        raw = std::make_unique<RawUdpSender>();
        ASSERT_TRUE(raw->isReady());
    }
    // Sends every case, then a good state notice for the witness, and waits for that:
    // datagrams are handled in order, so every case has been seen by then.
    void sendThenSync(const std::vector<RawCase>& cases, TestDevice* witness) {
        for (const RawCase& c : cases)
            ASSERT_TRUE(raw->send(c.source, c.destination, Qor_InterCom::getPort(), c.datagram))
                << c.what;
        // Freed first, so that a busy state from before cannot end the wait early.
        witness->setDeviceState(Qor_DeviceState_Closed);
        ASSERT_TRUE(raw->send("127.0.0.1", "127.255.255.255", Qor_InterCom::getPort(),
                              InterComPeer::stateChange(kPeerId, witness->getUid(), 5)));
        ASSERT_TRUE(waitUntil(
            [&] { return witness->getDeviceState() == Qor_DeviceState_BusyByAnotherApp; }));
    }
    std::unique_ptr<RawUdpSender> raw;
};

TEST_F(InterComRawTest, CloseRequestsOnlyFromAndToLoopback) {
    openAnnouncer();
    TestDevice* device = addDevice("ORB:Parvo11A:50");
    TestDevice* witness = addDevice("ORB:Parvo11A:51");
    device->setDeviceState(Qor_DeviceState_Open);
    const std::vector<uint8_t> close = InterComPeer::withUid(kPeerId, 0x91, 17, device->getUid());
    std::vector<uint8_t> shortOne = close;
    shortOne.resize(45);
    std::vector<uint8_t> foreignId = close;
    foreignId[0] = 'h';
    std::vector<uint8_t> opCode18 = close;
    opCode18[44] = 18;
    std::vector<uint8_t> truncated = close;
    // One byte short of the 174 a close request takes.
    truncated.resize(173);
    // The first three cases spoil the source address, the destination or both around a good
    // request; the others keep good addresses and spoil one thing in the datagram.
    sendThenSync({{"from the machine's network address", "10.213.0.1", "127.255.255.255", close},
                  {"to the machine's network address", "127.0.0.1", "10.213.0.1", close},
                  {"between network addresses", "10.213.0.1", "10.213.0.1", close},
                  {"45 bytes", "127.0.0.1", "127.255.255.255", shortOne},
                  {"wrong identifier", "127.0.0.1", "127.255.255.255", foreignId},
                  {"opcode 18", "127.0.0.1", "127.255.255.255", opCode18},
                  {"173 bytes", "127.0.0.1", "127.255.255.255", truncated}},
                 witness);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Open);
    // Counted by the receive thread under the device mutex.
    auto closeCalls = [device] {
        device->Qor_Mutex::lock();
        const int calls = device->closeCalls;
        device->Qor_Mutex::unlock();
        return calls;
    };
    // The state alone would not show a close followed by a new open, so the calls are counted as
    // well.
    EXPECT_EQ(closeCalls(), 0);

    // The same request over loopback to the loopback broadcast. (A unicast to 127.0.0.1
    // would reach only one of the sockets sharing the port.)
    ASSERT_TRUE(raw->send("127.0.0.1", "127.255.255.255", Qor_InterCom::getPort(), close));
    ASSERT_TRUE(waitUntil([&] { return closeCalls() == 1; }));
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);
}

TEST_F(InterComRawTest, OversizedAndForeignRepliesCompleteNothing) {
    Qor_InterCom* announcer = openAnnouncer();
    joinPeer(announcer);
    TestDevice* witness = addDevice("ORB:Parvo11A:52");
    std::vector<uint8_t> configuration;
    uint64_t answering = 0;
    auto request = std::async(std::launch::async, [&] {
        const bool ok =
            announcer->getDeviceConfigurationByUid("ORB:Busy:2", answering, configuration, 1500);
        return std::make_pair(ok, Qor_Object::getLastError());
    });
    const std::vector<uint8_t> asked = peer->receiveOpCode(13, 3000, kPeerId);
    ASSERT_EQ(asked.size(), 174u);
    const uint32_t frame = static_cast<uint32_t>(InterComPeer::readLe(asked, 40, 4));
    // A good answer that would complete the request at once. Sent with a network address on either
    // side it has to be dropped, or the request would return 3 bytes.
    const std::vector<uint8_t> whole = InterComPeer::chunk(kPeerId, frame, 0, 1, {1, 2, 3});
    std::vector<uint8_t> tooLong = whole;
    tooLong[52] = 0x91;  // data length 401
    tooLong[53] = 0x01;
    std::vector<uint8_t> oversized = whole;
    oversized.resize(1500, 0x5A);  // longer than any datagram: cut when read
    oversized[52] = 0xFF;          // and a data length of 65535
    oversized[53] = 0xFF;
    // 60000 chunks of 400 bytes would claim 24,000,000 bytes, so the count is refused before room
    // is made for it.
    const std::vector<uint8_t> beyondCap =
        InterComPeer::chunk(kPeerId, frame, 59999, 60000, std::vector<uint8_t>(400, 7));
    sendThenSync({{"from the machine's network address", "10.213.0.1", "127.255.255.255", whole},
                  {"to the machine's network address", "127.0.0.1", "10.213.0.1", whole},
                  {"data length 401", "127.0.0.1", "127.255.255.255", tooLong},
                  {"oversized reply", "127.0.0.1", "127.255.255.255", oversized},
                  {"count above the cap", "127.0.0.1", "127.255.255.255", beyondCap}},
                 witness);
    // The witness has shown that the cases were handled; what remains is for the request to run
    // out of its 1500 ms.
    const auto outcome = request.get();
    EXPECT_FALSE(outcome.first);
    EXPECT_EQ(outcome.second, Qor_Error_Qor_TimeOut);
    EXPECT_EQ(answering, 0u);
    EXPECT_TRUE(configuration.empty());
    EXPECT_TRUE(announcer->isRunning());
}

}  // namespace
