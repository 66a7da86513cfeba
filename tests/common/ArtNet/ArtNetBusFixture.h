/*
 * Gives tests a running library and Art-Net bus in a network namespace of their own, with peers
 * that send real datagrams to it. SetUp moves the test's thread into the namespace before the
 * library is made, and TearDown undoes the steps in an order that matters: bus, library, error
 * stream, namespace, peers, host. A test adds peers with addPeer, builds a reply with pollReply,
 * sends it with sendFrom and then uses waitUntil, because the library receives on a thread of its
 * own. Lines the library reports are collected and read through errorLines.
 */
#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "ArtNet/Qor_ArtNetBus.h"
#include "ArtNetPeers.h"
#include "Network/Qor_NetworksManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MasterObject.h"
#include "Runtime/Qor_MutexLocker.h"

// Gives one answer to every arrival and departure, and counts the departures.
struct AnsweringHotPlug : Qor_Bus::CallBackHotPlug {
    explicit AnsweringHotPlug(bool answer) : answer(answer) {}
    bool onDeviceArrival(Qor_Device*, Qor_SupportState, const Qor_BusType&, const std::string&,
                         const std::string&) override {
        return answer;
    }
    bool onDeviceLeft(Qor_Device*, const Qor_BusType&) override {
        ++departures;
        return answer;
    }
    void onDeviceListChanged() override {}
    const bool answer;
    // Atomic so that a test can read it while a library thread is counting.
    std::atomic<int> departures{0};
};

// The library and an Art-Net bus inside a namespace of the test's own (entered before the
// library exists, so every library thread starts there): the host is 10.78.0.1 on a bridge,
// each peer another address in a namespace of its own. Nothing leaves the namespaces.
class ArtNetBusFixture : public ::testing::Test {
public:
    static bool waitUntil(const std::function<bool()>& condition, uint64_t timeOutMs = 5000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeOutMs);
        // The condition is tried before the clock is looked at, so one that already holds succeeds
        // even with a time-out of 0. The steady clock keeps the wait independent of changes to the
        // system time.
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    }

    // A UDP socket of the calling thread's namespace on port 6454 of `address` (shared with
    // others, broadcasts allowed); `bound` tells whether the bind took.
    static int artNetSocket(const char* address, bool* bound = nullptr) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        const int one = 1;
        setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &one, sizeof one);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_port = htons(6454);
        inet_pton(AF_INET, address, &local.sin_addr);
        // A failed bind still gives back an open descriptor, which the caller has to close; only
        // bound tells the difference.
        const bool took = ::bind(fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) == 0;
        if (bound) *bound = took;
        return fd;
    }

