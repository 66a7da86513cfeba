#pragma once

#include <fcntl.h>
#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace TarnwickTest {

inline bool sh(const std::string& command) {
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

}  // namespace TarnwickTest
