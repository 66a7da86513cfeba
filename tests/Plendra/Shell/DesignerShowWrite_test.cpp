#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <regex>
#include <thread>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "Plendra/HardwareLink/NsaCardDecoding.h"
#include "Plendra/HardwareLink/ShowSourceTap.h"
#include "Plendra/Shell/DesignerPath.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/SortedQueries.h"
#include "support/Nsa/NsaShowDecoder.h"
#include "support/Nsa/PlayedSteps.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

// Write All from the play and write screen into the emulated Varn's SD card, the card then
// read with mtools and the show files decoded by the test support's own decoder.
class DesignerShowWrite : public DesignerPath {
protected:
    void SetUp() override {
        DesignerPath::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        screen.message = [this](const std::string& title, const std::string& text) {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back(title + ": " + text);
        };
        screen.capacity = [this](const std::string& what) {
            std::lock_guard<std::mutex> lock(mutex);
            alerts.push_back("Too Many " + what);
        };
    }
    void openPlayWrite() {
        main->sync([&] { model.openScreen(); });
    }
    // The play and write screen's Write All; waits for the result.
    std::vector<std::string> writeAll() {
        main->sync([&] { model.writeAll(); });
        waitUntil(
            [&] {
                std::lock_guard<std::mutex> lock(mutex);
                return !alerts.empty();
            },
            60000);
        writer.waitForWrite();
        main->sync([] {});
        std::lock_guard<std::mutex> lock(mutex);
        return alerts;
    }
    // The card's show as the test support's decoder reads it, once the device let it go.
    std::string decodedShow() {
        device->close();
        return PlayWriteTest::decodedCardShow(card, dir.file("show"));
    }
    std::string query(const std::string& json, const std::string& expression) {
        return PlayWriteTest::querySummary(json, expression, dir.file("summary.json"));
    }

    // The files of the card's show, by name, once the device let it go.
    std::map<std::string, std::vector<char>> cardFiles() {
        device->close();
        const std::string folder = dir.file("card");
        bool copied = false;
        runTool("rm -rf " + Qor_FatImage::quote(folder) + " && mkdir " +
                Qor_FatImage::quote(folder));
        Qor_FatImage::mtools("mcopy -s -n", card, "'::/Show1/*' " + Qor_FatImage::quote(folder),
                             &copied);
        EXPECT_TRUE(copied);
        std::map<std::string, std::vector<char>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
        }
        return files;
    }

    std::mutex mutex;
    std::vector<std::string> alerts;
};

// The show map without its write's time and id, which differ from one write to the next.
void maskStamps(std::vector<char>& map) {
    std::string text(map.begin(), map.end());
    text = std::regex_replace(text, std::regex("<(timestamp|UUID)>[^<]*<"), "<$1><");
    map.assign(text.begin(), text.end());
}

// FNV-1a over the files' names and bytes, in name order.
uint64_t digestOf(const std::map<std::string, std::vector<char>>& files) {
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](const char* data, size_t size) {
        for (size_t i = 0; i < size; ++i) h = (h ^ uint8_t(data[i])) * 1099511628211ull;
    };
    for (const auto& [name, bytes] : files) {
        mix(name.c_str(), name.size() + 1);
        mix(bytes.data(), bytes.size());
    }
    return h;
}

// Four RGB fixtures under a 5 s Basic layer (red): the written scene's 125 steps each carry
// the red of the four fixtures on channels 0 to 9.
TEST_F(DesignerShowWrite, WriteAllLandsTheGeneratedColoursInEveryStep) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    openDevice();
    if (HasFatalFailure()) return;
    playRedOnFourFixtures();
    if (HasFatalFailure()) return;

    openPlayWrite();
    EXPECT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
    const std::string json = decodedShow();
    ASSERT_EQ(json.rfind("{", 0), 0u) << json;
    ASSERT_EQ(query(json, "len(s['scenes'])"), "1\n") << json.substr(0, 400);
    EXPECT_EQ(query(json, "[(v['first'], v['range'], v['steps']) for v in s['scenes'].values()]"),
              "[(0, 10, 125)]\n");
    EXPECT_EQ(query(json, "set(x for v in s['scenes'].values() for x in v['values'])"),
              "{'ff0000ff0000ff0000ff'}\n");
}

