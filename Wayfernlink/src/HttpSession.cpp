#include "HttpSession.h"

#include <curl/curl.h>

#include <algorithm>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>

#include "Platform/CurlExitGate.h"
#include "Platform/DispatchQueue.h"
#include "Wayfernlink/Answers.h"
#include "Wayfernlink/Endpoints.h"

namespace Wayfernlink {
namespace {

struct Sink {
    std::string body;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t bytes = size * count;
    if (sink->body.size() + bytes > kMaxAnswerBytes) {
        sink->tooLarge = true;
        return 0;  // ends the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

// The longest a request may take as a whole, in seconds: a server that trickles
// its answer byte by byte holds it no longer.
long requestLimitSeconds() {
    const std::string text = setting("WAYFERNLINK_REQUEST_SECONDS");
    long seconds = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), seconds);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || seconds < 1 ||
        seconds > 3600)
        return kDefaultRequestSeconds;
    return seconds;
}

// The cloud's own workers, as many as the process's pool has: a server that holds its answers
// holds these, never the workers the rest of the program shares. Kept for the life of the
// process, as that pool: a request may still end during the exit.
const std::shared_ptr<Platform::DispatchQueue>& requestWorkers() {
    static auto* workers =
        new std::shared_ptr<Platform::DispatchQueue>(Platform::DispatchQueue::makePool(
            "cloud-requests", std::clamp(std::thread::hardware_concurrency(), 2u, 8u)));
    return *workers;
}

}  // namespace

HttpAnswer HttpSession::perform(const HttpRequest& request) {
    Platform::CurlExitGate::initOnce();
    HttpAnswer answer;
    const Platform::ExitGate::Pass pass(Platform::ExitGate::process());
    if (!pass) {
        answer.error = "the program is ending";
        return answer;
    }
    auto url = Url::parse(request.url);
    if (!url || url->scheme != "https") {
        answer.error = "unsupported URL";
        return answer;
    }
    // A line break would end the field and start others of the text's own making.
    for (const auto& header : request.headers)
        if (header.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
            answer.error = "a header field holds a line break";
            return answer;
        }
    CURL* curl = curl_easy_init();
    if (!curl) {
        answer.error = "no HTTP client";
        return answer;
    }
    Sink sink;
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, "Accept: */*");
    headers = curl_slist_append(headers, "Expect:");
    for (const auto& header : request.headers) headers = curl_slist_append(headers, header.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "POST" || request.method == "PUT") {
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(request.body.size()));
    } else if (request.method == "GET") {
        curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // A redirect to another host or port gets no Authorization header.
    curl_easy_setopt(curl, CURLOPT_UNRESTRICTED_AUTH, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    std::string caFile = setting("WAYFERNLINK_CA_FILE");
    if (!caFile.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.c_str());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 5L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 5L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, requestLimitSeconds());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(kMaxAnswerBytes));
    Platform::CurlExitGate::stopAtExit(curl);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        answer.transported = true;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
        char* type = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
            answer.contentType = type;
        answer.body = std::move(sink.body);
    } else {
        answer.error = sink.tooLarge ? "answer too large" : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return answer;
}

void HttpSession::send(HttpRequest request, Reader onWorker) {
    auto self = shared_from_this();
    const std::shared_ptr<Platform::DispatchQueue>* workers = nullptr;
    try {
        workers = &requestWorkers();
    } catch (const std::system_error& refused) {
        // The system made none of the workers (memory or the thread limit run out): the request
        // fails as one not sent, read on the main queue, and a later one makes them again.
        HttpAnswer answer;
        answer.error = std::string("no worker for the request: ") + refused.what();
        Platform::DispatchQueue::main()->async(
            [onWorker = std::move(onWorker), answer = std::move(answer)]() mutable {
                if (MainWork work = onWorker(std::move(answer))) work();
            });
        return;
    }
    (*workers)->async(
        [self, request = std::move(request), onWorker = std::move(onWorker)]() mutable {
            MainWork work = onWorker(perform(request));
            if (work) Platform::DispatchQueue::main()->async(std::move(work));
        });
}

}  // namespace Wayfernlink
