#include <chrono>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <regex>
#include <thread>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Plendra/HardwareLink/NsaCardDecoding.h"
#include "Plendra/HardwareLink/ProgressTap.h"
#include "Plendra/HardwareLink/ShowSourceTap.h"
#include "Plendra/Shell/DesignerPath.h"
#include "Selection/LayerSelectorViewModel.h"
#include "Store/FixturePatchAddress.h"
#include "Store/SortedQueries.h"
#include "support/Nsa/NsaShowDecoder.h"
#include "support/Nsa/PlayedSteps.h"

using namespace Plendra;
using namespace Plendra::DesignerPathTest;
using C = CHANNEL_TYPE;

namespace {

const std::string kWritten = "Success: Show was written successfully!";
const std::string kFailed = "Warning: Writing show has failed\n";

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
        screen.question = [this](const std::string& title, const std::string&) {
            std::lock_guard<std::mutex> lock(mutex);
            questions.push_back(title);
            if (answer) model.answerEraseFirst(*answer);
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
    // The emulated Varn opened, red played on four fixtures, the play and write screen open.
    void redShowBeforeWriting() {
        openDevice();
        if (HasFatalFailure()) return;
        playRedOnFourFixtures();
        if (HasFatalFailure()) return;
        openPlayWrite();
    }
    // The red show written once, its alert taken: the card then holds a show to write over.
    void redShowWrittenOnce() {
        redShowBeforeWriting();
        if (HasFatalFailure()) return;
        ASSERT_EQ(writeAll(), std::vector<std::string>{kWritten});
        alerts.clear();
    }
    // Write All, waited for until the write has ended, alert or not (a Cancel gives none).
    std::vector<std::string> writeAllToTheEnd() {
        main->sync([&] { model.writeAll(); });
        waitUntil([&] { return !model.isWriting.load(); }, 60000);
        writer.waitForWrite();
        main->sync([] {});
        std::lock_guard<std::mutex> lock(mutex);
        return alerts;
    }
    // The id of the show map on the card, which tells one written show from another.
    std::string cardShowId() {
        bool ok = false;
        const std::string map = Qor_FatImage::mtools("mtype", card, "::/Show1/show_map.xml", &ok);
        std::smatch id;
        if (!ok || !std::regex_search(map, id, std::regex("<UUID>([^<]*)<"))) return {};
        return id[1];
    }
    // The sector writes the emulated card took so far.
    int64_t cardWrites() {
        const std::string answer = emulator->command("disk-writes");
        return answer.rfind("ok ", 0) == 0 ? std::stoll(answer.substr(3)) : -1;
    }
    // The card's show folder copied into a fresh folder; whether it was.
    bool copyCard(const std::string& folder) {
        bool copied = false;
        runTool("rm -rf " + Qor_FatImage::quote(folder) + " && mkdir " +
                Qor_FatImage::quote(folder));
        Qor_FatImage::mtools("mcopy -s -n", card, "'::/Show1/*' " + Qor_FatImage::quote(folder),
                             &copied);
        return copied;
    }
    // The card's show copied off the closed device and read by the test support's decoder.
    void decodeCard(NsaShowDecoder::Show& show) {
        const std::string folder = dir.file("card");
        ASSERT_TRUE(copyCard(folder));
        std::string error;
        ASSERT_TRUE(NsaShowDecoder::decodeFolder(folder, show, error)) << error;
    }
    // The card's show decoded while the device stays open (it is idle).
    std::string decodedWhileOpen() {
        return PlayWriteTest::decodedCardShow(card, dir.file("show"));
    }
    void expectCleanWithOneScene() {
        std::string report;
        EXPECT_TRUE(Qor_FatImage::clean(card, &report)) << report;
        const std::string json = decodedWhileOpen();
        EXPECT_EQ(query(json, "len(s['scenes'])"), "1\n") << json.substr(0, 400);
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
        EXPECT_TRUE(copyCard(folder));
        std::map<std::string, std::vector<char>> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            std::ifstream in(entry.path(), std::ios::binary);
            files[entry.path().filename().string()].assign(std::istreambuf_iterator<char>(in),
                                                           std::istreambuf_iterator<char>());
        }
        return files;
    }

