// Write All of a 10-scene project into an emulated Varn 1A's SD card on loopback, through the
// app's models (play and write model, show data generation, stand-alone writer, the library's
// NSA write over the device's FAT store), against bare writes of the same files through the
// same device's file store in the same run. The project: four RGB fixtures and a 10 x 17 RGB
// matrix (1022 show channels), ten scenes of 5 s with a Rainbow layer over the four and a
// Chaser layer over the matrix. Counters: write_all_ms, bare_files_ms and their ratio,
// write_all_over_bare (goal: at most 1.5), and the card's sector writes of each.
//
// Every round writes a show the card lacks: the layers' speed is moved before it (not timed),
// as the editor moves it, and every scene file must differ from the round before's. A show
// the card held already is mostly spared by the library's sector cache, since a file written
// again lands where the one before it lay. The bare writes put the round's files under one
// fixed mask over their own masked copy of the show before, so that the card lacks the same
// sectors of them as it lacked of the round's (counted at the card).
#include <benchmark/benchmark.h>

#include <array>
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
    // Every layer's speed set as the editor sets it, on the main queue: a new show to write.
    void setSpeeds(int16_t percent) {
        main->sync([&] {
            for (auto* scene : pm.scenesOfCurrentArea())
                for (auto* layer : scene->layers()) layer->setSpeedPercent(percent);
            pm.saveContext();
        });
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
using Files = std::vector<std::pair<std::string, std::vector<unsigned char>>>;

Files writtenFiles(Device& rig) {
    Files files;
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

// Whether a file is as `before` had it.
bool sameAsBefore(const std::string& name, const std::vector<unsigned char>& content,
                  const Files& before) {
    for (const auto& [was, old] : before)
        if (was == name) return old == content;
    return false;
}

// The files under the benchmark's mask: bytes the card holds nowhere else.
Files masked(Files files) {
    for (auto& [name, content] : files)
        for (auto& b : content) b ^= 0x5A;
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
    Files before = writtenFiles(rig);
    if (before.size() < Scenes) return state.SkipWithError("the written show could not be read");
    auto bareWrites = [&](const Files& files) {
        for (const auto& [name, content] : files)
            if (!rig.store()->writeFile("Show1\\" + name, content)) return false;
        return true;
    };
    // The bare writes' own show before the first round, as each round leaves one.
    if (!bareWrites(masked(before))) return state.SkipWithError("a bare file write failed");
    auto cardWrites = [&] {
        const std::string answer = rig.varn.emulator->command("disk-writes");
        return answer.rfind("ok ", 0) == 0 ? std::stoll(answer.substr(3)) : -1;
    };
    double writeMs = 0, bareMs = 0, writeSectors = 0, bareSectors = 0, sameBytes = 0;
    size_t bytes = 0;
    size_t round = 0;
    for (auto _ : state) {
        // Speeds of 3, 5, 9 and 25 loops a scene in turn: whole loops fit a scene, so nearer
        // speeds often play the same show.
        app.setSpeeds(std::array<int16_t, 4>{40, 60, 80, 100}[round++ % 4]);
        const int64_t atStart = cardWrites();
        const auto start = Clock::now();
        if (!app.writeAll()) return state.SkipWithError("Write All failed");
        writeMs += msSince(start);
        const int64_t afterWrite = cardWrites();
        Files now = writtenFiles(rig);
        if (now.size() < Scenes) return state.SkipWithError("the written show could not be read");
        bytes = 0;
        for (const auto& [name, content] : now) {
            bytes += content.size();
            if (!sameAsBefore(name, content, before)) continue;
            // "Show.nsa" holds the patch, which the speed leaves as it was.
            if (name.front() == 's')
                return state.SkipWithError(("the round left " + name + " as it was").c_str());
            sameBytes += double(content.size());
        }
        // The round's files under the mask, over the bare writes' masked last show: the card
        // lacks the same bytes of them as it lacked of the round's.
        const Files bare = masked(now);
        const auto bareStart = Clock::now();
        if (!bareWrites(bare)) return state.SkipWithError("a bare file write failed");
        bareMs += msSince(bareStart);
        const int64_t afterBare = cardWrites();
        if (atStart < 0 || afterWrite < 0 || afterBare < 0)
            return state.SkipWithError("the card's writes could not be counted");
        writeSectors += double(afterWrite - atStart);
        bareSectors += double(afterBare - afterWrite);
        before = std::move(now);
    }
    const double n = double(state.iterations());
    state.counters["write_all_ms"] = writeMs / n;
    state.counters["bare_files_ms"] = bareMs / n;
    state.counters["write_all_over_bare"] = bareMs > 0 ? writeMs / bareMs : 0;
    state.counters["write_all_sectors"] = writeSectors / n;
    state.counters["bare_sectors"] = bareSectors / n;
    state.counters["unchanged_bytes"] = sameBytes / n;
    state.counters["files"] = double(before.size());
    state.counters["show_bytes"] = double(bytes);
}
BENCHMARK(writeAllOfTenScenes)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
