#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Effects/EffectEngine.h"
#include "FakeMenuServices.h"
#include "FakeMenuViews.h"
#include "HardwareLink/InfoDeviceViewModel.h"
#include "HardwareLink/QorManager.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "Platform/DispatchQueue.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Qorvane/Qor_Device.h"
#include "Qorvane/Qor_DeviceCache.h"
#include "Qorvane/Qor_Listeners.h"
#include "Shell/LinkThreads.h"
#include "Shell/MenuViewModel.h"
#include "Shell/ShellLibrary.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperFrame.h"
#include "common/OrbDevices/OrbNet/Bus/OrbNetBusFixture.h"
#include "support/MainQueueWatchdog.h"

using namespace Plendra;

namespace {

constexpr auto kHeldBound = std::chrono::milliseconds(250);

// The emulator's answer to a count once one more request came ("ok 1" after "ok 0").
std::string nextCount(const std::string& answer) {
    if (answer.rfind("ok ", 0) != 0) return "no count: " + answer;
    return "ok " + std::to_string(std::stoll(answer.substr(3)) + 1);
}

// Tells when the device reports itself open; added before the link, so the link's own
// answer to the same report is under way once it is told.
class OpenSeen : public Qorvane::DeviceStateChange {
public:
    void onDeviceStateChange(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_DeviceState,
                             Qorvane::Qor_DeviceState newState) override {
        if (newState == Qorvane::Qor_DeviceState::Open) seen = true;
    }
    std::atomic<bool> seen{false};
};

// The side menu over the real library and hardware link, its main queue a thread of its own
// as the window's event loop is, and an emulated Varn 1A in the test's namespace.
class MenuDeviceWaits : public OrbNetBusFixture {
protected:
    void SetUp() override {
        OrbNetBusFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Made in the test's namespace, as the window's threads are in the app's.
        main = Platform::DispatchQueue::makeSerial("main");
        background = Platform::DispatchQueue::makeSerial("background");
        Platform::DispatchQueue::setMainExecutor(
            [queue = main](Platform::DispatchQueue::Work w) { queue->async(std::move(w)); });
        ASSERT_TRUE(Qor_Qorstack::pInstance()->enableBus(Qor_BusType_OrbNet));
        emulator = startDevice(5, {{"family", "Varn__1A"}, {"name", "Hall"}});
        ASSERT_EQ(enumerateQuickly(400), 1u) << errorLines();
        Qor_initCWrapper();
        started = true;
        device = Qorvane::Qor_DeviceCache::deviceWrapperForHandle(
            Qor_CWrapper::handleFor(static_cast<Qor_Device*>(listed("10.77.0.5"))));
        ASSERT_TRUE(device);
        link = std::make_unique<QorManager>(engine, notices);
        link->logSink = [](const std::string&) {};
        library = makeQorShellLibrary(*link, notices);
        main->sync([this] {
            menu = std::make_unique<Menu>(library, services, fakeViews, background);
            // The first end of a search lists the device and registers the link.
            menu->model.onEndEnumerate();
        });
        main->sync([] {});
        background->sync([] {});
        ASSERT_EQ(library->deviceCount(), 1) << library->lastErrorDescription();
        ASSERT_EQ(library->listedDevices().size(), 1u);
        ASSERT_TRUE(waitUntil([&] { return device->deviceStateListenerCount() == 1; }));
    }
    void TearDown() override {
        if (opener.joinable()) opener.join();
        if (main) {
            background->sync([] {});
            main->sync([this] { menu.reset(); });
            Platform::DispatchQueue::setMainExecutor(nullptr);
        }
        library.reset();
        link.reset();
        if (started) {
            device.reset();
            Qorvane::Qor_DeviceCache::takeAll();
            Qor_finalizeCWrapper();
        }
        OrbNetBusFixture::TearDown();
        emulator.reset();
    }

