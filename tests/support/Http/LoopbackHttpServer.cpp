#include "support/Http/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>

namespace {

constexpr size_t MaxHeadBytes = 64 * 1024;
constexpr size_t MaxBodyBytes = 4 * 1024 * 1024;

int listenOnLoopback(uint16_t& port) {
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 16) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(address.sin_port);
    return fd;
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

std::string LoopbackHttpServer::Request::header(const std::string& name) const {
    const auto found = headers.find(lower(name));
    return found == headers.end() ? std::string() : found->second;
}

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : _handler(std::move(handler)) {
    _listener = listenOnLoopback(_port);
    if (_listener >= 0) _thread = std::thread([this] { serve(); });
}

LoopbackHttpServer::~LoopbackHttpServer() {
    _stop = true;
    if (_thread.joinable()) _thread.join();
    if (_listener >= 0) ::close(_listener);
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(_mutex);
    return _requests;
}

std::string LoopbackHttpServer::reply(int status, const std::string& body,
                                      const std::string& extraHeaders) {
    return "HTTP/1.1 " + std::to_string(status) +
           " Test\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

uint16_t LoopbackHttpServer::unusedPort() {
    uint16_t port = 0;
    const int fd = listenOnLoopback(port);
    if (fd >= 0) ::close(fd);
    return port;
}

void LoopbackHttpServer::serve() {
    while (!_stop) {
        pollfd entry{_listener, POLLIN, 0};
        if (poll(&entry, 1, 50) <= 0) continue;
        const int client = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0) continue;
        ++_connections;
        handle(client);
        ::close(client);
    }
}

void LoopbackHttpServer::handle(int client) {
    timeval timeout{5, 0};
    setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    std::string data;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    while ((headEnd = data.find("\r\n\r\n")) == std::string::npos && data.size() < MaxHeadBytes) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) return;
        data.append(buffer, static_cast<size_t>(got));
    }
    if (headEnd == std::string::npos) return;
    Request request;
    const std::string head = data.substr(0, headEnd);
    size_t lineEnd = head.find("\r\n");
    const std::string requestLine = head.substr(0, lineEnd);
    const size_t first = requestLine.find(' ');
    const size_t second = requestLine.find(' ', first + 1);
    request.method = requestLine.substr(0, first);
    request.target = requestLine.substr(first + 1, second - first - 1);
    while (lineEnd != std::string::npos) {
        const size_t start = lineEnd + 2;
        lineEnd = head.find("\r\n", start);
        const std::string line = head.substr(start, lineEnd - start);
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = lower(line.substr(0, colon));
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        std::string& slot = request.headers[name];
        slot = slot.empty() ? value : slot + "\n" + value;
    }
    if (lower(request.header("Expect")) == "100-continue") {
        const char proceed[] = "HTTP/1.1 100 Continue\r\n\r\n";
        send(client, proceed, sizeof proceed - 1, MSG_NOSIGNAL);
    }
    const size_t length = std::min<size_t>(
        MaxBodyBytes, std::strtoul(request.header("Content-Length").c_str(), nullptr, 10));
    request.body = data.substr(headEnd + 4);
    while (request.body.size() < length) {
        const ssize_t got = recv(client, buffer, sizeof buffer, 0);
        if (got <= 0) break;
        request.body.append(buffer, static_cast<size_t>(got));
    }
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _requests.push_back(request);
    }
    const std::string answer = _handler(request);
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(_delayMs.load());
    while (!_stop && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    size_t sent = 0;
    while (sent < answer.size()) {
        const ssize_t put = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
        if (put <= 0) break;
        sent += static_cast<size_t>(put);
    }
}