protected:
    void SetUp() override {
        const std::string reason = TestNetNamespace::unavailableReason();
        if (!reason.empty()) GTEST_SKIP() << reason;
        host = std::make_unique<TestNetNamespace>();
        ASSERT_TRUE(host->isReady());
        ASSERT_TRUE(ArtNetPeers::makeBridge(*host));
        // Uses thread-self and not self, because setns moves just the calling thread. This
        // descriptor is the way back for TearDown.
        _original = open("/proc/thread-self/ns/net", O_RDONLY | O_CLOEXEC);
        const int target = open(("/run/netns/" + host->name()).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(_original, 0);
        ASSERT_GE(target, 0);
        const bool entered = setns(target, CLONE_NEWNET) == 0;
        ::close(target);
        ASSERT_TRUE(entered);
        _previousErrors = Qor_MasterObject::instance().errorStream();
        // Set before the library is made, so that the lines of its start are collected too.
        Qor_Object::setClassErrorStream(&_errors);
        library = Qor_Qorstack::getInstance();
        ASSERT_NE(library, nullptr);
        library->getNetworksManager()->getUsedNetworks(true);
        bus = new Qor_ArtNetBus();
    }

    void TearDown() override {
        // GoogleTest also calls TearDown after a SetUp that failed or skipped, so each step first
        // checks that its part was made.
        if (bus) {
            // Called while the bus is still whole, before any destructor runs.
            bus->pAboutToBeDestroyed();
            delete bus;
            bus = nullptr;
        }
        if (Qor_Qorstack::pInstance()) Qor_Qorstack::destroyInstance();
        // Put back only after the library is gone: its last lines still go to _errors, which ends
        // with this fixture.
        if (_previousErrors) Qor_Object::setClassErrorStream(_previousErrors);
        if (_original >= 0) {
            // The next test in this process runs on the same thread, so the thread must leave
            // before the namespace is dropped.
            EXPECT_EQ(setns(_original, CLONE_NEWNET), 0);
            ::close(_original);
            _original = -1;
        }
        // Peers were made from the host, so they go before it.
        peers.clear();
        host.reset();
    }

    ArtNetPeers::Peer* addPeer(int last) {
        auto peer = ArtNetPeers::addPeer(*host, last);
        if (!peer) return nullptr;
        peers.push_back(std::move(peer));
        library->getNetworksManager()->getUsedNetworks(true);
        // The fixture keeps ownership. The pointer stays good when more peers are added, since the
        // vector moves only the unique_ptrs.
        return peers.back().get();
    }

    // Sends one datagram to 10.78.0.1:6454 from inside a peer, from its port 6454.
    static bool sendFrom(const ArtNetPeers::Peer& peer, const std::vector<uint8_t>& bytes,
                         const std::string& to = "10.78.0.1") {
        bool sent = false;
        peer.ns->run([&] {
            const int fd = artNetSocket("0.0.0.0");
            if (fd < 0) return;
            sockaddr_in target{};
            target.sin_family = AF_INET;
            target.sin_port = htons(6454);
            inet_pton(AF_INET, to.c_str(), &target.sin_addr);
            // Anything but the whole datagram counts as not sent.
            sent = sendto(fd, bytes.data(), bytes.size(), 0,
                          reinterpret_cast<const sockaddr*>(&target),
                          sizeof target) == static_cast<ssize_t>(bytes.size());
            ::close(fd);
        });
        return sent;
    }

    // An ArtPollReply of a node at 10.78.0.<last> with this MAC and names.
    static std::vector<uint8_t> pollReply(int last, const std::vector<uint8_t>& mac,
                                          const std::string& shortName, int ipLast = -1) {
        std::vector<uint8_t> bytes(239, 0);
        const char id[] = "Art-Net";
        // Eight bytes: the seven letters and the terminating zero, which belongs to the Art-Net
        // header.
        std::copy(id, id + 8, bytes.begin());
        // The opcode goes low byte first: 00 21 is 0x2100, ArtPollReply.
        bytes[8] = 0x00;
        bytes[9] = 0x21;
        bytes[10] = 10;
        bytes[11] = 78;
        bytes[12] = 0;
        // With ipLast a reply can name an address other than that of last; -1 leaves them equal.
        bytes[13] = static_cast<uint8_t>(ipLast < 0 ? last : ipLast);
        // The port goes low byte first as well: 6454 is 0x1936.
        bytes[14] = 0x36;
        bytes[15] = 0x19;
        // The field has 18 bytes with its terminator, so a name may have at most 17 characters; a
        // longer one runs into the long name at 44. The zeros of the vector end it.
        std::copy(shortName.begin(), shortName.end(), bytes.begin() + 26);
        // One port, able to work as input and output, with 1 as its output universe.
        bytes[173] = 1;
        bytes[174] = 0xC0;
        bytes[190] = 1;
        // Six bytes are expected, as more would overwrite the fields that follow.
        std::copy(mac.begin(), mac.end(), bytes.begin() + 201);
        return bytes;
    }

    // Read under the lock the library writes its lines under: the receive thread writes them.
    std::string errorLines() const {
        Qor_MutexLocker locker(Qor_Debug::streamMutex());
        return _errors.str();
    }

    std::unique_ptr<TestNetNamespace> host;
    std::vector<std::unique_ptr<ArtNetPeers::Peer>> peers;
    Qor_Qorstack* library = nullptr;
    Qor_ArtNetBus* bus = nullptr;

private:
    int _original = -1;
    std::ostringstream _errors;
    std::ostream* _previousErrors = nullptr;
};