// A Chaser with the chooser's starting values over four RGB fixtures, tapped on the play and
// write screen and played tick by tick of the DMX clock (on the test's clock): the frames the
// emulated Varn recorded are, channel for channel, the steps Write All put on its card.
TEST_F(DesignerShowWrite, TheCardHoldsTheFramesTheDeviceTookWhileTheScenePlayed) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    double nowMs = 900000000000.0;
    testClock = [&] { return nowMs; };
    engine.timeViewModel.wallClock = [&] { return nowMs / 1000; };
    openDevice();
    if (HasFatalFailure()) return;
    addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4);
    ASSERT_TRUE(waitForAdds(1));
    auto layers = std::make_shared<LayerSelectorViewModel>(pm, engine, model);
    main->sync([&] {
        newLayer(EffectTypes::storedIndex(EffectType::CHASER), pm.allFixturesOfCurrentAreas());
        EffectSelectionViewModel(engine, pm, *layers).applyDefaultParameters(EffectType::CHASER);
        pm.saveContext();
        engine.fixtureViewModel.showPlayAndWriteScreen = true;
        model.openScreen();
        model.selectScene(0, 0, false);
        engine.timeViewModel.invalidateTimer();
    });
    // Each tick sends the frame the last one computed, then computes the next.
    const size_t before = emulator->records("dmx").size();
    const auto clock = link->clockListener();
    for (int k = 0; k <= 127; ++k) {
        main->sync([&] { engine.timeViewModel.updateTime(); });
        clock->onTimerTick(nowMs);
        nowMs += 40;
        // At the device's own rate, which takes no burst of frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    main->sync([&] { model.deselectScene(0, 0); });
    std::vector<PlayedSteps::Values> frames;
    ASSERT_TRUE(waitUntil(
        [&] {
            frames.clear();
            const auto records = emulator->records("dmx");
            for (size_t i = before; i < records.size(); ++i) {
                if (records[i].get("universe") != "0") continue;
                const std::string data = records[i].get("data");
                PlayedSteps::Values values;
                for (size_t c = 0; c + 1 < data.size(); c += 2)
                    values.push_back(uint8_t(std::stoi(data.substr(c, 2), nullptr, 16)));
                frames.push_back(values);
            }
            return frames.size() >= 128;
        },
        5000))
        << frames.size() << " frames";
    // The first frame sent was the one before the tap.
    frames.erase(frames.begin());

    openPlayWrite();
    EXPECT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
    device->close();
    const std::string folder = dir.file("card");
    bool copied = false;
    runTool("rm -rf " + Qor_FatImage::quote(folder) + " && mkdir " + Qor_FatImage::quote(folder));
    Qor_FatImage::mtools("mcopy -s -n", card, "'::/Show1/*' " + Qor_FatImage::quote(folder),
                         &copied);
    ASSERT_TRUE(copied);
    NsaShowDecoder::Show show;
    std::string error;
    ASSERT_TRUE(NsaShowDecoder::decodeFolder(folder, show, error)) << error;
    ASSERT_EQ(show.sceneFiles.size(), 1u);
    const auto& scene = show.sceneFiles.begin()->second;
    std::vector<PlayedSteps::Values> steps;
    for (const auto& step : scene.steps) steps.push_back(step.values);
    ASSERT_EQ(steps.size(), 125u);
    const auto result = PlayedSteps::compare(steps, frames, scene.firstChannel);
    EXPECT_TRUE(result.equal) << result.difference;
    // The Chaser's feather shows: values between dark and full lie in the steps.
    bool between = false;
    for (const auto& step : steps)
        for (uint8_t v : step) between = between || (v > 0 && v < 255);
    EXPECT_TRUE(between);
}