    std::mutex mutex;
    std::vector<std::string> alerts, questions;
    // The answer to the erase-first question; none leaves it open.
    std::optional<bool> answer;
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
        << frames.size() << " frames; the emulator's kernel dropped " << emulator->kernelDrops()
        << " datagrams before it could read them";
    // The first frame sent was the one before the tap.
    frames.erase(frames.begin());

    openPlayWrite();
    EXPECT_EQ(writeAll(), std::vector<std::string>{"Success: Show was written successfully!"});
    device->close();
    NsaShowDecoder::Show show;
    decodeCard(show);
    if (HasFatalFailure()) return;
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

// The card holds every channel a scene's steps were made with: RGBW fixtures, a second
// universe's fixtures and a zone's fixtures there, each scene's steps whole from its first
// channel, and nothing lit outside the channels a zone's scene covers.
TEST_F(DesignerShowWrite, TheCardHoldsEveryChannelOfTheGeneratedSteps) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    openDevice();
    if (HasFatalFailure()) return;
    int adds = 0;
    const auto add = [&](AddFixtureType kind, std::vector<C> type, int64_t count, int64_t width,
                         int64_t height) {
        std::vector<TessaroFixture*> before, after;
        main->sync([&] { before = pm.allFixturesOfCurrentAreas(); });
        addFixtures(kind, std::move(type), count, width, height);
        EXPECT_TRUE(waitForAdds(++adds));
        main->sync([&] {
            for (auto* f : pm.allFixturesOfCurrentAreas())
                if (std::find(before.begin(), before.end(), f) == before.end()) after.push_back(f);
        });
        return after;
    };
    auto global = add(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 3, 1, 1);
    // All but two channels of the first universe.
    add(AddFixtureType::MATRIX, {C::RED, C::GREEN, C::BLUE}, 1, 83, 2);
    const auto second = add(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE}, 2, 1, 1);
    global.insert(global.end(), second.begin(), second.end());
    main->sync([&] { pm.addArea("Zone 1", 0); });
    const auto zone = add(AddFixtureType::COLOUR, {C::RED, C::GREEN, C::BLUE, C::WHITE}, 2, 1, 1);
    ASSERT_EQ(global.size(), 5u);
    ASSERT_EQ(zone.size(), 2u);
    main->sync([&] { ASSERT_GE(absolutePatchAddress(*zone.front()), 512); });
    auto layers = std::make_shared<LayerSelectorViewModel>(pm, engine, model);
    const auto scene = [&](int64_t area, const std::string& name, EffectType type,
                           const std::vector<TessaroFixture*>& on) {
        main->sync([&] {
            pm.selectArea(area);
            pm.currentScene->setName(name);
            newLayer(EffectTypes::storedIndex(type), on);
            EffectSelectionViewModel(engine, pm, *layers).applyDefaultParameters(type);
            pm.saveContext();
            engine.manager().stopEffects();
        });
    };
    scene(0, "Everywhere", EffectType::RAINBOW, global);
    scene(1, "Zone", EffectType::CHASER, zone);

    openPlayWrite();
    std::vector<NSAArea::Ref> areas;
    main->sync([&] { areas = creator.showData.showAreas; });
    EXPECT_EQ(writeAll(), std::vector<std::string>{kWritten});
    device->close();
    NsaShowDecoder::Show show;
    decodeCard(show);
    if (HasFatalFailure()) return;
    ASSERT_EQ(show.sceneFiles.size(), 2u);
    ASSERT_EQ(areas.size(), 2u);
    size_t checked = 0;
    for (const auto& [number, written] : show.sceneFiles) {
        SCOPED_TRACE(written.name);
        const NSAScene* made = nullptr;
        for (const auto& a : areas)
            for (const auto& s : a->scenes)
                if (s->name == written.name) made = s.get();
        ASSERT_NE(made, nullptr);
        const auto& generated = made->generatedSceneData;
        ASSERT_EQ(written.steps.size(), generated.size());
        ASSERT_NE(written.firstChannel, 0xFFFF);
        bool lit = false;
        for (size_t k = 0; k < generated.size(); ++k) {
            const auto& card = written.steps[k].values;
            for (size_t c = 0; c < generated[k].size(); ++c) {
                const bool covered =
                    c >= written.firstChannel && c - written.firstChannel < card.size();
                const int onCard = covered ? card[c - written.firstChannel] : 0;
                ASSERT_EQ(onCard, generated[k][c]) << "step " << k << " channel " << c;
                lit = lit || (c >= 512 && onCard);
            }
        }
        EXPECT_TRUE(lit) << "nothing on the second universe";
        ++checked;
    }
    EXPECT_EQ(checked, 2u);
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

