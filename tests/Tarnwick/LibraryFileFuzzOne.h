#pragma once

// Entry of the library-file fuzz target, shared with the test that runs it over damaged
// libraries: any deciphered text of a library file is read as the loader reads it, refused
// when over the library's limits (and then nothing of it is kept), else each of its first
// modes makes a fixture that is driven as the effects drive a patched one. Nothing crashes
// and the registries are emptied for the next input.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include "FixtureElementFuzzOne.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/FYXLibraryLimits.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/XMLManager.h"

namespace LibraryFileFuzz {

inline void readLibrary(const std::string& text) {
    auto document = Tarnwick::XMLParserExecutor::parse(text);
    if (!document) return;
    auto root = Tarnwick::XmlElement::root(document);
    auto library = std::make_shared<Tarnwick::FYXLibrary>();
    library->onParseIsFinish(document, root, 0);
    const pugi::xml_node element = root.node.child("FYXLIBRARY");
    if (element && !Tarnwick::FYXLibraryLimits::whyTooLarge(element).empty() &&
        library->countMode() != 0)
        std::abort();  // a refused library keeps nothing
    for (int64_t mode = 0; mode < std::min<int64_t>(library->countMode(), 4); ++mode) {
        if (library->countChannel(mode) > int64_t(Tarnwick::FYXLibraryLimits::modeChannels))
            std::abort();
        FixtureElementFuzz::drive(Tarnwick::Fixture::createFixture("F", library, mode, 0, 0, true));
    }
    Tarnwick::Fixture::deleteAll();
    Tarnwick::DMXTimer::reset();
}

inline void fuzzOne(const unsigned char* data, unsigned long size) {
    const std::string input = FixtureElementFuzz::quietText(data, size);
    readLibrary(input);
    // Inside a library document too, so that modes and channels are reached without a seed.
    readLibrary("<TOVFILE TYPE=\"FYXLIBRARY\" VERSION=\"3\"><FYXLIBRARY><FYXMODES><FYXMODE>" +
                input + "</FYXMODE></FYXMODES></FYXLIBRARY></TOVFILE>");
}

}  // namespace LibraryFileFuzz
