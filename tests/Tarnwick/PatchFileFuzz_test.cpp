#include <gtest/gtest.h>

#include <string>

#include "PatchFileFuzzOne.h"

// The fuzz entry over patches whose fixtures stand at the edges of the slots and universes,
// or past them, and in a group, so the tests run what the fuzzer runs.
TEST(PatchFileFuzz, FixturesAtAnyAddressLoadAndAreDriven) {
    const char* const numbers[] = {"0",   "1",    "-1",         "511",
                                   "512", "1024", "2147483647", "-9223372036854775808"};
    for (const char* address : numbers)
        for (const char* universe : numbers) {
            const std::string input = std::string("<FIXTURE NAME=\"A\" ADDRESS=\"") + address +
                                      "\" UNIVERS=\"" + universe +
                                      "\" INDEX=\"0\" FYXMODEINDEX=\"0\"/><GROUP NAME=\"G\">"
                                      "<FIXTURE INDEX=\"0\"/></GROUP>";
            PatchFileFuzz::fuzzOne(reinterpret_cast<const unsigned char*>(input.data()),
                                   input.size());
        }
}
