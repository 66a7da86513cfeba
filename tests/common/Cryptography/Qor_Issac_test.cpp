#include "Cryptography/Qor_Issac.h"

#include <gtest/gtest.h>

#include <sstream>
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

// Every size seeds and draws inside its own arrays (the address sanitizer watches
// this test): the 128-bit generator seeds a single short group of four words.
template <unsigned N>
void seedAndDrawOnTheHeap() {
    Bytes seed = randomBytes(N / 8, N + 82);
    auto* generator = new Issac<N>;
    generator->init(1, seed.data());
    std::vector<uint32_t> words(3 * Issac<N>::RANDSIZ + 1);
    for (auto& word : words) word = generator->rgn();
    generator->init(0, nullptr);
    generator->rgn();
    delete generator;
    EXPECT_EQ(words, outputs<N>(&seed, words.size())) << N;
}

TEST(Qor_Issac, EverySizeStaysInsideItsArrays) {
    seedAndDrawOnTheHeap<128>();
    seedAndDrawOnTheHeap<256>();
    seedAndDrawOnTheHeap<512>();
    seedAndDrawOnTheHeap<1024>();
    seedAndDrawOnTheHeap<2048>();
    seedAndDrawOnTheHeap<8192>();
}

// The sizes the links use keep their output: the first words of fixed seeds.
TEST(Qor_Issac, LinkSizesKeepTheirOutput) {
    Bytes seed(128);
    for (size_t i = 0; i < seed.size(); ++i) seed[i] = uint8_t(i);
    Bytes seed256(seed.begin(), seed.begin() + 32), seed512(seed.begin(), seed.begin() + 64);
    EXPECT_EQ(outputs<256>(&seed256, 3),
              (std::vector<uint32_t>{320810611u, 3292754106u, 2446136570u}));
    EXPECT_EQ(outputs<512>(&seed512, 3),
              (std::vector<uint32_t>{595067492u, 635478143u, 752277713u}));
    EXPECT_EQ(outputs<1024>(&seed, 3),
              (std::vector<uint32_t>{2003788570u, 2738725033u, 3032755551u}));
}

// The reference size against Math::Random::ISAAC (Debian's
// libmath-random-isaac-perl) with a random 256-word seed, over three blocks.
TEST(Qor_Issac, ReferenceSizeMatchesPerlModule) {
    bool ok = false;
    runTool("perl -MMath::Random::ISAAC -e 1 2>/dev/null", &ok);
    if (!ok) GTEST_SKIP() << "Math::Random::ISAAC missing";
    Bytes seed = randomBytes(1024, 77);
    std::string words;
    for (size_t i = 0; i < 256; ++i) {
        uint32_t word = uint32_t(seed[4 * i]) | uint32_t(seed[4 * i + 1]) << 8 |
                        uint32_t(seed[4 * i + 2]) << 16 | uint32_t(seed[4 * i + 3]) << 24;
        words.append(" ").append(std::to_string(word));
    }
    TempDir dir;
    const std::string script = dir.file("isaac.pl");
    writeFile(script, [&] {
        std::string text = "use Math::Random::ISAAC; my $r = Math::Random::ISAAC->new(qw(" + words +
                           ")); print join(' ', map { $r->irand } 1..768), \"\\n\";\n";
        return Bytes(text.begin(), text.end());
    }());
    std::istringstream perl(runTool("perl " + script, &ok));
    ASSERT_TRUE(ok);
    std::vector<uint32_t> expected;
    for (unsigned long long value; perl >> value;) expected.push_back(uint32_t(value));
    ASSERT_EQ(expected.size(), 768u);
    EXPECT_EQ(outputs<8192>(&seed, 768), expected);
}

}  // namespace
