// Write All of a 10-scene project into an emulated Varn 1A's SD card on loopback, through the
// app's models (play and write model, show data generation, stand-alone writer, the library's
// NSA write over the device's FAT store), against bare writes of the same files (read back
// from the card once) through the same device's file store in the same run. The project: four
// RGB fixtures and a 10 x 17 RGB matrix (1022 show channels), ten scenes of 5 s with a
// Rainbow layer over the four and a Chaser layer over the matrix. Counters: write_all_ms,
// bare_files_ms and their ratio, write_all_over_bare (goal: at most 1.5). The bare writes put
// bytes the card does not hold yet (the files' bytes under a mask new each round): the same
// bytes again would mostly never leave, the library's sector cache skipping a sector the card
// holds already; that rewrite is kept apart as bare_same_bytes_ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Plendra/Shell/DesignerModels.h"
#include "Qor_BenchLoopbackVarn.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "Writers/XMLGenerator.h"
#include "support/Qor_FatImage.h"

namespace {

using namespace Plendra;
using Clock = std::chrono::steady_clock;
constexpr const char* Address = "127.0.83.10";
constexpr uint16_t DevicePort = 24310;
constexpr int Scenes = 10;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The emulated Varn 1A with a flash disk and a 32 MiB SD card, opened, and its wrapper.
struct Device {
    explicit Device(Qor_ToolRunner::TempDir& dir)
        : flash(made(dir.file("flash.img"), 16)),
          card(made(dir.file("sd.img"), 32)),
          varn(Address, DevicePort,
               {{"disk-image", flash + "," + card}, {"disk-record", "0"}, {"time-limit", "1200"}},
               false) {
        if (!varn.ready) return;
        // Listed and opened through the app's wrapper, as the side menu opens it.
        varn.listOnBus();
        Qor_initCWrapper();
        wrapper = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(varn.device)));
        ready = wrapper && wrapper->open(true);
        if (!ready) error = "the wrapper did not open: " + Qor_Object::getLastErrorDescription();
    }
    ~Device() {
        wrapper.reset();
        Qorvane::Qor_DeviceCache::takeAll();
        Qor_finalizeCWrapper();
    }
    static std::string made(const std::string& image, int mib) {
        return Qor_FatImage::make(image, mib, 16, 512) ? image : std::string();
    }
    Qor_FileManagerInterface* store() const {
        return dynamic_cast<Qor_FileManagerInterface*>(
            varn.device->getInterface(Qor_InterfaceType_FileManager));
    }

    std::string flash, card;
    BenchLoopbackVarn varn;
    std::shared_ptr<Qorvane::Qor_Device> wrapper;
    bool ready = false;
    std::string error;
};

// The app's models over the device, with the project and the result of each Write All.
struct App : DesignerPathTest::DesignerModels {
    explicit App(const std::shared_ptr<Qorvane::Qor_Device>& device) {
        targetDevice = [device] { return device; };
        screen.message = [this](const std::string& title, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            result = title + ": " + text;
            done.notify_all();
        };
        screen.capacity = [this](const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            result = "Too Many " + what;
            done.notify_all();
        };
    }

    bool buildProject() {
        bool loaded = false;
        files->createDirectoryIfNeeded(files->fyxLibraryPath);
        const std::vector<CHANNEL_TYPE> rgb{CHANNEL_TYPE::RED, CHANNEL_TYPE::GREEN,
                                            CHANNEL_TYPE::BLUE};
        XMLGenerator::writeCustomFixtureFile(
            xmlDocumentText(XMLGenerator::makeFixtureDocument(rgb)), "RGB", nullptr, files);
        for (int k = 0; k < 2000 && !loaded; ++k) {
            loaded = files->loadedLibrary("RGB") != nullptr;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        if (!loaded) return false;
        bool built = false;
        main->sync([&] {
            pm.createProject("Hall");
            for (int i = 0; i < 4; ++i)
                pm.createFixture(rgb, AddFixtureType::COLOUR, 1, 1, true, 3, 3, i, true);
            pm.createFixture(rgb, AddFixtureType::MATRIX, 17, 10, true, 3, 0, 0, true);
            std::vector<TessaroFixture*> four, matrix;
            for (auto* f : pm.allFixturesOfCurrentAreas())
                (f->rows() > 1 ? matrix : four).push_back(f);
            if (four.size() != 4 || matrix.size() != 1) return;
            for (int s = 1; s < Scenes; ++s) pm.addScene("Scene " + std::to_string(s + 1));
            const auto scenes = pm.scenesOfCurrentArea();
            if (scenes.size() != size_t(Scenes)) return;
            for (auto* scene : scenes) {
                pm.currentScene = scene;
                pm.reloadCurrentLayers();
                newLayer(1, four);
                newLayer(2, matrix);
            }
            model.openScreen();
            built = true;
        });
        return built;
    }
    // Write All from the play and write screen, to its result alert.
    bool writeAll() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            result.clear();
        }
        main->sync([&] { model.writeAll(); });
        std::unique_lock<std::mutex> lock(mutex);
        done.wait_for(lock, std::chrono::seconds(120), [&] { return !result.empty(); });
        return result.rfind("Success", 0) == 0;
    }

    std::mutex mutex;
    std::condition_variable done;
    std::string result;
};

