#include "Shell/MenuViewModel.h"

#include <gtest/gtest.h>

#include "FakeMenuServices.h"
#include "FakeMenuViews.h"
#include "FakeShellLibrary.h"
#include "Qorvane/Qor_Device.h"

using namespace Plendra;
using ShellTest::FakeDevice;
using ShellTest::FakeLibrary;
using ShellTest::FakeMenuServices;
using ShellTest::FakeMenuViews;
using ShellTest::ManualQueue;

namespace {

struct MenuFixture : ::testing::Test {
    std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
    ManualQueue main, background;
    std::vector<std::string> events;
    FakeMenuServices services;
    FakeMenuViews views;
    MenuViewModel menu{library, services, main.queue(), background.queue()};
    const Plendra::ListenerSlot<Plendra::MenuViews>::Registration viewsLink{menu.attach(views)};

    void SetUp() override { views.log = &events; }
    std::shared_ptr<FakeDevice> found(const std::string& name, int64_t type = 28) {
        auto d = std::make_shared<FakeDevice>(name, type);
        library->found.push_back(d);
        return d;
    }
    void drain() {
        while (background.runOne() || main.runOne()) {
        }
    }
    void endEnumeration() {
        menu.onEndEnumerate();
        drain();
        events.clear();
    }
    // Only A and B are listed, each with a library device behind it.
    std::pair<std::shared_ptr<FakeDevice>, std::shared_ptr<FakeDevice>> twoLibraryDevices() {
        library->found.clear();
        library->listed.clear();
        auto a = found("A");
        auto b = found("B");
        a->behind = std::make_shared<Qorvane::Qor_Device>(0);
        b->behind = std::make_shared<Qorvane::Qor_Device>(0);
        endEnumeration();
        return {a, b};
    }
    // A, whose open fails with `code`, chosen, then B while A opens; A's open is run.
    std::pair<std::shared_ptr<FakeDevice>, std::shared_ptr<FakeDevice>> chooseBWhileAFails(
        int64_t code) {
        library->found.clear();
        library->listed.clear();
        auto a = found("A");
        auto b = found("B");
        endEnumeration();
        a->failures = {code};
        menu.select(1, 2);
        menu.select(1, 3);
        background.runOne();
        return {a, b};
    }
};

}  // namespace

TEST_F(MenuFixture, DeviceSectionHasTitleRefreshAndOneRowPerListedDevice) {
    EXPECT_EQ(menu.rowCount(0), 4);
    EXPECT_EQ(menu.rowCount(1), 2);
    EXPECT_EQ(menu.rowCount(2), 0);
    EXPECT_EQ(MenuViewModel::kRowHeight, 60);
    found("Parvo");
    found("");
    endEnumeration();
    EXPECT_EQ(menu.rowCount(1), 4);
    EXPECT_EQ(menu.row(1, 0).reuseIdentifier, "MenuNavigationTitleCell");
    EXPECT_EQ(menu.row(1, 0).title, "Interfaces");
    EXPECT_EQ(menu.row(1, 1).icon, "refresh");
    EXPECT_EQ(menu.row(1, 2).title, "Parvo");
    EXPECT_EQ(menu.row(1, 3).title, "");  // a device without a name
    EXPECT_TRUE(menu.row(1, 3).infoButtonVisible);
    EXPECT_EQ(menu.row(1, 3).deviceIndex, 1);
    EXPECT_EQ(menu.row(0, 3).title, "Play & Write");
    EXPECT_EQ(menu.row(0, 0).icon, "menu_home");
}

TEST_F(MenuFixture, FirstEndOfEnumerationRefreshesNetworksOnceAndRegistersTheLinkOnEveryDevice) {
    found("A");
    found("B");
    menu.onEndEnumerate();
    EXPECT_EQ(library->registrations, 0) << "the rebuild runs on the main queue";
    drain();
    EXPECT_EQ(library->refreshes, 1);
    EXPECT_EQ(library->registrations, 2);
    EXPECT_FALSE(menu.firstEnumerate());
    // A refresh empties the list; a device that went is gone after its end.
    library->found.pop_back();
    menu.select(1, 1);
    drain();
    EXPECT_EQ(library->enumerations, 1);
    menu.onEndEnumerate();
    drain();
    EXPECT_EQ(library->refreshes, 2) << "only the Refresh row's own";
    EXPECT_EQ(menu.rowCount(1), 3);
}

