// Two devices mount their cards at the same time, each from its own thread.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "OrbDevices/Qor_OrbFatFsFileManagerInterface.h"
#include "support/Qor_FatImage.h"
#include "support/Qor_FileDisk.h"
#include "support/Qor_ToolRunner.h"

namespace {

// Lets two stores mount, read and unmount their own cards 300 times in parallel, and checks that
// no round fails and no mount number is given out twice. The cards are formatted, given a one-byte
// file that tells them apart and unmounted before the threads start, so every round begins with a
// fresh mount. Each thread uses its own store and its own list of numbers. Both write only to the
// two atomic counters, and the lists are read after the joins.
TEST(FatMountConcurrency, TwoCardsMountAtOnceWithDistinctMountNumbers) {
    Qor_ToolRunner::TempDir temp;
    std::vector<std::unique_ptr<Qor_OrbFatFsFileManagerInterface>> stores;
    for (int i = 0; i < 2; ++i) {
        const std::string image = temp.file("card" + std::to_string(i) + ".img");
        ASSERT_TRUE(Qor_FatImage::blank(image, 2));
        stores.push_back(std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            nullptr, new Qor_FileDisk(image, 512), Qor_FileManagerInterface::FatFsNet, false));
        ASSERT_TRUE(stores.back()->formatMemory());
        ASSERT_TRUE(stores.back()->writeFile("id.txt", std::vector<unsigned char>{uint8_t(i)}));
        ASSERT_TRUE(stores.back()->unmount());
    }

    constexpr int Rounds = 300;
    std::vector<uint16_t> ids[2];
    std::atomic<int> failures{0};
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i) {
        threads.emplace_back([&, i] {
            Qor_OrbFatFsFileManagerInterface& store = *stores[i];
            // Each thread waits here until both have arrived. Otherwise the first could finish
            // many rounds before the second starts, and few mounts would overlap.
            ++ready;
            while (ready.load() < 2) std::this_thread::yield();
            for (int round = 0; round < Rounds; ++round) {
                std::vector<unsigned char> content;
                // readFile mounts the card again after each unmount.
                if (!store.readFile("id.txt", content, false) ||
                    content != std::vector<unsigned char>{uint8_t(i)} || !store.isMounted())
                    ++failures;
                ids[i].push_back(store.volume().mountId);
                if (!store.unmount()) ++failures;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(failures.load(), 0);

    // Every mount took a number of its own, none of them 0.
    std::vector<uint16_t> all(ids[0]);
    all.insert(all.end(), ids[1].begin(), ids[1].end());
    // Sorting the 600 numbers puts equal ones side by side, so adjacent_find sees a repeat within
    // one card as well as between the two.
    std::sort(all.begin(), all.end());
    EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end());
    EXPECT_EQ(std::count(all.begin(), all.end(), uint16_t(0)), 0);
}

}  // namespace
