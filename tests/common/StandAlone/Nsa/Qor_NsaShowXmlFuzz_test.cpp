/*
 * Runs the show XML reader and the device writers over a corpus of seed documents, then over
 * randomly damaged copies. The first two tests parse the seeds as they stand: each must give a
 * show, and every file version and model must accept at least one. The last test mutates seeds and
 * hands the raw bytes to the fuzz entry. A parsed show is emptied with deleteAndCleanContents
 * before its unique_ptr deletes it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "common/StandAlone/Nsa/NsaShowTestSupport.h"
#include "fuzz/ShowXmlFuzzOne.h"

namespace {

std::vector<std::string> seeds() { return showTestFuzzSeeds("show_xml"); }

TEST(NsaShowXmlFuzz, SeedsAreShows) {
    const std::vector<std::string> inputs = seeds();
    // With an empty corpus the loop below would check nothing and still pass.
    ASSERT_GE(inputs.size(), 4u) << "fuzz/corpus/show_xml holds the seeds";
    for (const std::string& input : inputs) {
        ShowTestDoc doc(input);
        // One computed show among the network ones: its steps carry no tick counts.
        std::unique_ptr<Qor_Show> show(Qor_Show::createFromXml(doc.root()));
        ASSERT_TRUE(show) << Qor_Object::getLastErrorDescription();
        show->deleteAndCleanContents();
    }
}

// A network seed reaches a sampled device of every file version, and a computed one the
// sampled models, and each reads back from it: frames, parameter files and show map.
TEST(NsaShowXmlFuzz, SeedsReachSampledDevices) {
    // Counts are summed over all seeds, so a version or model may refuse some of them as long as
    // one gets through.
    int written[4] = {}, computed[3] = {};
    for (const std::string& input : seeds()) {
        ShowTestDoc doc(input);
        std::unique_ptr<Qor_Show> show(Qor_Show::createFromXml(doc.root()));
        ASSERT_TRUE(show);
        if (auto* nsa = dynamic_cast<Qor_NsaShow*>(show.get())) {
            written[0] += ssaFuzzWrite<Qor_Drune1A1K>(*nsa);
            written[1] += ssaFuzzWrite<Qor_Drune1B>(*nsa);
            written[2] += ssaFuzzWrite<Qor_Drune3A>(*nsa);
            // Slot 3 uses the same class as slot 2; the extra 4 is the version that the failure
            // message prints for this slot.
            written[3] += ssaFuzzWrite<Qor_Drune3A>(*nsa, 4);
        } else if (auto* csa = dynamic_cast<Qor_CsaShow*>(show.get())) {
            computed[0] += ssaFuzzWriteComputed<Qor_Drune3A>(*csa);
            computed[1] += ssaFuzzWriteComputed<Qor_Drune1B>(*csa);
            computed[2] += ssaFuzzWriteComputed<Qor_Drune1A1K>(*csa);
        }
        show->deleteAndCleanContents();
    }
    for (int version = 0; version < 4; ++version)
        EXPECT_GT(written[version], 0)
            << "file version " << version + 1 << ": " << Qor_Object::getLastErrorDescription();
    for (int model = 0; model < 3; ++model) EXPECT_GT(computed[model], 0) << "model " << model;
}

// The fuzz entry over damaged seeds, bounded in count and time; a crash, leak or undefined
// behaviour fails the sanitizer build.
TEST(NsaShowXmlFuzz, DamagedShowsNeverCrash) {
    const std::vector<std::string> inputs = seeds();
    ASSERT_FALSE(inputs.empty());
    const char* const words[] = {"4294967295", "-1",          "0",
                                 "65535",      "99999999999", "true",
                                 "x",          "<step/>",     "<scene type=\"NsaScene\"/>",
                                 "</steps>",   "&amp;"};
    // The fixed seed repeats the same damage on every run with the same standard library.
    std::mt19937 random(20261227);
    auto pick = [&random](size_t count) {
        // For a count of 0, count - 1 would wrap to the largest size_t.
        return count ? std::uniform_int_distribution<size_t>(0, count - 1)(random) : 0;
    };
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    int runs = 0;
    for (; runs < 3000 && std::chrono::steady_clock::now() < deadline; ++runs) {
        std::string input = inputs[size_t(runs) % inputs.size()];
        // One to four damages are stacked on a copy; an erase can empty it, which ends the rounds.
        for (size_t r = 0, rounds = 1 + pick(4); r < rounds && !input.empty(); ++r) {
            const size_t at = pick(input.size());
            switch (pick(4)) {
                case 0:
                    input[at] = char(input[at] ^ (1 << pick(8)));
                    break;
                case 1:
                    input.erase(at, 1 + pick(64));
                    break;
                case 2:
                    input.insert(at, input.substr(pick(input.size()), 1 + pick(400)));
                    break;
                default: {
                    const size_t open = input.find('>', at);
                    const size_t close = open == std::string::npos ? open : input.find('<', open);
                    // Swaps the text between two tags: in "<a>12</a>" with at 0, open is 2 and
                    // close 5, so the two characters from 3 are replaced. Between adjacent tags
                    // the word is simply inserted.
                    if (close != std::string::npos)
                        input.replace(open + 1, close - open - 1, words[pick(std::size(words))]);
                }
            }
        }
        showXmlFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    // A slow machine may stop at the deadline, but not after so few runs that the test means
    // nothing.
    EXPECT_GT(runs, 50);
}

}  // namespace
