/*
 * Feeds damaged rule XML to the reader and relies on the run surviving it. The seed corpus is
 * first checked to hold complete rules; the same seeds are then damaged by a generator with a
 * fixed start value and passed one at a time to nsaTcaFuzzOne. Damage mixes raw byte edits with
 * swapping tag text and attribute values for dictionary words. No single run's result is judged,
 * only how many runs were made.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <sstream>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaAction.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaCondition.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "fuzz/NsaTcaFuzzOne.h"

using namespace nsa_tca_test;

namespace {

std::vector<std::string> seeds() { return showTestFuzzSeeds("nsa_tca"); }

// Numeric words sit on both sides of a width limit: 16777215 is the largest 24-bit value and
// 16777216 the first beyond it. 1048576 and 2097151 are the raw forms of the smallest and largest
// constant.
std::vector<std::string> dictionary() {
    std::vector<std::string> words = {
        "true",
        "false",
        "yes",
        "TRUE",
        "",
        "-1",
        "0",
        "1",
        "23",
        "24",
        "16777215",
        "16777216",
        "4294967296",
        "99999999999999999999",
        "0a0000",
        "ffff",
        "1800",
        "zz",
        "specificToScene",
        "specificToZone",
        "global",
        "Global",
        "1048576",
        "2097151",
        "2738",
        "139",
        "coded",
        "<condition type=\"portRiseUp\"><port>01</port><mask>00</mask></condition>",
        "<action type=\"stopAllScenesTrigger\"><priority>1</priority></action>",
        "<x/>",
        "<!-- c -->",
        "&amp;",
        "<![CDATA[5]]>"};
    // Walking the types by number picks up names added later, as long as the numbering runs from 0
    // to the count without gaps.
    for (uint16_t t = 0; t < Qor_NsaTcaCondition::ConditionTypeCount; ++t) {
        words.push_back(
            Qor_NsaTcaCondition::conditionTypeToXmlName(Qor_NsaTcaCondition::ConditionType(t)));
    }
    for (uint16_t t = 0; t < Qor_NsaTcaAction::ActionTypeCount; ++t) {
        words.push_back(Qor_NsaTcaAction::actionTypeToXmlName(Qor_NsaTcaAction::ActionType(t)));
    }
    return words;
}

// Byte damage and token swaps: texts between tags and attribute values take
// words the readers treat specially.
std::string mutate(std::string input, const std::vector<std::string>& words,
                   const std::vector<std::string>& others, std::mt19937& random) {
    // Answers an index from 0 to count - 1. An empty range answers 0, because count - 1 would wrap
    // to the largest size_t.
    auto pick = [&random](size_t count) {
        return count ? std::uniform_int_distribution<size_t>(0, count - 1)(random) : 0;
    };
    const int rounds = 1 + int(pick(4));
    // An earlier round can leave nothing behind, and then no position is left to damage, so the
    // loop ends early.
    for (int r = 0; r < rounds && !input.empty(); ++r) {
        const size_t at = pick(input.size());
        switch (pick(7)) {
            case 0:
                input[at] = char(input[at] ^ (1 << pick(8)));
                break;
            case 1:
                input.erase(at, 1 + pick(16));
                break;
            case 2:
                input.insert(at, input.substr(pick(input.size()), 1 + pick(64)));
                break;
            case 3:
                input.resize(at);
                break;
            case 4: {
                const size_t open = input.find('>', at);
                // With "<port>01</port>" and at = 2, open is 5 and close is 8, so the two
                // characters from 6 are replaced. A missing '>' carries npos into close, and one
                // test covers both.
                const size_t close = open == std::string::npos ? open : input.find('<', open);
                if (close != std::string::npos) {
                    input.replace(open + 1, close - open - 1, words[pick(words.size())]);
                }
                break;
            }
            case 5: {
                const size_t open = input.find('"', at);
                // The first quote found may be a closing one; the text replaced then lies between
                // two attributes instead of inside a value.
                const size_t close = open == std::string::npos ? open : input.find('"', open + 1);
                if (close != std::string::npos) {
                    input.replace(open + 1, close - open - 1, words[pick(words.size())]);
                }
                break;
            }
            default: {
                const std::string& other = others[pick(others.size())];
                const size_t from = pick(other.size());
                input.insert(at, other.substr(from, 1 + pick(200)));
                break;
            }
        }
    }
    return input;
}

TEST(NsaTcaFuzz, SeedsAreCompleteRules) {
    const std::vector<std::string> inputs = seeds();
    ASSERT_GE(inputs.size(), 2u) << "fuzz/corpus/nsa_tca holds the seeds";
    for (const std::string& input : inputs) {
        const Doc doc = parse(input);
        std::unique_ptr<Qor_NsaTca> tca(Qor_NsaTca::factory(root(doc), nullptr));
        ASSERT_NE(tca, nullptr);
        EXPECT_NE(tca->getTrigger(), nullptr);
        EXPECT_GE(tca->getConditionsCount(), 2u);
        EXPECT_GE(tca->getActionsCount(), 4u);
        tca->deleteAndCleanContents();
    }
}

// Bounded in count and in time; a crash, leak or undefined behaviour fails the
// sanitizer build.
TEST(NsaTcaFuzz, MutatedInputsNeverCrash) {
    const std::vector<std::string> inputs = seeds();
    ASSERT_FALSE(inputs.empty());
    const std::vector<std::string> words = dictionary();
    // The fixed start value repeats the same sequence of inputs with the same standard library;
    // only how far the loop gets depends on the machine.
    std::mt19937 random(20261221);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int runs = 0;
    for (; runs < 20000 && std::chrono::steady_clock::now() < deadline; ++runs) {
        // Seeds are taken in turn, and mutate works on its own copy, so damage does not build up
        // from run to run.
        const std::string input =
            mutate(inputs[size_t(runs) % inputs.size()], words, inputs, random);
        nsaTcaFuzzOne(reinterpret_cast<const uint8_t*>(input.data()), input.size());
    }
    // Keeps a very slow build from passing after trying next to nothing before the deadline.
    EXPECT_GT(runs, 100);
}

}  // namespace
