/*
 * Starts a Python HTTP or HTTPS server as a child process for a test and stops it when the object
 * dies. The constructor runs the script and reads the port from the first line of its output; the
 * port stays 0 if a step fails, so ready() has to be checked before url() is used. After that,
 * both sides talk through files in one folder: serve() writes the body and optional status and
 * delay files, and the request getters read a log there.
 */
#pragma once

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "TarnwickTestSupport.h"

extern char** environ;

namespace TarnwickTest {

// The python3 server of http_test_server.py on a loopback port, serving the
// files of `folder`; with `tls`, https with a certificate for 127.0.0.1 that
// openssl makes in the folder, its own authority (see caFile()).
class HttpTestServer {
public:
    HttpTestServer(const std::string& folder, bool tls) : m_folder(folder), m_tls(tls) {
        std::filesystem::create_directories(folder);
        std::string script = std::string(QOR_SOURCE_DIR) + "/tests/Tarnwick/http_test_server.py";
        std::vector<std::string> args = {"python3", script, folder};
        if (tls) {
            std::string command =
                "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes "
                "-days 2 -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                folder + "/key.pem' -out '" + caFile() + "' >/dev/null 2>&1";
            // Leaving here keeps the port at 0 and the pid at -1, so ready() is false and the
            // destructor has no process to stop.
            if (run(command) != 0) return;
            args.push_back(caFile());
            args.push_back(folder + "/key.pem");
        }
        // The pointers reach into the strings of args, which therefore must not grow or change
        // from here until the spawn.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        int pipe[2];
        if (::pipe(pipe) != 0) return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipe[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipe[0]);
        if (::posix_spawnp(&m_pid, "python3", &actions, nullptr, argv.data(), environ) != 0) {
            m_pid = -1;
        }
        // The parent's copy of the write end is closed before reading; otherwise a server that
        // died without printing a line would never give end of file and the read would block for
        // good.
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipe[1]);
        std::string line;
        char c;
        while (m_pid > 0 && ::read(pipe[0], &c, 1) == 1 && c != '\n') line += c;
        ::close(pipe[0]);
        m_port = std::atoi(line.c_str());
    }
    ~HttpTestServer() {
        // With a pid of -1, kill would signal every process it may reach, hence the check; the
        // wait reaps the child.
        if (m_pid > 0) {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    HttpTestServer(const HttpTestServer&) = delete;
    HttpTestServer& operator=(const HttpTestServer&) = delete;

    std::string caFile() const { return m_folder + "/cert.pem"; }
    bool ready() const { return m_port > 0; }
    int port() const { return m_port; }
    std::string url(const std::string& path) const {
        return std::string(m_tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(m_port) +
               path;
    }
    // Serves `body` under /name with the given status, after a delay.
    void serve(const std::string& name, const std::string& body, int status = 200,
               int delayMilliseconds = 0) const {
        std::ofstream(m_folder + "/" + name, std::ios::binary) << body;
        if (status != 200) std::ofstream(m_folder + "/" + name + ".status") << status;
        if (delayMilliseconds) {
            std::ofstream(m_folder + "/" + name + ".delay") << delayMilliseconds;
        }
    }
    // Requests seen so far.
    int requests() const {
        std::ifstream in(m_folder + "/requests.log");
        int n = 0;
        for (std::string line; std::getline(in, line);) ++n;
        return n;
    }
    // The path and query of the latest request; empty before any.
    std::string lastRequest() const {
        std::ifstream in(m_folder + "/requests.log");
        std::string last;
        for (std::string line; std::getline(in, line);) last = line;
        return last;
    }

private:
    std::string m_folder;
    bool m_tls;
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace TarnwickTest
