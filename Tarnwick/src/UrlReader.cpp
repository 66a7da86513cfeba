/*
 * Reads a resource into memory from http, https or a local file, under a size limit. readUrl()
 * chooses by scheme and answers only yes or no, while httpGet() also reports the status or an
 * error text. Redirects are followed by a loop in httpGet() and not by curl, so that scheme, host
 * and remaining time are checked again at each hop. isHttpsAddress() judges an address without
 * fetching it.
 */
#include "UrlReader.h"

#include <curl/curl.h>

#include <cctype>
#include <chrono>
#include <fstream>
#include <memory>

#include "Platform/CurlExitGate.h"
#include "Tarnwick/TarnwickSettings.h"

namespace Tarnwick {
namespace {

// As many hops as the platform readers commonly allow a plain resource read.
constexpr int kMaxRedirects = 5;

struct Sink {
    Bytes* out;
    std::size_t limit;
    bool tooLarge = false;
};

size_t collect(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    size_t n = size * count;
    // Tested before appending, so the body cannot pass the limit: with a limit of 10 and 8 bytes
    // held, a chunk of 3 is refused whole.
    if (sink->out->size() + n > sink->limit) {
        sink->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    sink->out->insert(sink->out->end(), data, data + n);
    return n;
}

// Decodes in a single pass and leaves a malformed escape as it stands: "a%20b" becomes "a b",
// "%zz" stays, and "%2541" becomes "%41".
std::string percentDecoded(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && std::isxdigit((unsigned char)text[i + 1]) &&
            std::isxdigit((unsigned char)text[i + 2])) {
            out += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

bool readLocal(const std::string& path, std::size_t sizeLimit, Bytes& out) {
    // A decoded "%00" would end the path early when the system opens it as a C string, and so name
    // another file.
    if (path.find('\0') != std::string::npos) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    // tellg() gives -1 on failure. Testing the size here keeps a file over the limit from being
    // allocated at all.
    if (size < 0 || static_cast<std::size_t>(size) > sizeLimit) return false;
    in.seekg(0);
    out.resize(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(out.data()), size);
    return static_cast<std::streamoff>(in.gcount()) == size;
}

std::string lowerScheme(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return scheme;
}

// The parser forgives a third slash and takes the path for the host.
bool hasHost(const std::string& url) {
    auto start = url.find("://");
    return start != std::string::npos && start + 3 < url.size() && url[start + 3] != '/' &&
           url[start + 3] != '\\';
}

bool isRedirect(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

// Sets answered only at the last return, for whatever status came, 404 included; the other returns
// carry an error text instead.
HttpAnswer httpGet(const HttpRequest& request) {
    Platform::CurlExitGate::initOnce();
    HttpAnswer answer;
    // Declared before the curl handle, so the handle is cleaned up before the pass is given back.
    const Platform::ExitGate::Pass pass(Platform::ExitGate::process());
    if (!pass) {
        answer.error = "the program is ending";
        return answer;
    }
    std::unique_ptr<CURL, void (*)(CURL*)> curl(curl_easy_init(), curl_easy_cleanup);
    if (!curl) {
        answer.error = "no HTTP client";
        return answer;
    }
    // One deadline for all hops: with 10,000 ms allowed and 4,000 spent on the first, the second
    // gets at most 6,000. The steady clock ignores changes to the system time.
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(request.timeoutMilliseconds);
    std::string url = request.url;
    std::string scheme = lowerScheme(url);
    for (int hop = 0;; ++hop) {
        if ((scheme != "https" && (scheme != "http" || request.httpsOnly)) || !hasHost(url)) {
            answer.error =
                hop == 0 ? "address not allowed: " + url : "redirect not allowed: " + url;
            return answer;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                        deadline - std::chrono::steady_clock::now())
                        .count();
        // To curl a time-out of 0 means no limit, so a spent deadline has to stop here.
        if (left <= 0) {
            answer.error = "time-out";
            return answer;
        }
        answer.body.clear();
        Sink sink{&answer.body, request.sizeLimit};
        CURL* c = curl.get();
        // Clears the options of the previous hop but keeps open connections, so each option has to
        // be set again below.
        curl_easy_reset(c);
        curl_easy_setopt(c, CURLOPT_URL, url.c_str());
        // Only this hop's scheme, and curl follows nothing by itself.
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, scheme.c_str());
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(c, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        if (!request.caFile.empty()) {
            curl_easy_setopt(c, CURLOPT_CAINFO, request.caFile.c_str());
            // Keeps curl from also consulting its default certificate directory beside the given
            // file.
            curl_easy_setopt(c, CURLOPT_CAPATH, nullptr);
        }
        Platform::CurlExitGate::stopAtExit(c);
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, collect);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
        CURLcode result = curl_easy_perform(c);
        // Comes before the general check, since curl reports the refused chunk merely as a write
        // error.
        if (sink.tooLarge) {
            answer.tooLarge = true;
            answer.error = "reply larger than " + std::to_string(request.sizeLimit) + " bytes";
            answer.body.clear();
            return answer;
        }
        if (result != CURLE_OK) {
            answer.error = curl_easy_strerror(result);
            answer.body.clear();
            return answer;
        }
        long status = 0;
        curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        // curl resolves a relative Location into a full address. The string belongs to the handle,
        // so it is copied before the next hop resets that.
        curl_easy_getinfo(c, CURLINFO_REDIRECT_URL, &location);
        // With maxRedirects at 5, hops 0 to 4 may be followed, which makes six requests at most. A
        // redirect status without a target falls through as a plain answer.
        if (isRedirect(status) && location && hop < request.maxRedirects) {
            std::string next = location;
            std::string nextScheme = lowerScheme(next);
            // Moving from http to https is allowed, the other way is not, even when httpsOnly is
            // off.
            if (scheme == "https" && nextScheme != "https") {
                answer.error = "redirect from https to " + next + " refused";
                answer.body.clear();
                return answer;
            }
            url = std::move(next);
            scheme = std::move(nextScheme);
            continue;
        }
        // With maxRedirects at 0 the caller gets the redirect itself as the answer, not an error.
        if (isRedirect(status) && location && request.maxRedirects > 0) {
            answer.error = "too many redirects";
            answer.body.clear();
            return answer;
        }
        answer.answered = true;
        answer.status = status;
        return answer;
    }
}

bool isHttpsAddress(const std::string& url) {
    std::unique_ptr<CURLU, void (*)(CURLU*)> parsed(curl_url(), curl_url_cleanup);
    // These text checks come first because the parser is lenient: it would forgive a third slash.
    // The parsed scheme and host are then checked as well.
    if (lowerScheme(url) != "https" || !hasHost(url)) return false;
    if (!parsed || url.find_first_of(" \t\r\n") != std::string::npos ||
        curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
        return false;
    }
    char* scheme = nullptr;
    char* host = nullptr;
    bool valid = curl_url_get(parsed.get(), CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                 curl_url_get(parsed.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK &&
                 std::string(scheme) == "https" && host[0] != '\0';
    // curl allocates both strings, so they go back through curl_free, which accepts null if a part
    // was not obtained.
    curl_free(scheme);
    curl_free(host);
    return valid;
}

bool readUrl(const std::string& url, long timeoutSeconds, std::size_t sizeLimit, Bytes& out) {
    out.clear();
    auto colon = url.find("://");
    if (colon == std::string::npos) return false;
    std::string scheme = url.substr(0, colon);
    for (auto& c : scheme) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (scheme == "file") {
        // file://host/path: only the local host, spelled empty or "localhost".
        std::string rest = url.substr(colon + 3);
        // Drops the 9 letters of the host and keeps the slash: "localhost/a/b" becomes "/a/b".
        if (rest.rfind("localhost/", 0) == 0) rest = rest.substr(9);
        if (rest.empty() || rest[0] != '/') return false;
        // The query is cut off before decoding, so an escaped "%3F" remains part of the file name.
        auto query = rest.find_first_of("?#");
        return readLocal(percentDecoded(rest.substr(0, query)), sizeLimit, out);
    }
    if (scheme != "http" && scheme != "https") return false;
    HttpRequest request;
    request.url = url;
    // A time-out of 0 or less fails before any request is sent. File reads do not use it.
    request.timeoutMilliseconds = timeoutSeconds * 1000;
    request.sizeLimit = sizeLimit;
    request.maxRedirects = kMaxRedirects;
    request.caFile = TarnwickSettings::caFile();
    HttpAnswer answer = httpGet(request);
    // An error page is not the resource asked for.
    if (!answer.answered || answer.status < 200 || answer.status > 299) return false;
    out = std::move(answer.body);
    return true;
}

}  // namespace Tarnwick
