#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Canvas/FixtureViewEngineLinks.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "HardwareLink/QorManager.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/PatchViewModel.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureViewModel.h"
#include "Stage/TessaroMatrixView.h"
#include "Stage/ZoomViewModel.h"
#include "Store/Channel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/File.h"
#include "Tarnwick/FixtureTestSupport.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"

using namespace Plendra;

namespace {

// An emulated device in the test's own network namespace, opened through the app's link; a
// 2 x 2 RGB matrix patched on the patch screen's model, put on the canvas over the fixture
// library, and lit up by the property model's arrangement change.
class MatrixLightUp : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
        Tarnwick::DMXTimer::addUnivers();
        Tarnwick::DMXTimer::addUnivers();
    }
    void TearDown() override {
        device.reset();
        if (started) {
            Qorvane::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        emulator.reset();
        Tarnwick::Fixture::deleteAll();
        Tarnwick::DMXTimer::reset();
    }
    // A library whose file name makes it the "RGB" type's.
    static std::shared_ptr<Tarnwick::FYXLibrary> rgbLibrary() {
        using TarnwickTest::channel;
        const std::string xml =
            "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"Model\" FYXLAMPTYPE=\"LED\"/>"
            "<FYXMODES><FYXMODE>" +
            channel(25, "Red") + channel(26, "Green") + channel(27, "Blue") +
            "</FYXMODE></FYXMODES></FYXLIBRARY>";
        auto document = std::make_shared<pugi::xml_document>();
        EXPECT_TRUE(document->load_string(xml.c_str()));
        auto lib = std::make_shared<Tarnwick::FYXLibrary>(
            std::make_shared<Tarnwick::File>("/library/Tessaro/RGB.fyx2"), "RGB");
        lib->parseJdomElement(Tarnwick::XmlElement::root(document));
        return lib;
    }
    // The channel values of the last frame the device took for the universe (0-based).
    std::vector<int> lastFrame(size_t universe) {
        std::string data;
        for (const auto& r : emulator->records("dmx"))
            if (r.get("op") == "25" && r.get("universe") == std::to_string(universe))
                data = r.get("data");
        std::vector<int> values;
        for (size_t i = 0; i + 1 < data.size(); i += 2)
            values.push_back(std::stoi(data.substr(i, 2), nullptr, 16));
        return values;
    }

    bool started = false;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<Qorvane::Qor_Device> device;
};

