#include "Ground/LargePageAllocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace PlendraTest {
namespace {

using namespace Plendra;

constexpr size_t kLargePage = size_t(2) << 20;

struct alignas(64) Line {
    uint64_t values[8];
};

// The process's mapped room in kB, from the system's own count.
size_t mappedKb() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmSize:", 0) == 0) return std::stoul(line.substr(7));
    return 0;
}

// Small room and large, each aligned for its type and writable to its end.
TEST(LargePageAllocatorTest, RoomIsAlignedAndWholeWhateverItsSize) {
    struct Case {
        size_t bytes;
        size_t alignment;
        size_t expectedAlignment;
    };
    const Case cases[] = {
        {24, alignof(double), alignof(double)},
        {4096, 64, 64},
        {(size_t(1) << 20) - 8, 8, 8},
#if defined(__linux__)
        {size_t(1) << 20, 8, kLargePage},
        {3 * kLargePage + 5, 64, kLargePage},
#endif
    };
    for (const Case& c : cases) {
        auto* at = static_cast<uint8_t*>(largePagesAllocate(c.bytes, c.alignment));
        ASSERT_NE(at, nullptr) << c.bytes;
        EXPECT_EQ(reinterpret_cast<uintptr_t>(at) % c.expectedAlignment, 0u) << c.bytes;
        at[0] = 1;
        at[c.bytes - 1] = 2;
        EXPECT_EQ(at[0] + at[c.bytes - 1], 3) << c.bytes;
        largePagesFree(at, c.bytes, c.alignment);
    }
}

#if defined(__linux__)
// Large room given back leaves nothing mapped: neither the ends trimmed off its alignment nor
// a tail past a size rounded differently when it was freed.
TEST(LargePageAllocatorTest, LargeRoomFreedLeavesNothingMapped) {
    const size_t before = mappedKb();
    ASSERT_GT(before, 0u);
    for (int k = 0; k < 64; ++k) {
        const size_t bytes = kLargePage + size_t(k) * 4096 + 1;
        void* at = largePagesAllocate(bytes, 16);
        static_cast<char*>(at)[bytes - 1] = 1;
        largePagesFree(at, bytes, 16);
    }
    // A leak of a large page a round would show as 128 MB.
    EXPECT_LT(mappedKb(), before + 16 * 1024);
}
#endif

// A list growing from heap room into large pages, and a list of over-aligned entries, keep
// their entries through each move.
TEST(LargePageAllocatorTest, ListsKeepTheirEntriesAcrossTheLargeRoom) {
    LargePageVector<uint32_t> numbers;
    for (uint32_t k = 0; k < (3u << 20) / sizeof(uint32_t); ++k) numbers.push_back(k);
    for (uint32_t k = 0; k < numbers.size(); k += 4099) ASSERT_EQ(numbers[k], k);
    numbers.resize(10);
    numbers.shrink_to_fit();
    EXPECT_EQ(numbers[9], 9u);

    LargePageVector<Line> lines(40000);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lines.data()) % alignof(Line), 0u);
    for (size_t k = 0; k < lines.size(); ++k) lines[k].values[7] = k;
    lines.push_back({});
    EXPECT_EQ(lines[39999].values[7], 39999u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lines.data()) % alignof(Line), 0u);
}

}  // namespace
}  // namespace PlendraTest