// The written show's bytes stay as they are (the show map's time and id aside): three scenes,
// a Rainbow over four RGB fixtures and a Chaser over a 17 x 10 RGB matrix each, on the test's
// clock. Making the show faster must not change a byte of it; a change meant to alter the
// written show updates the digest, the failure listing each file's.
TEST_F(DesignerShowWrite, TheWrittenShowsBytesStayPinned) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    testClock = [] { return 900000000000.0; };
    engine.timeViewModel.wallClock = [] { return 900000000.0; };
    openDevice();
    if (HasFatalFailure()) return;
    addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4);
    ASSERT_TRUE(waitForAdds(1));
    addFixtures(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 17, 10);
    ASSERT_TRUE(waitForAdds(2));
    bool built = false;
    main->sync([&] {
        std::vector<TessaroFixture*> four, matrix;
        for (auto* f : pm.allFixturesOfCurrentAreas()) (f->rows() > 1 ? matrix : four).push_back(f);
        if (four.size() != 4 || matrix.size() != 1) return;
        for (int s = 1; s < 3; ++s) pm.addScene("Scene " + std::to_string(s + 1));
        for (auto* scene : pm.scenesOfCurrentArea()) {
            pm.currentScene = scene;
            pm.reloadCurrentLayers();
            newLayer(EffectTypes::storedIndex(EffectType::RAINBOW), four);
            newLayer(EffectTypes::storedIndex(EffectType::CHASER), matrix);
        }
        built = pm.scenesOfCurrentArea().size() == 3;
    });
    ASSERT_TRUE(built);
    PlayWriteTest::ShowSourceTap tap(creator, model);
    tap.beforeSelect = [this] { engine.random.seed(7); };
    openPlayWrite();
    ASSERT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
    auto files = cardFiles();
    ASSERT_EQ(files.size(), 6u);
    ASSERT_EQ(files.count("show_map.xml"), 1u);
    maskStamps(files["show_map.xml"]);
    size_t bytes = 0;
    for (const auto& [name, content] : files) bytes += content.size();
    EXPECT_EQ(bytes, 393023u);
    std::string each;
    for (const auto& [name, content] : files)
        each += name + " " + std::to_string(content.size()) + " " +
                std::to_string(digestOf({{name, content}})) + "\n";
    EXPECT_EQ(digestOf(files), 10241946487119257142ull) << each;
}

}  // namespace

// Generating a layer's scene loads its effect over its fixtures; none of them may land in the
// layer the store has current (the last one played here), whose next save would keep them.
// Two Write Alls in a row from the screen opened once leave both layers as they were and
// write the same show.
TEST_F(DesignerShowWrite, WritingLeavesTheStoredLayersAsTheyWere) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    openDevice();
    if (HasFatalFailure()) return;
    addFixtures(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 4);
    ASSERT_TRUE(waitForAdds(1));
    std::vector<TessaroFixture*> fixtures;
    main->sync([&] { fixtures = pm.allFixturesOfCurrentAreas(); });
    ASSERT_EQ(fixtures.size(), 4u);
    auto* front = playLayer(0, {fixtures[0], fixtures[1]});
    auto* back = playLayer(2, {fixtures[2], fixtures[3]});
    auto positions = [&] {
        std::vector<size_t> counts;
        main->sync([&] {
            counts = {fixturePositionsInOrder(*front).size(), fixturePositionsInOrder(*back).size(),
                      size_t(pm.context().hasChanges())};
        });
        return counts;
    };
    ASSERT_EQ(positions(), (std::vector<size_t>{2, 2, 0}));
    std::vector<std::string> shows;
    openPlayWrite();
    for (int write = 0; write < 2; ++write) {
        alerts.clear();
        EXPECT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
        EXPECT_EQ(positions(), (std::vector<size_t>{2, 2, 0})) << "after write " << write;
        const std::string json = decodedShow();
        shows.push_back(query(json, "[v['values'] for v in s['scenes'].values()]"));
        ASSERT_TRUE(device->open(true));
    }
    EXPECT_EQ(shows[0], shows[1]);
}
