#include <gtest/gtest.h>

#include <string>

#include "LibraryFileFuzzOne.h"

namespace {

void run(const std::string& input) {
    LibraryFileFuzz::fuzzOne(reinterpret_cast<const unsigned char*>(input.data()), input.size());
}

std::string channels(size_t count, const std::string& channel = "<C/>") {
    std::string out;
    for (size_t i = 0; i < count; ++i) out += channel;
    return out;
}

}  // namespace

// The fuzz entry over libraries at and past their limits and over channels of every kind with
// presets and beams, so the tests run what the fuzzer runs.
TEST(LibraryFileFuzz, LibrariesAtAndPastTheirLimitsAreReadOrRefused) {
    const std::string document = "<TOVFILE TYPE=\"FYXLIBRARY\" VERSION=\"3\">";
    run(document + FixtureElementFuzz::kLibrary + "</TOVFILE>");
    for (size_t width : {size_t(0), size_t(1), size_t(512), size_t(513)})
        run(channels(width, "<FYXCHANNEL FYXCHANNELTYPE=\"25\"/>"));
    std::string modes;
    for (int i = 0; i < 256; ++i) modes += "<M>" + channels(512) + "</M>";
    run(document + "<FYXLIBRARY><FYXMODES>" + modes + "</FYXMODES></FYXLIBRARY></TOVFILE>");
    for (int type = -1; type < 60; ++type)
        run("<FYXCHANNEL FYXCHANNELTYPE=\"" + std::to_string(type) +
            "\"><FYXPRESETS><FYXPRESET FYXPRESETTYPE=\"" + std::to_string(type) +
            "\" FYXPRESETDMXSTART=\"0\" FYXPRESETDMXEND=\"255\"/></FYXPRESETS></FYXCHANNEL>");
}