// The Refresh row reads the adapters again before it decides: a network that came (a cable
// plugged in after a start without one) or went while the window stayed up is seen. The row
// spins by what was known at the tap; the alert comes only when no network is there after it.
TEST_F(MenuFixture, RefreshReadsTheNetworksAgainBeforeItEnumeratesOrAlerts) {
    // Whether a local network was known at the tap, and is there once the adapters are read.
    const std::pair<bool, bool> cases[] = {
        {false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [before, after] : cases) {
        SCOPED_TRACE(std::to_string(before) + " then " + std::to_string(after));
        auto lib = std::make_shared<FakeLibrary>();
        ManualQueue onMain, inBackground;
        std::vector<std::string> log;
        FakeMenuViews shown;
        shown.log = &log;
        MenuViewModel refreshed{lib, services, onMain.queue(), inBackground.queue()};
        const auto link = refreshed.attach(shown);
        lib->lan = before;
        lib->onRefresh = [&lib, lan = after] { lib->lan = lan; };
        EXPECT_EQ(refreshed.select(1, 1), before);
        EXPECT_EQ(lib->enumerations, 0) << "nothing before the networks are read";
        while (inBackground.runOne() || onMain.runOne()) {
        }
        EXPECT_EQ(lib->refreshes, 1);
        EXPECT_EQ(lib->enumerations, after ? 1 : 0);
        const std::vector<std::string> alert{"local network", "reload"};
        // A search shows its emptied list at once.
        EXPECT_EQ(log, after ? std::vector<std::string>{"reload"} : alert);
        EXPECT_EQ(refreshed.row(1, 1).connecting, after);
    }
}

// While a search runs its emptied list is what the rows show, and a tap where a device was
// shown acts on nothing unseen; the Refresh row spins through every reload until the end.
TEST_F(MenuFixture, ASearchShowsItsEmptiedListAndSpinsUntilItsEnd) {
    auto parvo = found("Parvo");
    endEnumeration();
    ASSERT_EQ(menu.rowCount(1), 3);
    EXPECT_FALSE(menu.row(1, 1).connecting);
    EXPECT_TRUE(menu.select(1, 1));
    drain();
    EXPECT_EQ(events, std::vector<std::string>{"reload"}) << "the rows are redrawn at the start";
    EXPECT_EQ(menu.rowCount(1), 2);
    EXPECT_TRUE(menu.row(1, 1).connecting);
    menu.onDeviceListChanged();
    drain();
    EXPECT_TRUE(menu.row(1, 1).connecting) << "a reload during the search keeps the spinner";
    EXPECT_FALSE(menu.select(1, 2)) << "no row is shown there";
    EXPECT_FALSE(parvo->opened);
    menu.onEndEnumerate();
    drain();
    EXPECT_EQ(menu.rowCount(1), 3);
    EXPECT_FALSE(menu.row(1, 1).connecting);
}

// A search the library refuses at its start never ends by itself: the spinner stops, the rows
// are drawn idle and the designer is told why; the next Refresh searches again.
TEST_F(MenuFixture, ASearchRefusedAtItsStartStopsSpinningAndSaysWhy) {
    found("Parvo");
    endEnumeration();
    library->onEnumerate = [this] { menu.enumerationRefused("[Generic] Qor usage error"); };
    EXPECT_TRUE(menu.select(1, 1));
    drain();
    EXPECT_FALSE(menu.row(1, 1).connecting);
    EXPECT_EQ(events,
              (std::vector<std::string>{"reload", "reload",
                                        "alert Device Search Refused / The devices could "
                                        "not be searched for ([Generic] Qor usage error)."}));
    library->onEnumerate = nullptr;
    events.clear();
    EXPECT_TRUE(menu.select(1, 1));
    drain();
    EXPECT_EQ(library->enumerations, 2);
    EXPECT_TRUE(menu.row(1, 1).connecting) << "a normal search spins until its end";
    menu.onEndEnumerate();
    drain();
    EXPECT_FALSE(menu.row(1, 1).connecting);
    EXPECT_EQ(menu.rowCount(1), 3);
}

TEST_F(MenuFixture, NavigationRowsSetFlagsAndCallToggles) {
    struct Case {
        const char* name;
        bool playBefore, designBefore;
        int row;
        std::vector<std::string> events;
        bool play, design;
    };
    const Case cases[] = {
        {"design while play shown",
         true,
         false,
         2,
         {"toggle play", "toggle design", "close"},
         false,
         true},
        {"play when already shown", true, true, 3, {"close"}, true, true},
        {"play when hidden", false, true, 3, {"toggle play", "close"}, true, true},
        {"fixtures with design off", false, false, 1, {"toggle design", "close"}, false, false},
        {"other row", false, false, 7, {"close"}, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        menu.showPlayAndWriteScreen = c.playBefore;
        menu.showDesignScreen = c.designBefore;
        menu.editMode = true;
        menu.select(0, c.row);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(menu.showPlayAndWriteScreen, c.play);
        EXPECT_EQ(menu.showDesignScreen, c.design);
        if (c.row == 1) {
            EXPECT_FALSE(menu.editMode);
        }
    }
}

// On the project list a canvas screen first opens the project's canvas; with no project to
// open the menu only closes and the screens' flags stay.
TEST_F(MenuFixture, ACanvasScreenChosenOnTheProjectListOpensTheCanvasFirst) {
    for (int row : {1, 2, 3}) {
        SCOPED_TRACE(row);
        for (bool canOpen : {false, true}) {
            events.clear();
            views.onTop = false;
            views.opens = canOpen;
            menu.showPlayAndWriteScreen = false;
            menu.showDesignScreen = false;
            menu.select(0, row);
            std::vector<std::string> expected{"open canvas"};
            if (canOpen && row == 2) expected.push_back("toggle design");
            if (canOpen && row == 1) expected.push_back("toggle design");
            if (canOpen && row == 3) expected.push_back("toggle play");
            expected.push_back("close");
            EXPECT_EQ(events, expected);
            EXPECT_EQ(menu.showPlayAndWriteScreen, canOpen && row == 3);
            EXPECT_EQ(menu.showDesignScreen, canOpen && row == 2);
        }
    }
    // With the canvas on top nothing opens again.
    events.clear();
    views.onTop = true;
    menu.showPlayAndWriteScreen = false;
    menu.select(0, 2);
    EXPECT_EQ(events, (std::vector<std::string>{"toggle design", "close"}));
}

// Only the views attached hear: a second one attached for a while (a window over the first)
// hears instead and hands back when it goes. With none attached (before the window, once its
// links are gone) a canvas row finds no canvas and changes no screen flag.
TEST(MenuViews, OnlyTheViewsAttachedHearAndWithNoneACanvasRowChangesNothing) {
    auto library = std::make_shared<FakeLibrary>();
    ManualQueue main, background;
    FakeMenuServices services;
    MenuViewModel menu{library, services, main.queue(), background.queue()};
    menu.select(0, 3);
    EXPECT_FALSE(menu.showPlayAndWriteScreen) << "no canvas to show it on";
    std::vector<std::string> first, second;
    FakeMenuViews window, over;
    window.log = &first;
    over.log = &second;
    {
        const auto link = menu.attach(window);
        {
            const auto overLink = menu.attach(over);
            menu.select(0, 3);
        }
        menu.select(0, 2);
    }
    EXPECT_EQ(second, (std::vector<std::string>{"toggle play", "close"}));
    EXPECT_EQ(first, (std::vector<std::string>{"toggle play", "toggle design", "close"}));
    menu.select(0, 1);
    EXPECT_TRUE(menu.showDesignScreen) << "nothing switched without a canvas";
    EXPECT_EQ(first.size(), 3u);
}

TEST_F(MenuFixture, EverySelectionClearsPlayWriteAndRewindsTheClockFirst) {
    views.heard.insert("clear scenes");
    services.log = &events;
    menu.select(1, 0);
    menu.select(0, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"clear scenes", "rewind", "clear scenes", "rewind",
                                                "toggle play", "close"}));
}