// The files of the card's "Show1" as the last write left them, read through the device.
std::vector<std::pair<std::string, std::vector<unsigned char>>> writtenFiles(Device& rig) {
    std::vector<std::pair<std::string, std::vector<unsigned char>>> files;
    bool ok = false;
    const std::string listing = Qor_FatImage::mtools("mdir -b", rig.card, "::/Show1", &ok);
    if (!ok) return files;
    size_t start = 0;
    while (start < listing.size()) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos) end = listing.size();
        std::string path = listing.substr(start, end - start);
        start = end + 1;
        const size_t slash = path.rfind('/');
        if (slash == std::string::npos || slash + 1 >= path.size()) continue;
        const std::string name = path.substr(slash + 1);
        std::vector<unsigned char> bytes;
        if (!rig.store()->readFile("Show1\\" + name, bytes, true)) return {};
        files.emplace_back(name, std::move(bytes));
    }
    return files;
}

void writeAllOfTenScenes(benchmark::State& state) {
    if (!Qor_FatImage::toolsPresent()) return state.SkipWithError("dosfstools or mtools missing");
    Qor_ToolRunner::TempDir dir;
    Device rig(dir);
    if (!rig.ready)
        return state.SkipWithError((rig.varn.ready ? rig.error : rig.varn.error).c_str());
    App app(rig.wrapper);
    if (!app.buildProject()) return state.SkipWithError("the project could not be built");
    if (!app.writeAll()) return state.SkipWithError(("the first Write All: " + app.result).c_str());
    const auto files = writtenFiles(rig);
    if (files.size() < Scenes) return state.SkipWithError("the written show could not be read");
    size_t bytes = 0;
    for (const auto& [name, content] : files) bytes += content.size();
    // The bare writes' bytes, masked anew each round (never by 0).
    auto masked = files;
    auto bareWrites = [&](const auto& set) {
        const auto start = Clock::now();
        for (const auto& [name, content] : set)
            if (!rig.store()->writeFile("Show1\\" + name, content)) return -1.0;
        return msSince(start);
    };
    double writeMs = 0, bareMs = 0, sameMs = 0;
    uint8_t mask = 0x55;
    for (auto _ : state) {
        const auto start = Clock::now();
        if (!app.writeAll()) return state.SkipWithError("Write All failed");
        writeMs += msSince(start);
        const double same = bareWrites(files);
        ++mask;
        for (size_t f = 0; f < files.size(); ++f)
            for (size_t i = 0; i < files[f].second.size(); ++i)
                masked[f].second[i] = files[f].second[i] ^ mask;
        const double bare = bareWrites(masked);
        if (same < 0 || bare < 0) return state.SkipWithError("a bare file write failed");
        sameMs += same;
        bareMs += bare;
    }
    const double n = double(state.iterations());
    state.counters["write_all_ms"] = writeMs / n;
    state.counters["bare_files_ms"] = bareMs / n;
    state.counters["bare_same_bytes_ms"] = sameMs / n;
    state.counters["write_all_over_bare"] = bareMs > 0 ? writeMs / bareMs : 0;
    state.counters["files"] = double(files.size());
    state.counters["show_bytes"] = double(bytes);
}
BENCHMARK(writeAllOfTenScenes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