    std::shared_ptr<Platform::DispatchQueue> main, background;
    StoreTest::TempStore store;
    EffectEngine engine{store.manager};
    OutputNoticeSlot notices;
    std::unique_ptr<QorManager> link;
    std::shared_ptr<ShellLibrary> library;
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews fakeViews;
    // The menu with its views attached, made and let go on the main queue.
    struct Menu {
        Menu(std::shared_ptr<ShellLibrary> library, MenuServices& services, MenuViews& views,
             std::shared_ptr<Platform::DispatchQueue> background)
            : model(std::move(library), services, nullptr,
                    [background](std::function<void()> w) { background->async(std::move(w)); }),
              attached(model.attach(views)) {}
        MenuViewModel model;
        ListenerSlot<MenuViews>::Registration attached;
    };
    std::unique_ptr<Menu> menu;
    bool started = false;
    std::unique_ptr<OrbNetEmulatorProcess> emulator;
    std::shared_ptr<Qorvane::Qor_Device> device;
    std::thread opener;
    // Written by `opener`, which may outlive the test body until TearDown joins it.
    std::atomic<bool> opening{true};
};

// The device takes its time to switch to the output mode the link asks once it is open. A
// search that ends meanwhile lists the devices again on the main thread, and the exit lets go
// of the link's registrations there: the window goes on answering through either.
TEST_F(MenuDeviceWaits, TheWindowAnswersWhileAnOpenedDeviceIsSlowToTakeTheOutputMode) {
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"the end of a search", [this] { menu->model.onEndEnumerate(); }},
        {"the exit", [this] { LinkThreads(*link).stopLibraryListeners(); }},
    };
    for (const auto& [what, action] : actions) {
        auto seen = std::make_shared<OpenSeen>();
        // Before the link's: the first told of the open.
        device->removeDeviceStateChangeListener(link->deviceStateListener());
        device->addDeviceStateChangeListener(seen);
        device->addDeviceStateChangeListener(link->deviceStateListener());
        ASSERT_TRUE(emulator->commandOk("fault late op=5 param=1500"));
        // Counted per round: the buffers the first round grew would pass the second alone.
        const std::string modesBefore = emulator->command("count tcp 5");
        opener = std::thread([this] { device->open(true); });
        ASSERT_TRUE(waitUntil([&] { return seen->seen.load(); }, 5000)) << what;
        MainQueueWatchdog watchdog;
        main->async(action);
        // What the action posted runs too: the reload of the list waits behind the listing.
        main->sync([] {});
        main->sync([] {});
        EXPECT_LT(watchdog.stop(), kHeldBound) << what;
        opener.join();
        // The open and its live output went on: this round's link asked the output mode.
        EXPECT_TRUE(waitUntil([&] { return link->bufferCount() > 0; }, 5000)) << what;
        EXPECT_TRUE(waitUntil(
            [&] { return emulator->command("count tcp 5") == nextCount(modesBefore); }, 5000))
            << what << ": " << modesBefore;
        device->removeDeviceStateChangeListener(seen);
        device->close();
        ASSERT_TRUE(emulator->commandOk("clear"));
    }
}

// Every answer of the device's command channel comes late: its open takes seconds. What the
// window does with the menu meanwhile reads what the library and the link hold, never waiting
// for the device.
TEST_F(MenuDeviceWaits, TheMenuAnswersWhileTheDeviceIsSlowToOpen) {
    ASSERT_TRUE(emulator->commandOk("fault late op=all via=tcp param=400"));
    opener = std::thread([this] {
        device->open(true);
        opening = false;
    });
    const auto shown = library->listedDevices();
    ASSERT_EQ(shown.size(), 1u);
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"the rows drawn",
         [this] {
             for (int r = 0; r < menu->model.rowCount(1); ++r) (void)menu->model.row(1, r);
         }},
        {"the end of a search", [this] { menu->model.onEndEnumerate(); }},
        {"the device's information",
         [this] {
             const InfoDeviceViewModel info(InfoDeviceViewModel::of(device));
             for (int r = 0; r < InfoDeviceViewModel::numberRow; ++r) (void)info.row(r);
         }},
        {"its row tapped again", [this] { menu->model.select(1, 2); }},
    };
    for (const auto& [what, action] : actions) {
        MainQueueWatchdog watchdog;
        main->async(action);
        main->sync([] {});
        main->sync([] {});
        EXPECT_LT(watchdog.stop(), kHeldBound) << what;
    }
    EXPECT_TRUE(opening.load()) << "the open ended before the actions did";
}

// Holds the close that turns the device Closed until the test lets it go: the close still runs,
// though the device already reads closed.
class CloseHeld : public Qorvane::DeviceStateChange {
public:
    void onDeviceStateChange(const std::shared_ptr<Qorvane::Qor_Device>&, Qorvane::Qor_DeviceState,
                             Qorvane::Qor_DeviceState newState) override {
        if (newState != Qorvane::Qor_DeviceState::Closed || held.exchange(true)) return;
        released.get_future().wait_for(std::chrono::seconds(10));
    }
    std::atomic<bool> held{false};
    std::promise<void> released;
};

