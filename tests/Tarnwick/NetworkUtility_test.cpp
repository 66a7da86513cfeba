#include "Tarnwick/NetworkUtility.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Tarnwick/OlderDeviceSettings.h"

namespace {

bool sh(const std::string& command) {
    return std::system(("timeout 10 " + command + " >/dev/null 2>&1").c_str()) == 0;
}

// A network namespace of the test's own with a veth pair va/vb up, gone with the object.
// QOR_TEST_NETNS_PREFIX names it apart from those of other runs on the host.
class Namespace {
public:
    Namespace() {
        const char* prefix = std::getenv("QOR_TEST_NETNS_PREFIX");
        name = std::string(prefix && *prefix ? prefix : "qortest-") + "tw" +
               std::to_string(::getpid());
        ready = sh("ip netns add " + name) && ip("link set lo up") &&
                ip("link add va type veth peer name vb") && ip("link set va up") &&
                ip("link set vb up");
    }
    ~Namespace() { sh("ip netns del " + name); }
    bool ip(const std::string& arguments) const { return sh("ip -n " + name + " " + arguments); }
    // Runs body on a thread inside the namespace; false when it could not enter.
    bool run(const std::function<void()>& body) const {
        bool entered = false;
        std::thread([&] {
            const int fd = ::open(("/run/netns/" + name).c_str(), O_RDONLY | O_CLOEXEC);
            if (fd < 0) return;
            entered = ::setns(fd, CLONE_NEWNET) == 0;
            ::close(fd);
            if (entered) body();
        }).join();
        return entered;
    }
    std::string name;
    bool ready = false;
};

// An address set without a broadcast attribute ("ip addr add 10.79.0.1/24") reports
// itself as its broadcast address, yet its subnet's broadcast is routed all the same:
// discovery takes it from the mask. /31 and /32 networks have none.
TEST(TarnwickNetworkUtility, BroadcastOfAnAddressSetWithoutOne) {
    if (::geteuid() != 0 || std::system("command -v ip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and the ip tool";
    const struct {
        std::vector<std::string> addresses;
        const char *local, *broadcast;
    } cases[] = {
        {{"10.79.0.1/24"}, "10.79.0.1", "10.79.0.255"},
        {{"2.0.0.9/8"}, "2.0.0.9", "2.255.255.255"},
        {{"10.79.0.1/24 brd 10.79.0.127"}, "10.79.0.1", "10.79.0.127"},
        {{"192.168.9.1/32"}, "error", "255.255.255.255"},
        {{"10.80.0.0/31"}, "error", "255.255.255.255"},
        {{"192.168.9.1/32", "169.254.7.7/16"}, "169.254.7.7", "169.254.255.255"},
    };
    Tarnwick::OlderDeviceSettings::setInterfaceName("");
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.addresses.front());
        Namespace ns;
        ASSERT_TRUE(ns.ready);
        for (const std::string& address : entry.addresses)
            ASSERT_TRUE(ns.ip("addr add " + address + " dev va"));
        std::string local, broadcast, named;
        ASSERT_TRUE(ns.run([&] {
            local = Tarnwick::NetworkUtility::getLocalAddress();
            broadcast = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
            Tarnwick::OlderDeviceSettings::setInterfaceName("va");
            named = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
            Tarnwick::OlderDeviceSettings::setInterfaceName("");
        }));
        EXPECT_EQ(local, entry.local);
        EXPECT_EQ(broadcast, entry.broadcast);
        EXPECT_EQ(named, entry.broadcast);
    }
}

// An adapter taken down keeps its address and its place first in the list, but carries no
// poll: unnamed, discovery takes the next adapter that is up.
TEST(TarnwickNetworkUtility, AnAdapterDownButKeepingItsAddressIsPassedOver) {
    if (::geteuid() != 0 || std::system("command -v ip >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "needs root and the ip tool";
    Namespace ns;
    ASSERT_TRUE(ns.ready);
    ASSERT_TRUE(ns.ip("addr add 10.5.0.1/16 dev va"));
    ASSERT_TRUE(ns.ip("link set va down"));
    ASSERT_TRUE(ns.ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(ns.ip("addr add 192.168.1.20/24 dev h14c"));
    ASSERT_TRUE(ns.ip("link set h14c up"));
    ASSERT_TRUE(ns.ip("link set h14d up"));
    Tarnwick::OlderDeviceSettings::setInterfaceName("");
    std::string local, broadcast;
    ASSERT_TRUE(ns.run([&] {
        local = Tarnwick::NetworkUtility::getLocalAddress();
        broadcast = Tarnwick::NetworkUtility::getNetworkIPBroadcast();
    }));
    EXPECT_EQ(local, "192.168.1.20");
    EXPECT_EQ(broadcast, "192.168.1.255");
}

}  // namespace