// The emulated Varn's card loses power after a count of sector writes during Write All:
// before the swap, while the new show is written beside the old one, and after the swap (the
// old show's clusters being freed). Each cut write says it failed and what the card holds,
// which the show map's id on the card bears out; the next Write All leaves fsck.fat nothing
// to find and the new show decoded whole.
TEST_F(DesignerShowWrite, ACardCutDuringWriteAllIsToldAsItIsAndTheNextWriteCleansIt) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    redShowWrittenOnce();
    if (HasFatalFailure()) return;
    const int64_t before = cardWrites();
    ASSERT_EQ(writeAll(), std::vector<std::string>{kWritten});
    const int64_t total = cardWrites() - before;
    ASSERT_GT(total, 8);

    const std::string kept = "The device keeps its previous show, which plays.";
    const std::string fresh = "The new show is on the card and plays.";
    struct Cut {
        const char* when;
        int64_t writes;
        const std::string& told;
    };
    const Cut cuts[] = {{"before the swap", 2, kept},
                        {"while the show is written", total / 2, kept},
                        {"after the swap", total - 2, fresh}};
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.when);
        alerts.clear();
        const std::string old = cardShowId();
        ASSERT_FALSE(old.empty());
        ASSERT_TRUE(emulator->commandOk("disk-cut " + std::to_string(cut.writes)));
        const std::vector<std::string> said = writeAll();
        ASSERT_TRUE(emulator->commandOk("disk-cut clear"));
        ASSERT_EQ(said.size(), 1u);
        EXPECT_EQ(said[0].rfind(kFailed, 0), 0u) << said[0];
        EXPECT_NE(said[0].find(cut.told), std::string::npos) << said[0];
        EXPECT_EQ(cardShowId() != old, &cut.told == &fresh);
        alerts.clear();
        EXPECT_EQ(writeAll(), std::vector<std::string>{kWritten});
        expectCleanWithOneScene();
    }
}

