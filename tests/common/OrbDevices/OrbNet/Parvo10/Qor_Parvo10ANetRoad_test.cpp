#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Dmx/Qor_DmxSecuredBuffer.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Parvo10ANetFixture.h"
#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StandAlone/Qor_CsaStep.h"
#include "StandAlone/Qor_SceneIndex.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "support/Network/PacketCapture.h"
#include "support/ToolRun.h"

using Bytes = Qor_ToolRunner::Bytes;

namespace {

Bytes frameValues(unsigned universe, unsigned frame) {
    Bytes values(512);
    for (size_t c = 0; c < values.size(); ++c)
        values[c] = static_cast<uint8_t>(universe * 53 + frame * 5 + c);
    return values;
}

}  // namespace

class Parvo10ANetRoad : public Parvo10ANetFixture {};

// What a library user does with a Parvo 10A found on the network: enumerate, open with the
// login "software", play 100 frames on each universe, write an NSA show into the compiled
// show memory, store a start scene and a setting, close.
TEST_F(Parvo10ANetRoad, FoundOpenedPlayedWrittenStoredAndClosed) {
    startParvo();
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Parvo10ANet* device = listedParvo();
    ASSERT_NE(device, nullptr) << "the stand-in was built for type 6";
    EXPECT_EQ(Qor_DeviceType_Parvo10A, device->getDeviceTypeId());
    EXPECT_EQ(2430, device->getDirectConnectionPort());

    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    OrbNetEmulatorProcess::Record login;
    ASSERT_TRUE(emulator->waitForRecord("login", {{"ok", "1"}}, 2000, &login)) << login.line;
    EXPECT_EQ("ok 2", emulator->command("mode"));
    EXPECT_EQ(Serial, device->getConfiguration().header.serialNumber);

    // 2 × 100 frames under the agreed session key.
    Qor_DmxUniverse* universes[2] = {device->getDmxUniverse(0), device->getDmxUniverse(1)};
    for (Qor_DmxUniverse* universe : universes) {
        ASSERT_NE(universe, nullptr);
        ASSERT_TRUE(universe->setIoMode(Qor_DmxUniverse::IoMode_Output));
    }
    EXPECT_EQ(nullptr, device->buildDmxUniverse(2));
    const bool capture = PacketCapture::unavailableReason().empty() && toolAvailable("openssl");
    std::unique_ptr<PacketCapture> wire;
    if (capture) {
        wire = std::make_unique<PacketCapture>(netNamespace(), "va", DeviceAddress);
        ASSERT_TRUE(wire->isReady()) << wire->log();
    }
    constexpr unsigned Frames = 100;
    for (unsigned f = 0; f < Frames; ++f) {
        for (unsigned u = 0; u < 2; ++u) {
            const Bytes values = frameValues(u, f);
            Qor_DmxSecuredBuffer buffer(512);
            buffer.copyFrom(values.data(), 512);
            ASSERT_TRUE(universes[u]->sendDmx(buffer)) << Qor_Object::getLastErrorDescription();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(waitUntil([&] { return emulator->records("dmx").size() >= 2 * Frames; }, 3000));
    EXPECT_EQ("ok 4", emulator->command("crypto-state"));
    unsigned seen[2] = {};
    for (const auto& record : emulator->records("dmx")) {
        SCOPED_TRACE(record.line.substr(0, 120));
        EXPECT_EQ("1", record.get("check"));
        const long u = record.number("universe");
        ASSERT_TRUE(u == 0 || u == 1);
        EXPECT_EQ(Qor_ToolRunner::toHex(frameValues(u, seen[u])), record.get("data"));
        ++seen[u];
    }
    if (wire) {
        // One 576-byte payload opens with openssl under the agreed session key.
        const auto frames = wire->stop(2 * Frames);
        ASSERT_GE(frames.size(), 2 * Frames);
        const std::string session = emulator->command("session-key");
        ASSERT_EQ(0u, session.rfind("ok ", 0)) << session;
        const Bytes payload = Qor_ToolRunner::fromHex(frames[5].payloadHex);
        ASSERT_EQ(576u, payload.size());
        Qor_ToolRunner::writeFile(temp.file("c"), Bytes(payload.begin() + 32, payload.end()));
        bool decrypted = false;
        runTool("openssl enc -d -aes-256-cbc -nopad -K " + session.substr(3, 64) + " -iv " +
                    Qor_ToolRunner::toHex(linkIv) + " -in " + temp.file("c") + " -out " +
                    temp.file("p") + " 2>&1",
                &decrypted);
        ASSERT_TRUE(decrypted);
        const Bytes clear = Qor_ToolRunner::readFile(temp.file("p"));
        ASSERT_EQ(544u, clear.size());
        // Frame 5 on the wire is universe 1's third frame (0, 1 per round).
        EXPECT_EQ(frameValues(1, 2), Bytes(clear.begin() + 32, clear.end()));
    }

    // An NSA show through interface 27 lands in the show memory in 512-byte chunks and
    // reads back as the device holds it.
    auto* nsa = dynamic_cast<Qor_NsaInterface*>(device->getInterface(Qor_InterfaceType_Nsa));
    ASSERT_NE(nsa, nullptr);
    NsaShowPtr show = makeNsaShow(24, 3);
    ASSERT_TRUE(nsa->writeShow(*show, "Show1", false)) << Qor_Object::getLastErrorDescription();
    const auto writes = emulator->records("show-write");
    ASSERT_FALSE(writes.empty());
    Bytes image;
    ASSERT_TRUE(device->readBinaryShow(image)) << Qor_Object::getLastErrorDescription();
    ASSERT_GT(image.size(), 8u);
    // Request 114 in chunks of 512 bytes at consecutive addresses, the last one the rest.
    ASSERT_EQ((image.size() + 511) / 512, writes.size());
    for (size_t i = 0; i < writes.size(); ++i) {
        SCOPED_TRACE(writes[i].line);
        EXPECT_EQ(long(i * 512), writes[i].number("address"));
        EXPECT_EQ(long(std::min<size_t>(512, image.size() - i * 512)), writes[i].number("length"));
        EXPECT_EQ("1", writes[i].get("ok"));
    }
    EXPECT_EQ("ok " + Qor_ToolRunner::toHex(image),
              emulator->command("show 0 " + std::to_string(image.size())));
    EXPECT_EQ(Qor_StandAloneTypeAndConstants::ShowVersion_CsaV3,
              device->getShowVersionIntoDevice());

    // Store: the start scene goes into the show, the record to the device as a python3
    // struct build of the same fields says (the name is the device's own, as it reports it).
    ASSERT_TRUE(device->setSettingValue(Qor_Parvo10A::SUID_StartScene, Qor_Variant(2)));
    ASSERT_TRUE(device->setSettingValue(2, Qor_Variant(60)));
    ASSERT_TRUE(device->storeSettings(true)) << Qor_Object::getLastErrorDescription();
    uint16_t start = 0;
    ASSERT_TRUE(device->readStartSceneIntoShow(start));
    EXPECT_EQ(2, start);
    bool ok = false;
    const std::string built = runTool(
        "python3 -c \"import struct,sys; sys.stdout.write(struct.pack("
        "'<III10s10sBBBB12HIi4xddBHBBBB32sBBBB32s32sHHB', " +
            std::to_string(Serial) + ", " + std::to_string(ProductWord) +
            ", 0, b'Emulator', b'', 31, 3, 27, 10, 100, 18, 2, 1, 100, 18, 2, 1, 100, 18, 2, 1, "
            "0, 60, 40.75, -73.95, 0, 2431, 0, 1, 0, 1, b'', 1, 1, 0, 0, b'', b'', 2430, 2431, "
            "1).hex())\"",
        &ok);
    ASSERT_TRUE(ok) << built;
    EXPECT_EQ("ok " + built, emulator->command("config-memory 0 200"));
    // A store that may restart the device does, and the device is open again after it.
    ASSERT_TRUE(device->setSettingValue(8, Qor_Variant(false)));
    ASSERT_TRUE(device->storeSettings(false)) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(emulator->waitForRecord("restart", {}, 2000));
    EXPECT_EQ("ok 00", emulator->command("config-memory 94 1"));
    EXPECT_TRUE(waitUntil([&] { return device->isOpen(); }, 10000)) << errorLines();

    // Close: stand-alone playback again, then the quit request.
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ("ok 3", emulator->command("mode"));
    EXPECT_TRUE(emulator->waitForRecord("tcp-in", {{"op", "60"}}, 2000)) << "no quit";
}

namespace {

// The start-scene choices of item 9 as their texts, and the changes told to the listener.
class StartSceneWatch : public Qor_SettingItem::Listener {
public:
    void onValueChange(const Qor_SettingItem*, const Qor_Variant& value) override {
        values.push_back(value);
    }
    void onRangeChange(const Qor_SettingItem*, const Qor_Variant&, const Qor_Variant&) override {}
    void onEnabledChange(const Qor_SettingItem*, bool) override {}
    void onAllowedValuesChange(const Qor_SettingItem*, const std::list<Qor_Variant>&) override {
        ++allowedChanges;
    }
    void onAboutToBeRemoved(Qor_SettingItem*) override {}
    std::vector<Qor_Variant> values;
    int allowedChanges = 0;
};

// The scene numbers among the start-scene choices (the special ones left out).
std::vector<uint32_t> sceneNumbers(const std::list<Qor_Variant>& values) {
    std::vector<uint32_t> out;
    for (const Qor_Variant& value : values)
        if (value.toInt() < 0xFFFC) out.push_back(uint32_t(value.toInt()));
    return out;
}

}  // namespace

// The device's own item 9 follows the show memory: a show write offers that show's scenes
// and tells the written start scene, an erase empties and disables the item.
TEST_F(Parvo10ANetRoad, StartSceneSettingFollowsShowWritesAndErase) {
    startParvo();
    ASSERT_TRUE(emulator->waitReady());
    ASSERT_EQ(1u, enumerateQuickly(600)) << errorLines() << emulator->errors();
    Qor_Parvo10ANet* device = listedParvo();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->open(true)) << Qor_Object::getLastErrorDescription() << errorLines();
    Qor_SettingItem* item = device->getSettingItemByUID(Qor_Parvo10A::SUID_StartScene);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(device->getStartSceneItem(), item);
    StartSceneWatch watch;
    item->addListener(&watch);

    auto* computed = dynamic_cast<Qor_DmxComputedStandAloneInterface*>(
        device->getInterface(Qor_InterfaceType_DmxComputedStandAlone));
    ASSERT_NE(computed, nullptr);
    // Three scenes at the model's first numbers, the second one the start scene.
    Qor_CsaShow show(24, 1);
    std::unique_ptr<Qor_SceneIndex> index(device->createSceneIndex());
    ASSERT_TRUE(index);
    std::vector<uint32_t> numbers;
    for (int i = 0; i < 3; ++i) {
        auto* scene = new Qor_CsaScene(&show);
        auto* step = new Qor_CsaStep(&show);
        step->setWaitTime(400);
        scene->addStep(step);
        numbers.push_back(index->getIndexAndNext());
        show.setScene(numbers.back(), scene);
    }
    show.setStartScene(numbers[1]);
    const bool written = computed->writeShow(show, "Show1", true);
    show.deleteAndCleanContents();
    ASSERT_TRUE(written) << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(sceneNumbers(item->getAllowedValues()), numbers);
    EXPECT_TRUE(item->isEnabled());
    ASSERT_FALSE(watch.values.empty());
    EXPECT_EQ(watch.values.back().toInt(), int(numbers[1]));
    // The kept start scene is the written one: a store has nothing to rewrite.
    uint16_t stored = 0;
    ASSERT_TRUE(device->readStartSceneIntoShow(stored));
    EXPECT_EQ(stored, numbers[1]);
    EXPECT_EQ(device->getStartScene(), numbers[1]);

    ASSERT_TRUE(computed->eraseShow()) << Qor_Object::getLastErrorDescription();
    EXPECT_TRUE(item->getAllowedValues().empty());
    EXPECT_FALSE(item->isEnabled());
    EXPECT_EQ(watch.values.back().toInt(), 0);
    EXPECT_EQ(device->getShowVersionIntoDevice(), Qor_Parvo10A::ErasedShowVersion);
    item->removeListener(&watch);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
}