TEST_F(MenuFixture, MyProjectsLeavesTheCanvasAndUploadsOnlyWhenSignedIn) {
    services.log = &events;
    auto cloudEvents = [this] {
        std::vector<std::string> picked;
        for (const auto& e : events)
            if (e == "upload" || e == "update" || e == "unwind") picked.push_back(e);
        events.clear();
        return picked;
    };
    menu.select(0, 0);
    EXPECT_EQ(cloudEvents(), std::vector<std::string>{"unwind"});
    services.signedIn = true;
    menu.select(0, 0);  // an empty cloud id is a new cloud file
    EXPECT_EQ(cloudEvents(), (std::vector<std::string>{"unwind", "upload"}));
    services.cloudId = "abc";
    menu.select(0, 0);
    EXPECT_EQ(cloudEvents(), (std::vector<std::string>{"unwind", "update"}));
    views.onTop = false;
    menu.select(0, 0);
    EXPECT_TRUE(cloudEvents().empty());
}

TEST_F(MenuFixture, TipsSwitchShowsWhatTheNextTouchDoes) {
    std::vector<std::string> shown;
    services.log = &shown;
    EXPECT_EQ(menu.toggleTips(), "tips-off");
    EXPECT_EQ(menu.toggleTips(), "tips");
    EXPECT_EQ(shown, (std::vector<std::string>{"tips on", "tips off"}));
}

