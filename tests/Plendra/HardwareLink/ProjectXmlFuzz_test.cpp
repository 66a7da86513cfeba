#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "ProjectXmlFuzzOne.h"

namespace {

std::vector<std::string> seeds() {
    std::vector<std::string> result;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(QOR_SOURCE_DIR) / "fuzz" / "corpus" / "project_xml", error)) {
        std::ifstream file(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        result.push_back(text.str());
    }
    return result;
}

void run(const std::string& text) {
    PlendraFuzz::projectXmlOne(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// The fuzz entry over the seeds with their numbers swapped for the ends of what a stored value
// holds and past them: shapes, sizes, cells, addresses, universes, times, types and colours a
// project from outside may carry, built, written, played and generated as a show.
TEST(ProjectXmlFuzz, DamagedProjectsArePlayedAndWritten) {
    const auto inputs = seeds();
    ASSERT_GE(inputs.size(), 3u) << "fuzz/corpus/project_xml holds the seeds";
    const char* const numbers[] = {"0",          "1",       "-1",   "2",     "3",      "5",
                                   "14",         "511",     "512",  "32767", "-32768", "65535",
                                   "2147483647", "-9.5e18", "1e40", "nan",   "40",     "8"};
    std::mt19937 random(20270101);
    for (const auto& seed : inputs) {
        run(seed);
        for (int n = 0; n < 40; ++n) {
            std::string text = seed;
            // Each run changes a few attribute values that are numbers.
            for (int k = 0; k < 6; ++k) {
                size_t at = text.find("=\"", random() % text.size());
                if (at == std::string::npos) continue;
                at += 2;
                const size_t end = text.find('"', at);
                if (end == std::string::npos || end == at) continue;
                if (!(std::isdigit(static_cast<unsigned char>(text[at])) || text[at] == '-'))
                    continue;
                text.replace(at, end - at, numbers[random() % std::size(numbers)]);
            }
            run(text);
        }
    }
}

}  // namespace
