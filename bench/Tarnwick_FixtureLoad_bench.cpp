// Start-up cost of the fixture library: deciphering and parsing 200 fixture
// files of about 50 KB, and the cipher's throughput on its own.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "Platform/Folders.h"
#include "Tarnwick/ARACrypt.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/TarnwickSettings.h"

using namespace Tarnwick;

namespace {

// A fixture of about 50 KB: one mode of channels, each with a run of presets.
std::string fixtureXml(int index) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<TOVFILE TYPE=\"FYXLIBRARY\" VERSION=\"3\">"
        "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"Bench " +
        std::to_string(index) +
        "\" FYXAMPLIPAN=\"540\" FYXAMPLITILT=\"270\" FYXLAMPTYPE=\"LED\"/>"
        "<FYXMODES FYXNBMODE=\"1\"><FYXMODE>";
    int channel = 0;
    while (xml.size() < 50 * 1024) {
        xml += "<FYXCHANNEL FYXCHANNELNAME=\"Channel " + std::to_string(channel) +
               "\" FYXCHANNELTYPE=\"" + std::to_string(channel % 37) + "\"><FYXPRESETS>";
        for (int p = 0; p < 8; ++p) {
            xml += "<FYXPRESET FYXPRESETTYPE=\"" + std::to_string(p) +
                   "\" FYXPRESETNAME=\"Preset " + std::to_string(p) + "\" FYXPRESETDMXSTART=\"" +
                   std::to_string(p * 32) + "\" FYXPRESETDMXEND=\"" + std::to_string(p * 32 + 31) +
                   "\" FYXPRESETCOLOR=\"" + std::to_string(p * 1234567 % 16777216) + "\"/>";
        }
        xml += "</FYXPRESETS></FYXCHANNEL>";
        ++channel;
    }
    return xml + "</FYXMODE></FYXMODES></FYXLIBRARY></TOVFILE>";
}

struct Fixtures {
    std::string folder;
    std::vector<std::string> paths;
    size_t bytes = 0;

    Fixtures() {
        char pattern[] = "/tmp/tarnwick-bench-XXXXXX";
        folder = ::mkdtemp(pattern);
        Platform::Folders::setDocuments(folder);
        std::string key = TarnwickSettings::libraryKeys().at(0);
        std::filesystem::create_directories(folder + "/Bench");
        for (int i = 0; i < 200; ++i) {
            std::string path = folder + "/Bench/F" + std::to_string(i) + ".fyx2";
            std::string enciphered = ARACrypt().transformString(key, fixtureXml(i));
            bytes += enciphered.size();
            std::ofstream(path, std::ios::binary) << enciphered;
            paths.push_back(path);
        }
    }
    ~Fixtures() { std::filesystem::remove_all(folder); }
};

class Counter : public FYXLibraryProtocol {
public:
    void onLibraryLoaded(const FYXLibraryRef&, int64_t) override { done(); }
    void onLibraryError(const std::string&, int64_t) override {
        failed = true;
        done();
    }
    void wait(int count) {
        std::unique_lock<std::mutex> lock(mutex);
        changed.wait(lock, [&] { return finished >= count; });
    }
    std::atomic<bool> failed{false};

private:
    void done() {
        std::lock_guard<std::mutex> lock(mutex);
        ++finished;
        changed.notify_all();
    }
    std::mutex mutex;
    std::condition_variable changed;
    int finished = 0;
};

void BM_LoadTwoHundredFixtures(benchmark::State& state) {
    static Fixtures fixtures;
    for (auto _ : state) {
        auto counter = std::make_shared<Counter>();
        for (const auto& path : fixtures.paths) {
            FYXLibrary::loadLibrary(std::make_shared<File>(path), counter, 101, true);
        }
        counter->wait(static_cast<int>(fixtures.paths.size()));
        if (counter->failed) state.SkipWithError("a fixture did not load");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixtures.bytes));
    state.counters["files"] = static_cast<double>(fixtures.paths.size());
}
BENCHMARK(BM_LoadTwoHundredFixtures)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CipherThroughput(benchmark::State& state) {
    std::string text = fixtureXml(0);
    ARACrypt cipher;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cipher.transformString("Quillberry-Tasmoke", text));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CipherThroughput);

}  // namespace