TEST_F(MenuFixture, SpaceBarDragsAllFixturesAndOtherKeysAreForwarded) {
    views.heard = {"drag all", "drag one"};
    std::vector<std::string> canvas;
    views.log = &canvas;
    EXPECT_TRUE(menu.spacePresses({"a", " "}, true));
    EXPECT_TRUE(menu.macAllFixtureDragging);
    EXPECT_FALSE(menu.spacePresses({"a"}, false));
    EXPECT_TRUE(menu.macAllFixtureDragging);
    EXPECT_TRUE(menu.spacePresses({" "}, false));
    EXPECT_FALSE(menu.macAllFixtureDragging);
    EXPECT_EQ(canvas, (std::vector<std::string>{"drag all", "drag one"}));
}

TEST_F(MenuFixture, TappingTheOpenDeviceClosesItAndTappingAnotherSwitches) {
    auto a = found("A");
    auto b = found("B");
    endEnumeration();
    EXPECT_TRUE(menu.select(1, 2));
    drain();
    EXPECT_TRUE(a->opened);
    EXPECT_EQ(library->current, a);
    EXPECT_TRUE(menu.row(1, 2).connected);
    menu.select(1, 3);
    drain();
    EXPECT_FALSE(a->opened);
    EXPECT_TRUE(b->opened);
    menu.select(1, 3);
    drain();
    EXPECT_FALSE(b->opened);
    EXPECT_EQ(b->opens, 1) << "the open device is closed, not opened again";
}

// Rows tapped again before the open they started has ended: the same row opens its device
// once, another row's device is opened once that open has ended, closing the first.
TEST_F(MenuFixture, ARowTappedWhileADeviceOpensWaitsForThatOpen) {
    auto a = found("A");
    auto b = found("B");
    endEnumeration();
    EXPECT_TRUE(menu.select(1, 2));
    EXPECT_TRUE(menu.select(1, 2));
    drain();
    EXPECT_EQ(a->opens, 1);
    EXPECT_TRUE(a->opened);

    a->close();
    menu.select(1, 2);
    menu.select(1, 3);
    drain();
    EXPECT_FALSE(a->opened);
    EXPECT_TRUE(b->opened);
    EXPECT_EQ(library->current, b);

    // A failed open ends too: the row chosen meanwhile is opened.
    b->close();
    a->failures = {0};
    menu.select(1, 2);
    menu.select(1, 3);
    drain();
    EXPECT_FALSE(a->opened);
    EXPECT_TRUE(b->opened);
    EXPECT_EQ(b->opens, 2);
}

TEST_F(MenuFixture, IncompatibleModelIsNotOpenedAndTheOpenDeviceStays) {
    auto a = found("A");
    auto old = found("Parvo 7B", 14);
    endEnumeration();
    menu.select(1, 2);
    drain();
    events.clear();
    EXPECT_FALSE(menu.select(1, 3));
    drain();
    EXPECT_EQ(old->opens, 0);
    EXPECT_TRUE(a->opened);
    EXPECT_EQ(events, (std::vector<std::string>{
                          "reload",
                          "alert Device not compatible / Device is not compatible with "
                          "this app"}));
}

TEST_F(MenuFixture, FailedOpenChoosesAlertPromptOrFirmwareByTheThreadsCode) {
    struct Case {
        int64_t code;
        std::vector<std::string> events;
    };
    const Case cases[] = {
        {6,
         {"reload",
          "alert Device Out of Reach / Please search for devices on the network by "
          "tapping 'Refresh'"}},
        {16, {"reload", "alert Device Already In Use / Device is already being connected to"}},
        {17,
         {"reload",
          "alert Device Unavailable / Device has timed out please power cycle your "
          "device"}},
        {29, {"reload", "alert Device Unavailable / Please retry connection"}},
        {34, {"reload", "alert Device Unavailable / Unable to connect to device"}},
        {36, {"reload", "firmware"}},
        {38,
         {"reload",
          "alert Device No Longer Available / Please tap 'Refresh' to see device "
          "availability"}},
        {41, {"reload", "alert Local Network / Please refresh your devices to reconnect"}},
        {63,
         {"reload",
          "alert Firmware update / Please update the firmware using Tolliver on a "
          "PC or Mac"}},
        {100, {"password D"}},
        {0, {"reload", "alert Device Not Responding / Please power cycle your device"}},
        {19, {"reload", "alert Device Not Responding / Please power cycle your device"}},
    };
    auto d = found("D");
    endEnumeration();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        events.clear();
        d->failures = {c.code};
        menu.connectDevice(d);
        drain();
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(library->current, d) << "the device tried last, also when it failed";
    }
}

// The view draws a row's spinner from the model at every reload: one while the device opens
// (another device announced, a search ended) keeps it, and each outcome's own reload ends it.
TEST_F(MenuFixture, ARowSpinsWhileItsDeviceOpensAndStopsAtItsOutcomesReload) {
    auto a = found("A");
    auto b = found("B");
    endEnumeration();
    menu.select(1, 2);
    menu.onDeviceListChanged();
    main.runOne();
    EXPECT_TRUE(menu.row(1, 2).connecting);
    EXPECT_FALSE(menu.row(1, 2).infoButtonVisible);
    menu.select(1, 3);  // chosen while A opens: opened once that ends
    EXPECT_TRUE(menu.row(1, 3).connecting);
    drain();
    EXPECT_TRUE(b->opened);
    EXPECT_FALSE(menu.row(1, 2).connecting);
    EXPECT_FALSE(menu.row(1, 3).connecting);
    EXPECT_TRUE(menu.row(1, 3).infoButtonVisible);
    for (int64_t code : {17, 36, 0}) {
        SCOPED_TRACE(code);
        a->failures = {code};
        std::vector<bool> drawn;
        views.onReload = [&] { drawn.push_back(menu.row(1, 2).connecting); };
        menu.select(1, 2);
        drain();
        views.onReload = nullptr;
        ASSERT_FALSE(drawn.empty());
        EXPECT_FALSE(drawn.back()) << "the failure's reload draws the row idle";
        EXPECT_FALSE(menu.row(1, 2).connecting);
    }
    // Asked for its password, the row spins until the prompt is answered.
    a->failures = {100};
    menu.select(1, 2);
    drain();
    menu.onDeviceListChanged();
    drain();
    EXPECT_TRUE(menu.row(1, 2).connecting);
    menu.passwordCancelled();
    EXPECT_FALSE(menu.row(1, 2).connecting);
    EXPECT_TRUE(menu.row(1, 2).infoButtonVisible);
}

TEST_F(MenuFixture, PasswordPromptRetriesWithTheCredentialAndCancelLeavesTheRowIdle) {
    auto d = found("D");
    endEnumeration();
    d->failures = {100, 100};  // no password yet, then a wrong one
    menu.connectDevice(d);
    drain();
    ASSERT_EQ(events, std::vector<std::string>{"password D"});
    menu.passwordEntered(d, "");
    drain();
    EXPECT_EQ(events.back(), "password D") << "a wrong password asks again";
    menu.passwordEntered(d, "secret");
    drain();
    EXPECT_TRUE(d->opened);
    EXPECT_EQ(d->credentials, (std::vector<std::string>{"", "secret"}));
    events.clear();
    menu.passwordCancelled();
    EXPECT_EQ(events, std::vector<std::string>{"reload"});
}

// The password question stays open while its device goes and a search finds it again as a new
// object: OK opens the one listed now with that identity, or says the device is gone.
TEST_F(MenuFixture, APasswordGivenAfterItsDeviceWasFoundAgainReachesTheDeviceListedNow) {
    for (const bool back : {true, false}) {
        SCOPED_TRACE(back ? "found again" : "gone");
        library->found.clear();
        library->listed.clear();
        auto asked = found("D");
        asked->id = "OrbNet:00AB12";
        endEnumeration();
        asked->failures = {100};
        menu.connectDevice(asked);
        drain();
        ASSERT_EQ(events, std::vector<std::string>{"password D"});
        // A search meanwhile: the library's objects are new ones.
        library->found.clear();
        library->startEnumeration();
        auto again = found("D");
        again->id = back ? asked->id : "OrbNet:00CD34";
        endEnumeration();
        menu.passwordEntered(asked, "secret");
        drain();
        EXPECT_TRUE(asked->credentials.empty());
        EXPECT_EQ(asked->opens, 1);
        if (back) {
            EXPECT_EQ(again->credentials, std::vector<std::string>{"secret"});
            EXPECT_TRUE(again->opened);
            EXPECT_EQ(library->current, again);
        } else {
            EXPECT_TRUE(again->credentials.empty());
            EXPECT_FALSE(again->opened);
            EXPECT_NE(std::find(events.begin(), events.end(),
                                "alert Device No Longer Available / Please tap 'Refresh' to see "
                                "device availability"),
                      events.end());
        }
    }
}

// Another row chosen while the first device's open ran gets opened as the password prompt
// comes: OK on the prompt opens the asked device in its place, never beside it.
TEST_F(MenuFixture, PasswordGivenAfterAnotherDeviceOpenedKeepsOneDeviceOpen) {
    for (const bool otherStillOpening : {false, true}) {
        SCOPED_TRACE(otherStillOpening ? "other still opening" : "other open");
        const auto [a, b] = chooseBWhileAFails(100);
        while (main.runOne()) {
        }
        ASSERT_EQ(events.front(), "password A");
        if (!otherStillOpening) drain();
        ASSERT_EQ(b->opened, !otherStillOpening);
        menu.passwordEntered(a, "secret");
        drain();
        EXPECT_TRUE(a->opened);
        EXPECT_FALSE(b->opened) << "two devices open at once";
        EXPECT_EQ(library->current, a);
        EXPECT_EQ(a->credentials, std::vector<std::string>{"secret"});
    }
}
TEST(MenuTexts, VersionLabels) {
    EXPECT_EQ(MenuViewModel::libraryVersionText("1.9.0"), "Qor 1.9.0");
    EXPECT_EQ(MenuViewModel::libraryVersionText("1.9.0-rc-2"), "Qor 1.9.0");
    EXPECT_EQ(MenuViewModel::appVersionText("3.1", "57"), "  Tessaro 3.1 : 57");
    EXPECT_EQ(MenuViewModel::appVersionText("", ""), "  Tessaro  : ");
}

