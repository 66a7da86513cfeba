#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A small HTTP/1.1 server on 127.0.0.1 (a free port) for tests: one connection at a time,
// one request per connection; the handler gives the raw bytes sent back, after which the
// connection is closed. Written on plain sockets, apart from the library's own.
class LoopbackHttpServer {
public:
    struct Request {
        std::string method;
        std::string target;
        // Names in lower case; a repeated name keeps every value, joined by "\n".
        std::map<std::string, std::string> headers;
        std::string body;
        std::string header(const std::string& name) const;
    };
    using Handler = std::function<std::string(const Request&)>;

    explicit LoopbackHttpServer(Handler handler);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return _listener >= 0; }
    uint16_t port() const { return _port; }
    std::vector<Request> requests() const;
    int connections() const { return _connections.load(); }
    // Waits this long (in steps, ended early by destruction) before each reply.
    void setReplyDelay(int milliseconds) { _delayMs = milliseconds; }

    // A complete reply with "Content-Length" and "Connection: close".
    static std::string reply(int status, const std::string& body,
                             const std::string& extraHeaders = std::string());
    // A port on which nothing listens (bound, then released).
    static uint16_t unusedPort();

private:
    void serve();
    void handle(int client);

    Handler _handler;
    int _listener = -1;
    uint16_t _port = 0;
    std::atomic<bool> _stop{false};
    std::atomic<int> _connections{0};
    std::atomic<int> _delayMs{0};
    mutable std::mutex _mutex;
    std::vector<Request> _requests;
    std::thread _thread;
};
