#include "Shell/MenuLibraryListeners.h"

#include <gtest/gtest.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>

#include "FakeMenuServices.h"
#include "FakeMenuViews.h"
#include "FakeShellLibrary.h"
#include "Shell/MenuViewModel.h"

using namespace Plendra;
using ShellTest::FakeDevice;
using ShellTest::FakeLibrary;

namespace {

// The main queue as library threads post to it.
struct LockedQueue {
    std::mutex mutex;
    std::deque<std::function<void()>> work;
    MenuViewModel::Queue queue() {
        return [this](std::function<void()> w) {
            std::lock_guard lock(mutex);
            work.push_back(std::move(w));
        };
    }
    size_t drain() {
        std::deque<std::function<void()>> due;
        {
            std::lock_guard lock(mutex);
            due.swap(work);
        }
        for (auto& w : due) w();
        return due.size();
    }
};

}  // namespace

// Quitting while a search ends and the bus reports list changes: the listeners and the work
// they posted outlive the menu and must find nothing.
TEST(MenuListenersConcurrency, SearchEndingAndListChangingWhileTheMenuGoesReachNoFreedMenu) {
    auto library = std::make_shared<FakeLibrary>();
    LockedQueue main;
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    auto menu =
        std::make_unique<MenuViewModel>(library, services, main.queue(), [](auto w) { w(); });
    auto viewsLink = ShellTest::attached(*menu, views);
    const int& reloads = views.reloads;
    const MenuListeners listeners = menuListeners(*menu);
    std::atomic<int> calls{0};
    std::vector<std::thread> library_threads;
    library_threads.emplace_back([&] {
        for (int i = 0; i < 2000; ++i, ++calls) listeners.enumerate->onEndEnumerate(nullptr);
    });
    library_threads.emplace_back([&] {
        for (int i = 0; i < 2000; ++i, ++calls) listeners.hotPlug->onDeviceListChanged();
    });
    // The threads may have posted all they will before this thread first drains: drain until
    // the menu has taken some of it, bounded.
    for (int i = 0; i < 100000 && (calls < 200 || reloads == 0); ++i) {
        main.drain();
        std::this_thread::yield();
    }
    EXPECT_GT(reloads, 0);
    viewsLink.reset();
    menu.reset();
    const int before = reloads;
    for (auto& t : library_threads) t.join();
    main.drain();
    EXPECT_EQ(reloads, before);
}

// A device opened off the main thread whose open ends after the menu is gone.
TEST(MenuListeners, OpenAndCloseEndingAfterTheMenuGoesReachNoFreedMenu) {
    auto library = std::make_shared<FakeLibrary>();
    LockedQueue main, background;
    ShellTest::FakeMenuServices services;
    ShellTest::FakeMenuViews views;
    auto menu =
        std::make_unique<MenuViewModel>(library, services, main.queue(), background.queue());
    auto viewsLink = ShellTest::attached(*menu, views);
    const int& reloads = views.reloads;
    auto device = std::make_shared<FakeDevice>("Parvo", 28);
    menu->connectDevice(device);
    menu->disconnectDevice(device);
    menu->outputDeviceBack();
    viewsLink.reset();
    menu.reset();
    // The close runs once the open before it has.
    size_t ran = 0;
    while (const size_t n = background.drain()) ran += n;
    EXPECT_EQ(ran, 2u);
    main.drain();
    EXPECT_EQ(reloads, 0);
}