TEST(MenuAnchor, FromTheRowRectangleMappedIntoTheMenu) {
    const MenuRect table{0, 100, 320, 600};
    // Row centred at y 150 in the table's viewport, i.e. 250 in the menu.
    const MenuRect row{0, 220, 320, 60};
    const MenuRect info{270, 15, 30, 30};
    EXPECT_EQ(MenuViewModel::popoverAnchor(Idiom::Tablet, table, row, info), (MenuPoint{310, 250}));
    EXPECT_EQ(MenuViewModel::popoverAnchor(Idiom::Phone, table, row, info), (MenuPoint{285, 235}));
}

// The live output's device lost while open: its row turns grey with the connecting look and
// the designer gets the "no longer available" notice; open again, the row turns green.
TEST_F(MenuFixture, TheOutputsDeviceGoneIsNoticedAndItsReturnRedrawsTheRow) {
    auto a = found("A");
    endEnumeration();
    menu.select(1, 2);
    drain();
    events.clear();
    a->opened = false;  // the library closed it
    menu.outputDeviceLost("A");
    drain();
    EXPECT_FALSE(menu.row(1, 2).connected);
    EXPECT_TRUE(menu.row(1, 2).connecting);
    EXPECT_FALSE(menu.row(1, 2).infoButtonVisible);
    EXPECT_EQ(events, (std::vector<std::string>{"reload",
                                                "alert Device No Longer Available / Please tap "
                                                "'Refresh' to see device availability"}));
    events.clear();
    a->opened = true;
    menu.outputDeviceBack();
    drain();
    EXPECT_TRUE(menu.row(1, 2).connected);
    EXPECT_FALSE(menu.row(1, 2).connecting);
    EXPECT_TRUE(menu.row(1, 2).infoButtonVisible);
    EXPECT_EQ(events, (std::vector<std::string>{"reload"}));

    // Lost during a show write, whose alert said so: the row turns grey, no second alert.
    events.clear();
    a->opened = false;
    menu.outputDeviceLost("A", true);
    drain();
    EXPECT_TRUE(menu.row(1, 2).connecting);
    EXPECT_TRUE(events.empty()) << events.front();

    // Open, but refusing live output: told, the row as it is.
    a->opened = true;
    menu.outputRefused("A", "Functionality not supported");
    drain();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "reload",
                          "alert Live Output Refused / The device A is open but refused "
                          "live output: the lights show nothing of the canvas "
                          "(Functionality not supported)."}));
}

// A loss held behind a show write is told once the write ends: it turns the lost device's row
// while that device is still the output's; once the designer has chosen another one meanwhile
// (here B, whose open failed), no row turns, B's least of all, and the designer is still told.
TEST_F(MenuFixture, ALossHeldBehindAWriteTurnsOnlyTheLostDevicesRow) {
    const std::string gone =
        "alert Device No Longer Available / Please tap 'Refresh' to see device availability";
    for (const bool chooseB : {false, true}) {
        SCOPED_TRACE(chooseB ? "B chosen meanwhile" : "A still the output's");
        auto [a, b] = twoLibraryDevices();
        const Plendra::OutputNoticeSlot::Registration heard(library->notices, *menu.lifeline());
        menu.select(1, 2);
        drain();
        ASSERT_TRUE(a->opened);
        library->notices.holdForWrite();
        a->opened = false;
        library->notices.outputDeviceLost("A", a->behind);
        if (chooseB) {
            b->failures = {16};  // in use elsewhere
            menu.select(1, 3);
            drain();
            ASSERT_EQ(library->current, b);
            ASSERT_FALSE(b->opened);
        }
        events.clear();
        library->notices.releaseAfterWrite(false);
        drain();
        EXPECT_EQ(menu.row(1, 2).connecting, !chooseB);
        EXPECT_FALSE(menu.row(1, 3).connecting);
        EXPECT_TRUE(menu.row(1, 3).infoButtonVisible);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), gone);
    }
}

