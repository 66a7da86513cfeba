// The main thread's longest stall while a listing of 100,000 records (about 20 MB, refused
// for its count) and a 32 MiB project download are answered by the loopback test server,
// against the same two answers fetched with plain libcurl on threads of their own and handed
// to the main queue as raw bytes.
#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "Platform/DispatchQueue.h"
#include "Wayfernlink/WayfernManager.h"
#include "support/CloudServer/CloudServer.h"

namespace {

using Clock = std::chrono::steady_clock;

// The main queue: runs posted work and keeps the longest a piece of it took.
class StallLoop {
public:
    StallLoop() {
        Platform::DispatchQueue::setMainExecutor([this](Platform::DispatchQueue::Work work) {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_posted.push_back(std::move(work));
            m_wake.notify_all();
        });
    }
    // The longest piece of work, in milliseconds, until `done` holds; -1 when time ran out.
    template <class Done>
    double runUntil(Done done) {
        double longest = 0;
        auto end = Clock::now() + std::chrono::seconds(60);
        std::unique_lock<std::mutex> lock(m_mutex);
        while (!done()) {
            if (!m_wake.wait_until(lock, end, [&] { return !m_posted.empty(); })) return -1;
            auto work = std::move(m_posted.front());
            m_posted.pop_front();
            lock.unlock();
            auto start = Clock::now();
            work();
            work = nullptr;  // what it held is freed inside the piece
            longest = std::max(
                longest, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            lock.lock();
        }
        return longest;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Platform::DispatchQueue::Work> m_posted;
};

struct Setup {
    CloudTest::TestCertificates certificates;
    CloudTest::CloudServer server{certificates.cert, certificates.key};
    std::string config = CloudTest::tempFolder("bench-config");
    StallLoop loop;
    Setup() {
        ::setenv("WAYFERNLINK_ACCOUNT_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_API_SERVER", server.base().c_str(), 1);
        ::setenv("WAYFERNLINK_CA_FILE", certificates.ca.c_str(), 1);
        ::setenv("WAYFERNLINK_CONFIG_DIR", config.c_str(), 1);
        server.setMode("big");
    }
    ~Setup() { std::filesystem::remove_all(config); }
    std::string listUrl() const {
        return server.base() + "/V2/CFS/Files/?deepField=type.typeName&deepValue=tessaro_project";
    }
    std::string contentUrl() const { return server.base() + "/content/project"; }
};

Setup& setup() {
    static Setup shared;  // its server ends with the program
    return shared;
}

void CloudAnswers(benchmark::State& state) {
    auto& s = setup();
    auto manager = std::make_shared<Wayfernlink::WayfernManager>();
    double longest = 0;
    for (auto _ : state) {
        bool listed = false, loaded = false, refused = false;
        std::size_t bytes = 0;
        manager->getListOfFiles("token", "tessaro_project", [&](bool ok, const nlohmann::json&) {
            refused = !ok;
            listed = true;
        });
        manager->loadFile("token", s.contentUrl(), [&](bool, const std::string& text) {
            bytes = text.size();
            loaded = true;
        });
        double stall = s.loop.runUntil([&] { return listed && loaded; });
        if (stall < 0 || !refused || bytes != 32u << 20) {
            state.SkipWithError("the answers did not arrive as expected");
            return;
        }
        longest = std::max(longest, stall);
    }
    state.counters["stall_ms"] = longest;
}
BENCHMARK(CloudAnswers)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

size_t collect(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// The body of a GET, by libcurl alone, handed as it came to the main queue.
void fetchToMain(const std::string& url, const std::string& ca, std::string* into, bool* done) {
    std::string body;
    CURL* curl = curl_easy_init();
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    Platform::DispatchQueue::main()->async([body = std::move(body), into, done]() mutable {
        into->swap(body);
        *done = true;
    });
}

void RawAnswersBaseline(benchmark::State& state) {
    auto& s = setup();
    double longest = 0;
    for (auto _ : state) {
        std::string list, content;
        bool listed = false, loaded = false;
        std::thread a(fetchToMain, s.listUrl(), s.certificates.ca, &list, &listed);
        std::thread b(fetchToMain, s.contentUrl(), s.certificates.ca, &content, &loaded);
        double stall = s.loop.runUntil([&] { return listed && loaded; });
        a.join();
        b.join();
        if (stall < 0 || content.size() != 32u << 20 || list.size() < 10'000'000) {
            state.SkipWithError("the answers did not arrive as expected");
            return;
        }
        longest = std::max(longest, stall);
    }
    state.counters["stall_ms"] = longest;
}
BENCHMARK(RawAnswersBaseline)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace
