/*
 * Creates, configures and deletes a network namespace through the ip tool, and runs test code
 * inside it. Names are made of prefix, process id and a counter, such as "qortest-1234-0", which
 * lets a later run tell whose owner is gone. An empty _name means nothing was created or needs
 * deleting, while _ready also requires that loopback came up.
 */
#include "support/Network/TestNetNamespace.h"

#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <thread>

namespace {
// QOR_TEST_NETNS_PREFIX names a run's namespaces apart from those of other runs on the host.
const std::string& prefix() {
    static const std::string value = [] {
        const char* given = std::getenv("QOR_TEST_NETNS_PREFIX");
        return std::string(given && *given ? given : "qortest-");
    }();
    return value;
}

bool runCommand(const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// Namespaces left by an earlier run that died before it could clean up.
void removeStaleNamespaces() {
    DIR* folder = opendir("/run/netns");
    if (!folder) return;
    while (dirent* entry = readdir(folder)) {
        const std::string name = entry->d_name;
        if (name.rfind(prefix(), 0) != 0) continue;
        // atoi stops at the dash: "1234-0" gives 1234. A name without a number there gives 0 and
        // is left alone.
        const int pid = std::atoi(name.c_str() + prefix().size());
        // Signal 0 delivers nothing and only probes whether the process exists.
        if (pid > 0 && pid != getpid() && kill(pid, 0) != 0)
            runCommand("timeout 10 ip netns del " + name);
    }
    closedir(folder);
}
}  // namespace

std::string TestNetNamespace::unavailableReason() {
    if (geteuid() != 0) return "network namespaces need root";
    if (!runCommand("command -v ip")) return "the ip tool is missing";
    return std::string();
}

TestNetNamespace::TestNetNamespace() {
    static std::atomic<unsigned> counter{0};
    if (!unavailableReason().empty()) return;
    removeStaleNamespaces();
    _name = prefix() + std::to_string(getpid()) + "-" + std::to_string(counter++);
    // A new namespace starts with its loopback down. The ip call relies on _name alone, because
    // _ready is not set yet.
    _ready = runCommand("timeout 10 ip netns add " + _name) && ip("link set lo up");
}

TestNetNamespace::~TestNetNamespace() {
    if (!_name.empty()) runCommand("timeout 10 ip netns del " + _name);
}

bool TestNetNamespace::ip(const std::string& arguments) const {
    return !_name.empty() && runCommand("timeout 10 ip -n " + _name + " " + arguments);
}

bool TestNetNamespace::addVethPair(const std::vector<std::string>& addressesOnVa,
                                   bool defaultRoute) const {
    if (!ip("link add va type veth peer name vb")) return false;
    // The pair cuts what the library hands it whole (UDP segmentation) before a capture
    // reads it, as a wire carries it.
    if (!ip("link set va gso_max_segs 1") || !ip("link set vb gso_max_segs 1")) return false;
    for (const std::string& address : addressesOnVa)
        if (!ip("addr add " + address + " dev va")) return false;
    if (!ip("link set va up") || !ip("link set vb up")) return false;
    // The route comes last, as the kernel refuses one through an interface that is down.
    return !defaultRoute || ip("route add default dev va");
}

// True means that body ran in the namespace, not that its work succeeded. An exception leaving
// body would end the program, as it runs on a thread of its own.
bool TestNetNamespace::run(const std::function<void()>& body) const {
    if (!_ready) return false;
    bool entered = false;
    // setns moves only the calling thread, so a short-lived one enters and the test's thread stays
    // where it is. Sockets that body opens keep belonging to the namespace afterwards.
    std::thread worker([&] {
        const int fd = open(("/run/netns/" + _name).c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return;
        entered = setns(fd, CLONE_NEWNET) == 0;
        close(fd);
        if (entered) body();
    });
    worker.join();
    return entered;
}
