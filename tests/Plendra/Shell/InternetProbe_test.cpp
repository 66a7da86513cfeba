#include "Shell/InternetProbe.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <future>
#include <thread>

#include "Platform/DispatchQueue.h"

using namespace Plendra;
using Clock = std::chrono::steady_clock;

namespace {

// A loopback socket on a free port: listening (and never answering) or closed.
struct LoopbackPort {
    int fd = -1;
    int port = 0;
    explicit LoopbackPort(bool listen) {
        fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t n = sizeof a;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
        if (listen) {
            ::listen(fd, 4);
        } else {
            ::close(fd);
            fd = -1;
        }
    }
    ~LoopbackPort() {
        if (fd >= 0) ::close(fd);
    }
};

// The answer through a queue of its own, so the calling thread is never held.
std::future<bool> ask(const InternetProbe& probe, Clock::duration* returnedAfter) {
    auto answer = std::make_shared<std::promise<bool>>();
    auto queue = Platform::DispatchQueue::makeSerial("probe answers");
    const auto start = Clock::now();
    probe.isInternetReachable([answer](bool ok) { answer->set_value(ok); }, queue);
    *returnedAfter = Clock::now() - start;
    return answer->get_future();
}

}  // namespace

TEST(InternetProbe, AnsweringServerIsReachable) {
    LoopbackPort free(false);
    const pid_t server = ::fork();
    if (server == 0) {
        ::execlp("python3", "python3", "-m", "http.server", "--bind", "127.0.0.1",
                 std::to_string(free.port).c_str(), "--directory", "/nonexistent-dir", nullptr);
        ::_exit(127);
    }
    InternetProbe probe("127.0.0.1", std::to_string(free.port));
    bool ok = false;
    for (int i = 0; i < 50 && !ok; ++i) {
        Clock::duration returned{};
        ok = ask(probe, &returned).get();  // any status, a 404 too, is an answer
        if (!ok) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ::kill(server, SIGTERM);
    ::waitpid(server, nullptr, 0);
    EXPECT_TRUE(ok);
}

TEST(InternetProbe, SilentListenerIsFalseWithinTheBoundWithoutHoldingTheCaller) {
    LoopbackPort silent(true);
    InternetProbe probe("127.0.0.1", std::to_string(silent.port));
    Clock::duration returned{};
    const auto start = Clock::now();
    auto answer = ask(probe, &returned);
    EXPECT_LT(returned, std::chrono::milliseconds(100));
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(4)), std::future_status::ready);
    EXPECT_FALSE(answer.get());
    const auto took = Clock::now() - start;
    EXPECT_GE(took, std::chrono::milliseconds(1800));
    EXPECT_LT(took, std::chrono::milliseconds(3000));
}

TEST(InternetProbe, ClosedPortOrNoSettingIsFalseAtOnce) {
    LoopbackPort closed(false);
    struct Case {
        const char* name;
        InternetProbe probe;
    };
    const Case cases[] = {{"closed port", InternetProbe("127.0.0.1", std::to_string(closed.port))},
                          {"no setting", InternetProbe("", "")},
                          {"a host name is never resolved", InternetProbe("localhost", "80")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Clock::duration returned{};
        const auto start = Clock::now();
        auto answer = ask(c.probe, &returned);
        ASSERT_EQ(answer.wait_for(std::chrono::milliseconds(500)), std::future_status::ready);
        EXPECT_FALSE(answer.get());
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(500));
    }
    EXPECT_TRUE(InternetProbe("", "").url().empty());
    EXPECT_TRUE(InternetProbe("localhost", "").url().empty());
}
