#include <gtest/gtest.h>

#include <random>
#include <string>

#include "FixtureElementFuzzOne.h"

// The fuzz entry over fixture and group elements whose numbers are swapped for others a
// damaged patch file may hold, so the tests run what the fuzzer runs.
TEST(FixtureElementFuzz, DamagedElementsAreReadAndDriven) {
    const std::string seeds[] = {
        "<FIXTURE NAME=\"A\" ADDRESS=\"1\" UNIVERS=\"0\" INDEX=\"1\" FYXMODEINDEX=\"0\"/>",
        "<FIXTURE NAME=\"B\" ADDRESS=\"500\" UNIVERS=\"1\" FYXMODEINDEX=\"1\">"
        "<CALIBRATION FYXBEAMINDEX=\"1\"/></FIXTURE>",
        "<GROUP NAME=\"G\"><FIXTURE INDEX=\"0\"/></GROUP><FIXTURE ADDRESS=\"512\"/>"};
    const char* const numbers[] = {"0",
                                   "1",
                                   "-1",
                                   "511",
                                   "512",
                                   "513",
                                   "1023",
                                   "1024",
                                   "65535",
                                   "2147483648",
                                   "9223372036854775807",
                                   "-9223372036854775808"};
    std::mt19937 random(20270101);
    // Every value of a seed, each in one round out of two, swapped for one of the list.
    auto damaged = [&](std::string input) {
        for (size_t at = input.find("=\""); at != std::string::npos;
             at = input.find("=\"", at + 2)) {
            const size_t end = input.find('"', at + 2);
            if (random() % 2)
                input.replace(at + 2, end - at - 2, numbers[random() % std::size(numbers)]);
        }
        return input;
    };
    for (int round = 0; round < 3000; ++round) {
        const std::string input = damaged(seeds[round % 3]);
        FixtureElementFuzz::fuzzOne(reinterpret_cast<const unsigned char*>(input.data()),
                                    input.size());
    }
}