// The search for the lost output device ended without it: its row no longer shows it
// reconnecting, and the designer gets what a tap on the row would give for that refusal.
TEST_F(MenuFixture, TheOutputsDeviceNotBackEndsItsReconnectingRowAndSaysWhy) {
    struct Case {
        int64_t code;
        std::string shown;
    };
    auto a = found("A");
    a->behind = std::make_shared<Qorvane::Qor_Device>(0);
    endEnumeration();
    menu.select(1, 2);
    drain();
    for (const Case& c : {Case{16,
                               "alert Device Already In Use / Device is already being "
                               "connected to"},
                          Case{100, "password A"}, Case{36, "firmware"},
                          Case{38,
                               "alert Device No Longer Available / Please tap 'Refresh' "
                               "to see device availability"}}) {
        SCOPED_TRACE(c.code);
        a->opened = false;
        menu.outputDeviceLost("A");
        drain();
        ASSERT_TRUE(menu.row(1, 2).connecting);
        events.clear();
        menu.outputDeviceNotBack("A", c.code, a->behind);
        drain();
        if (c.code == 100) {
            // Asked for its password, the row spins as any device being opened does, until
            // the question is answered.
            EXPECT_TRUE(menu.row(1, 2).connecting);
            ASSERT_FALSE(events.empty());
            EXPECT_EQ(events.back(), c.shown);
            menu.passwordCancelled();
            drain();
            EXPECT_FALSE(menu.row(1, 2).connecting);
            EXPECT_TRUE(menu.row(1, 2).infoButtonVisible);
            continue;
        }
        EXPECT_FALSE(menu.row(1, 2).connecting);
        EXPECT_TRUE(menu.row(1, 2).infoButtonVisible);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.shown);
    }
}

// The search for A ended on its refusal while the designer had already chosen B: the prompt
// is A's and so is the password typed into it, B left as it is; a refusing device no longer
// listed gets no prompt and the designer is told it is gone.
TEST_F(MenuFixture, TheOutputsDeviceNotBackAsksAboutTheDeviceThatRefused) {
    struct Case {
        int64_t code;
        bool listed;
        std::string shown;
    };
    const std::string gone =
        "alert Device No Longer Available / Please tap 'Refresh' to see device availability";
    for (const Case& c : {Case{100, true, "password A"}, Case{36, true, "firmware"},
                          Case{100, false, gone}, Case{36, false, gone},
                          Case{16, false,
                               "alert Device Already In Use / Device is already being "
                               "connected to"}}) {
        SCOPED_TRACE(std::to_string(c.code) + (c.listed ? " listed" : " gone"));
        auto [a, b] = twoLibraryDevices();
        menu.select(1, 2);
        drain();
        a->opened = false;
        menu.outputDeviceLost("A");
        drain();
        menu.select(1, 3);
        drain();
        ASSERT_TRUE(b->opened);
        ASSERT_EQ(library->current, b);
        if (!c.listed) library->listed.erase(library->listed.begin());
        events.clear();
        views.firmwareDevice.reset();
        menu.outputDeviceNotBack("A", c.code, a->behind);
        drain();
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back(), c.shown);
        EXPECT_EQ(views.firmwareDevice, c.code == 36 && c.listed ? a : nullptr);
        // A, asked for its password, spins; no other row does.
        EXPECT_EQ(menu.row(1, 2).connecting, c.code == 100 && c.listed);
        if (c.code == 100 && c.listed) {
            menu.passwordEntered(a, "secret");
            drain();
            EXPECT_EQ(a->credentials, std::vector<std::string>{"secret"});
            EXPECT_TRUE(b->credentials.empty());
            EXPECT_TRUE(a->opened);
        }
        b->opened = false;
        a->opened = false;
    }
}

// The firmware prompt's Yes frees the device it was asked about for the companion app, not the
// device a row chosen meanwhile has opened since.
TEST_F(MenuFixture, FirmwarePromptClosesTheDeviceItAskedAbout) {
    const auto [a, b] = chooseBWhileAFails(36);
    drain();
    ASSERT_EQ(views.firmwareDevice, a);
    ASSERT_TRUE(b->opened);
    menu.closeTooOldDevice(views.firmwareDevice);
    drain();
    EXPECT_TRUE(b->opened) << "the device opened after the prompt was closed";
    EXPECT_EQ(b->closes, 0);
    EXPECT_EQ(a->closes, 1);
}
