#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>

#include "Shell/InternetProbe.h"

namespace ShellTest {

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
    LoopbackPort(const LoopbackPort&) = delete;
    LoopbackPort& operator=(const LoopbackPort&) = delete;
};

// Python's HTTP server on 127.0.0.1 (any status it gives is an answer); stopped on
// destruction.
struct AnsweringServer {
    LoopbackPort free{false};
    pid_t pid = -1;
    AnsweringServer() {
        pid = ::fork();
        if (pid == 0) {
            ::execlp("python3", "python3", "-m", "http.server", "--bind", "127.0.0.1",
                     std::to_string(free.port).c_str(), "--directory", "/nonexistent-dir", nullptr);
            ::_exit(127);
        }
    }
    ~AnsweringServer() {
        if (pid > 0) {
            ::kill(pid, SIGTERM);
            ::waitpid(pid, nullptr, 0);
        }
    }
    AnsweringServer(const AnsweringServer&) = delete;
    AnsweringServer& operator=(const AnsweringServer&) = delete;
    Plendra::InternetProbe probe() const {
        return Plendra::InternetProbe("127.0.0.1", std::to_string(free.port));
    }
    // The server is up once a probe gets an answer; at most 5 s.
    bool waitUntilAnswering() const {
        for (int i = 0; i < 50; ++i) {
            if (probe().isInternetReachableNow()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return false;
    }
};

}  // namespace ShellTest
