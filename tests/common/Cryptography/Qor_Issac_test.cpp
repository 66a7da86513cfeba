#include "Cryptography/Qor_Issac.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/Qor_ToolRunner.h"

using namespace Qor_ToolRunner;

namespace {

template <unsigned N>
std::vector<uint32_t> outputs(const Bytes* seed, size_t count) {
    Issac<N> generator;
    generator.init(seed ? 1 : 0, seed ? seed->data() : nullptr);
    std::vector<uint32_t> words(count);
    for (auto& word : words) word = generator.rgn();
    return words;
}

// With 256 words and a zero seed the generator is the published reference; its
// test output (the second block, listed from word 0) starts with these words.
TEST(Qor_Issac, ReferenceSizeMatchesPublishedOutput) {
    Bytes seed(1024, 0);
    std::vector<uint32_t> words = outputs<8192>(&seed, 512);
    const uint32_t expected[] = {0xf650e4c8, 0xe448e96d, 0x98db2fb4, 0xf5fad54f,
                                 0x433f1afb, 0xedec154a, 0xd8370487, 0x46ca4f9a};
    // rgn hands each block out from its last word down: word j of block 2 is output 511 - j.
    for (int j = 0; j < 8; ++j) EXPECT_EQ(words[511 - j], expected[j]) << j;
}

TEST(Qor_Issac, SameSeedSameSequenceAndSeedMatters) {
    Bytes seed = randomBytes(32, 81), other = seed;
    other[5] ^= 1;
    EXPECT_EQ(outputs<256>(&seed, 40), outputs<256>(&seed, 40));
    EXPECT_NE(outputs<256>(&seed, 40), outputs<256>(&other, 40));
    // init restarts completely, whatever ran before.
    Issac<256> generator;
    generator.init(1, other.data());
    for (int i = 0; i < 13; ++i) generator.rgn();
    generator.init(1, seed.data());
    std::vector<uint32_t> again(40);
    for (auto& word : again) word = generator.rgn();
    EXPECT_EQ(again, outputs<256>(&seed, 40));
}

// After RANDSIZ outputs the next block is computed: an explicit run_issac right after
// init yields what the automatic refill hands out.
template <unsigned N>
void checkBlockHandOff() {
    constexpr uint32_t words = Issac<N>::RANDSIZ;
    Bytes seed = randomBytes(N / 8, N);
    std::vector<uint32_t> automatic = outputs<N>(&seed, 2 * words);
    Issac<N> manual;
    manual.init(1, seed.data());
    manual.run_issac();
    for (uint32_t i = 0; i < words; ++i) EXPECT_EQ(manual.rgn(), automatic[words + i]) << N;
}

TEST(Qor_Issac, NextBlockAfterRandsizWords) {
    checkBlockHandOff<256>();
    checkBlockHandOff<512>();
    checkBlockHandOff<1024>();
    checkBlockHandOff<2048>();
    EXPECT_EQ(Issac<256>::RANDSIZL, 3u);
    EXPECT_EQ(Issac<1024>::RANDSIZL, 5u);
}

TEST(Qor_Issac, UnseededInitReadsNoSeed) {
    EXPECT_EQ(outputs<512>(nullptr, 20), outputs<512>(nullptr, 20));
}

// The 128-bit generator seeds a single short group: nothing outside its arrays is
// touched (the address sanitizer watches this test).
TEST(Qor_Issac, SmallestGeneratorStaysInsideItsArrays) {
    Bytes seed = randomBytes(16, 82);
    auto* generator = new Issac<128>;
    generator->init(1, seed.data());
    std::vector<uint32_t> first(9);
    for (auto& word : first) word = generator->rgn();
    delete generator;
    EXPECT_EQ(first, outputs<128>(&seed, 9));
}

}  // namespace