// The device's row tapped to close it, and tapped again while that close still runs (the
// device reads closed already): the open it asks waits for the close's end, never running beside
// it on another of the menu's workers, and the device ends open with a connection made after the
// old one closed.
TEST_F(MenuDeviceWaits, AnOpenAskedWhileItsDeviceClosesWaitsForTheClose) {
    // The app's device workers, with the work handed to them counted until it has run.
    auto pool = Platform::DispatchQueue::makePool("h15-devices", 4);
    auto handed = std::make_shared<std::atomic<int>>(0);
    const MenuViewModel::Queue workers = [pool, handed](std::function<void()> w) {
        ++*handed;
        pool->async([w = std::move(w), handed] {
            w();
            --*handed;
        });
    };
    std::unique_ptr<MenuViewModel> model;
    std::unique_ptr<ListenerSlot<MenuViews>::Registration> views;
    main->sync([&] {
        model = std::make_unique<MenuViewModel>(library, services, nullptr, workers);
        views = ShellTest::attached(*model, fakeViews);
        model->select(1, 2);
    });
    ASSERT_TRUE(waitUntil([&] { return device->isOpen() && handed->load() == 0; }, 5000));
    main->sync([] {});
    auto held = std::make_shared<CloseHeld>();
    device->addDeviceStateChangeListener(held);
    // Connections the device made (connecting back to the library) or took.
    const auto connections = [this] {
        std::vector<std::string> ids;
        for (const auto& r : emulator->records())
            if ((r.kind == "accept" || r.kind == "connect") && !r.get("conn").empty())
                ids.push_back(r.get("conn"));
        return ids;
    };
    const size_t before = connections().size();

    main->sync([&] { model->select(1, 2); });
    ASSERT_TRUE(waitUntil([&] { return held->held.load(); }, 5000));
    ASSERT_FALSE(device->isOpen());
    main->sync([&] { model->select(1, 2); });
    // Only the close that runs is on a worker: the rest of the device's work waits its turn.
    EXPECT_EQ(handed->load(), 1);
    EXPECT_EQ(connections().size(), before) << "opened while the close ran";
    held->released.set_value();

    EXPECT_TRUE(waitUntil([&] { return device->isOpen() && handed->load() == 0; }, 8000));
    main->sync([] {});
    EXPECT_EQ(link->currentDevice(), device);
    // On the device's side: the old connection closed, then a new one made.
    const auto closes = emulator->records("close");
    const auto opened = connections();
    ASSERT_FALSE(closes.empty());
    ASSERT_GT(opened.size(), before);
    EXPECT_NE(opened.back(), closes.back().get("conn"));
    device->removeDeviceStateChangeListener(held);
    main->sync([&] {
        views.reset();
        model.reset();
    });
}

// A second adapter taken down keeps its address and stays among the library's networks: the
// menu's refresh is told of no missing local network, its search runs and finds the device
// again, and the device opens with its live output.
TEST_F(MenuDeviceWaits, AnAdapterDownButKeepingItsAddressHidesNotTheLocalNetwork) {
    const TestNetNamespace& ns = netNamespace();
    ASSERT_TRUE(ns.ip("link add h14c type veth peer name h14d"));
    ASSERT_TRUE(ns.ip("addr add 10.5.0.1/16 dev h14c"));
    ASSERT_TRUE(ns.ip("link set h14d up"));
    std::vector<std::string> log;
    main->sync([this, &log] {
        fakeViews.log = &log;
        menu->model.select(1, 1);  // the refresh row
    });
    background->sync([] {});
    main->sync([] {});
    ASSERT_TRUE(waitUntil([&] { return !link->isEnumerating(); }, 10000));
    main->sync([this] {
        menu->model.onEndEnumerate();
        fakeViews.log = nullptr;
    });
    background->sync([] {});
    main->sync([] {});
    EXPECT_EQ(std::count(log.begin(), log.end(), "local network"), 0);
    EXPECT_EQ(library->deviceCount(), 1) << library->lastErrorDescription();
    ASSERT_TRUE(device->open(true));
    EXPECT_TRUE(waitUntil([&] { return link->bufferCount() > 0; }, 5000));
    device->close();
}

}  // namespace
