#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Wayfernlink {

inline constexpr long kDefaultRequestSeconds = 60;

struct HttpRequest {
    std::string method = "GET";
    std::string url;
    std::vector<std::string> headers;  // "Name: value"
    std::string body;
};

struct HttpAnswer {
    bool transported = false;  // an answer arrived
    std::string error;         // why not, or why it was cut
    long status = 0;
    std::string contentType;
    std::string body;
    bool accepted() const { return transported && status >= 200 && status < 300; }
};

// One request per call, run by libcurl on a worker of the cloud's own, which also reads
// the answer: only the work the reader returns runs on the main queue, so a large
// answer is parsed and freed off it. https only, the peer verified
// (WAYFERNLINK_CA_FILE names the trusted roots when set), at most 5 https
// redirects, 5 s to connect and then at least 1 byte in any 5 s, answers up to
// kMaxAnswerBytes, and the whole request within WAYFERNLINK_REQUEST_SECONDS
// (1 to 3600; kDefaultRequestSeconds when unset or not such a number).
class HttpSession : public std::enable_shared_from_this<HttpSession> {
public:
    using MainWork = std::function<void()>;
    // Reads the answer on the worker; what it returns (none: nothing) runs on the main queue.
    using Reader = std::function<MainWork(HttpAnswer)>;
    void send(HttpRequest request, Reader onWorker);
    // For the benefit of tests and diagnostics: the answer on the calling thread.
    static HttpAnswer perform(const HttpRequest& request);
};

}  // namespace Wayfernlink