TEST_F(MatrixLightUp, APatchedMatrixLightsItsTwelveChannelsAsARampOnAnArrangementChange) {
    // A Parvo 7B: three universes, DMX under the link's fixed AES key.
    secrets.set("parvo7b.aes_key", aesKey);
    secrets.set("parvo7b.aes_iv", linkIv);
    secrets.write();
    emulator = startDevice(6, {{"family", "Parvo_7B"},
                               {"mode-ack", "0"},
                               {"erase-ack", "none"},
                               {"serial", "107006"},
                               {"firmware", "124"},
                               {"memory-kib", "4096"},
                               {"record-version", "2"},
                               {"poll-reply-size", "51"}});
    ASSERT_EQ(enumerateQuickly(400), 1u);
    Qor_initCWrapper();
    started = true;
    Qor_OrbNetDevice* listed = bus()->getDeviceWithIp(Qor_HostAddress::getHostByName("10.77.0.6"));
    ASSERT_NE(listed, nullptr);
    device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
        Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed)));
    ASSERT_TRUE(device);

    StoreTest::TempStore store;
    EffectEngine engine{store.manager};
    OutputNoticeSlot notices;
    QorManager link(engine, notices);
    link.logSink = [](const std::string&) {};
    link.addDevice(device);
    device->addDeviceStateChangeListener(link.deviceStateListener());
    link.setCurrentDevice(device);
    ASSERT_TRUE(device->open(true));
    ASSERT_TRUE(waitUntil([&] { return link.bufferCount() >= 2; }));

    // The matrix in the store: four cells of red, green and blue.
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    pm.createProject("Hall");
    ASSERT_NE(pm.currentArea, nullptr);
    auto* matrix = pm.context().insert<TessaroFixture>();
    matrix->setType(std::string("RGB"));
    matrix->setShape(3);
    matrix->setSize(2);
    matrix->setRows(2);
    matrix->setColumns(2);
    matrix->setArrangement(1);
    for (int i = 0; i < 3; ++i) matrix->addChannelObject(pm.context().insert<Channel>());
    pm.currentArea->addFixturesObject(matrix);
    ASSERT_TRUE(pm.saveContext());

    // On the canvas at its first address, each cell with its library fixture.
    auto files = std::make_shared<TessaroFileManager>(dir.path.string(), dir.path.string());
    files->onLibraryLoaded(rgbLibrary(), 0);
    ASSERT_TRUE(waitUntil([&] { return files->fyxLibraries().size() == 1; }));
    FixtureModel model;
    FixturePainter painter{[] { return false; }};
    ZoomViewModel zoom{model};
    FixtureViewModel vm{pm, model, painter};
    auto zoomLink = vm.attach(zoom);
    vm.fixtureFrame = {0, 0, 1000, 700};
    LightUpFixtureModel light(engine, model, pm);
    struct FixtureViews final : FixtureViewEngineLinks {
        using FixtureViewEngineLinks::FixtureViewEngineLinks;
        void refreshAreaCells() override {}
    } fixtureViews{vm, engine, *files, light};
    ASSERT_TRUE(vm.createFixtureViews(*matrix, 0, 0, true));
    TessaroTouchMoveView::Ref view = vm.fixtureView;
    ASSERT_EQ(view->effectViews().size(), 4u);

    // Patched on universe 2's row 501 (of 512): its last 12 channels. Each cell's library
    // fixture moves with the block.
    const PatchViewModel::LibraryFixtureOf libraryFixtureOf =
        [&engine](const TessaroTouchMoveView& v) { return engine.manager().sdkFixtureOfView(&v); };
    PatchViewModel patch(
        pm,
        {[&] {
             return std::vector<PatchViewModel::Selected>{
                 {view, matrix, engine.manager().sdkFixtureOfView(view.get())}};
         },
         nullptr, libraryFixtureOf},
        {.reloadGrid = nullptr, .showClearPatchButton = nullptr, .showWarning = nullptr});
    patch.load();
    patch.universeSelected(2);
    ASSERT_TRUE(patch.tapRow(500));
    patch.storeNewAddresses();
    EXPECT_EQ(matrix->address(), 1012);
    EXPECT_EQ(matrix->universe(), 2);

    // The arrangement list's choice, through the property model, as the canvas links it.
    FixturePropertyViewModel properties(
        pm, {
                .selectedFixtures =
                    [&] {
                        return std::vector<FixturePropertyViewModel::Selected>{{view, matrix}};
                    },
                .allFixtures = nullptr,
                .redraw = nullptr,
                .moveEffectFixtures = nullptr,
                .lightUp =
                    [&](const TessaroTouchMoveView::Ref& v) {
                        if (v) lightUpFixtureView(light, *v, true);
                    },
                .libraryFixtureOf = libraryFixtureOf,
                .refreshAreaCells = nullptr,
                .isTablet = nullptr,
            });
    // Wired left to right first: the top-left cell is the first, at the block's start.
    auto* cellsByRow = dynamic_cast<TessaroMatrixView*>(view.get());
    ASSERT_TRUE(cellsByRow);
    const auto topLeft = cellsByRow->matrixSubViews().front();
    ASSERT_TRUE(engine.manager().sdkFixtureOfView(topLeft.get()));
    EXPECT_EQ(engine.manager().sdkFixtureOfView(topLeft.get())->getAddress(), 500);
    for (size_t u = 0; u < 2; ++u) engine.dmxBuffers.buffer(u)->clear();
    properties.matrixArrangement = MatrixArrangementType::LEFT_DOWN;
    properties.changeMatrixArrangement();
    EXPECT_EQ(matrix->arrangement(), 2);

    // The three channels of the wiring's i-th cell at 255 x (1 - i / 3); the rest dark.
    std::vector<int> expected(512, 0);
    std::vector<int> levels;
    const auto cells = view->effectViews();
    for (size_t i = 0; i < cells.size(); ++i) {
        auto fixture = engine.manager().sdkFixtureOfView(cells[i].get());
        ASSERT_TRUE(fixture);
        EXPECT_EQ(fixture->getUniverse(), 1);
        const int level = int(255 * (1 - double(i) / 3) + 0.5);
        levels.push_back(level);
        for (int c = 0; c < 3; ++c) expected[size_t(fixture->getAddress() + c)] = level;
    }
    EXPECT_EQ(levels, (std::vector<int>{255, 170, 85, 0}));
    std::vector<int> lit;
    for (size_t c = 0; c < 512; ++c)
        if (expected[c]) lit.push_back(int(c));
    // Cells 1 to 3 are lit; the last one is the ramp's dark end. All inside 500..511.
    ASSERT_EQ(lit.size(), 9u);
    for (int c : lit) EXPECT_TRUE(c >= 500 && c <= 511) << c;
    // Wired right to left now, the top row's right cell first: the ramp runs up the block in
    // address order, and the top-left cell, now the second, takes the second level at 503.
    std::vector<int> wired(512, 0);
    for (int i = 0; i < 4; ++i)
        for (int c = 0; c < 3; ++c) wired[size_t(500 + 3 * i + c)] = levels[size_t(i)];
    EXPECT_EQ(expected, wired) << "the cells light in the old wiring's order";
    EXPECT_EQ(topLeft->tag, 2);
    EXPECT_EQ(engine.manager().sdkFixtureOfView(topLeft.get())->getAddress(), 503);

    for (int tick = 0; tick < 3; ++tick) {
        link.onTimerTick();
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    ASSERT_TRUE(waitUntil([&] { return lastFrame(1) == wired; }, 3000))
        << "universe 2 as the device took it differs";
    EXPECT_EQ(lastFrame(0), std::vector<int>(512, 0));
    device->close();
}

}  // namespace