// A card with room for the new show only once the old one is erased (20 KB free beside a
// one-scene show): Write All asks before anything is touched. Cancel leaves the card as it was
// to the byte, with no alert; Write erases the old show first and writes the new one. Cut after
// the erase, the alert says the device has no show; the next Write All gives it one and leaves
// the card clean.
TEST_F(DesignerShowWrite, OnATightCardWriteAllAsksBeforeTheOldShowGoes) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    openDevice([this] {
        bool ok = false;
        const std::string listing = Qor_FatImage::mtools("mdir", card, "::/", &ok);
        std::smatch free;
        ASSERT_TRUE(std::regex_search(listing, free, std::regex("([0-9 ]+) bytes free")));
        std::string digits = free[1];
        std::erase(digits, ' ');
        const std::string filler = dir.file("filler.bin");
        runTool("truncate -s " + std::to_string(std::stoll(digits) - 20 * 1024) + " " +
                Qor_FatImage::quote(filler));
        Qor_FatImage::mtools("mcopy", card, Qor_FatImage::quote(filler) + " ::/filler.bin", &ok);
        ASSERT_TRUE(ok);
    });
    if (HasFatalFailure()) return;
    playRedOnFourFixtures();
    if (HasFatalFailure()) return;
    openPlayWrite();
    // The first show fits beside the empty folder: nothing to ask.
    ASSERT_EQ(writeAllToTheEnd(), std::vector<std::string>{kWritten});
    EXPECT_TRUE(questions.empty());

    alerts.clear();
    const std::string old = cardShowId();
    const Qor_ToolRunner::Bytes before = Qor_ToolRunner::readFile(card);
    answer = false;
    EXPECT_TRUE(writeAllToTheEnd().empty());
    EXPECT_EQ(questions, std::vector<std::string>{"Previous Show Erased First"});
    EXPECT_TRUE(Qor_ToolRunner::readFile(card) == before) << "the card is as it was";

    questions.clear();
    answer = true;
    const int64_t start = cardWrites();
    EXPECT_EQ(writeAllToTheEnd(), std::vector<std::string>{kWritten});
    const int64_t total = cardWrites() - start;
    EXPECT_EQ(questions.size(), 1u);
    EXPECT_NE(cardShowId(), old);
    expectCleanWithOneScene();

    alerts.clear();
    ASSERT_TRUE(emulator->commandOk("disk-cut " + std::to_string(total / 2)));
    const std::vector<std::string> said = writeAllToTheEnd();
    ASSERT_TRUE(emulator->commandOk("disk-cut clear"));
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(kFailed, 0), 0u) << said[0];
    EXPECT_NE(said[0].find("The device has no show until a write succeeds."), std::string::npos)
        << said[0];
    alerts.clear();
    EXPECT_EQ(writeAllToTheEnd(), std::vector<std::string>{kWritten});
    expectCleanWithOneScene();
}

// The emulated Varn killed during Write All: one alert, the write's, saying the device was lost
// during it; the link's notice of the loss comes as told, so the side menu adds none.
TEST_F(DesignerShowWrite, ADeviceKilledDuringWriteAllGivesOneAlertThatSaysSo) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    redShowBeforeWriting();
    if (HasFatalFailure()) return;
    struct Menu final : OutputNoticeSlot::Listener {
        void outputDeviceLost(const std::string&, bool told,
                              const std::shared_ptr<Qorvane::Qor_Device>&) override {
            ++lost;
            if (told) ++quiet;
        }
        void outputDeviceBack() override {}
        std::atomic<int> lost{0}, quiet{0};
    } menu;
    OutputNoticeSlot::Registration heard(notices, menu);
    std::atomic<bool> killed{false};
    PlayWriteTest::ProgressTap tap(writer, [&](int64_t percent) {
        if (percent > 60 && !killed.exchange(true)) emulator->stop(SIGKILL);
    });
    const std::vector<std::string> said = writeAll();
    ASSERT_TRUE(killed);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_EQ(said[0].rfind(kFailed + "The device was lost during the write", 0), 0u) << said[0];
    EXPECT_TRUE(waitUntil([&] { return menu.lost.load() > 0; }, 5000));
    EXPECT_EQ(menu.quiet.load(), menu.lost.load());
}

// The program's exit tears the library down (its exit handler) while Write All writes, as when
// the designer closes the window during the write: the teardown waits for the write, which
// ends written, the new show whole on a card fsck.fat finds clean.
TEST_F(DesignerShowWrite, TheExitsLibraryTeardownDuringWriteAllLetsTheWriteEndWhole) {
    if (!Qor_FatImage::toolsPresent()) GTEST_SKIP() << "dosfstools or mtools missing";
    redShowWrittenOnce();
    if (HasFatalFailure()) return;
    const std::string old = cardShowId();
    std::atomic<bool> torn{false};
    std::thread exiting;
    PlayWriteTest::ProgressTap tap(writer, [&](int64_t percent) {
        if (percent > 60 && !torn.exchange(true))
            exiting = std::thread([] { Qor_Qorstack::destroyInstance(); });
    });
    EXPECT_EQ(writeAll(), std::vector<std::string>{kWritten});
    ASSERT_TRUE(torn);
    exiting.join();
    EXPECT_NE(cardShowId(), old);
    expectCleanWithOneScene();
}
