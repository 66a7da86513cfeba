// The upload body of a 10 MB project (base64 in a JSON object) against the
// plain base64 of the same bytes by nettle, in the same run.
#include <benchmark/benchmark.h>
#include <nettle/base64.h>

#include <random>
#include <string>

#include "Wayfernlink/Answers.h"

namespace {

const std::string& project() {
    static const std::string text = [] {
        std::string t;
        t.reserve(10'000'000);
        std::mt19937 random(7);
        while (t.size() < 10'000'000)
            t +=
                "<FIXTURE NAME=\"Par " + std::to_string(random() % 1000) + " é\" POSX=\"0.25\"/>\n";
        t.resize(10'000'000);
        return t;
    }();
    return text;
}

void UploadBody(benchmark::State& state) {
    project();  // made before the clock runs
    for (auto _ : state) {
        std::string body = Wayfernlink::uploadBody("Project", "tessaro_project", project());
        benchmark::DoNotOptimize(body.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(project().size()));
}
BENCHMARK(UploadBody)->Unit(benchmark::kMillisecond);

void PlainBase64(benchmark::State& state) {
    const std::string& text = project();
    std::string out(BASE64_ENCODE_RAW_LENGTH(text.size()), '\0');
    for (auto _ : state) {
        base64_encode_raw(reinterpret_cast<char*>(out.data()), text.size(),
                          reinterpret_cast<const uint8_t*>(text.data()));
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(text.size()));
}
BENCHMARK(PlainBase64)->Unit(benchmark::kMillisecond);

void OurBase64(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = Wayfernlink::base64(project());
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(project().size()));
}
BENCHMARK(OurBase64)->Unit(benchmark::kMillisecond);

}  // namespace
