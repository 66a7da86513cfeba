#pragma once

// Entry of the patch-file fuzz target, shared with the test that runs it over damaged patches:
// any text loads what reads and skips the rest, never crashes, and what loaded writes back out
// and is driven as the effects drive a patch. The input is read as a whole document and again
// inside a patch that already has a library, so that fixture and group elements are reached
// without a seed corpus.
#include <memory>
#include <string>

#include "FixtureElementFuzzOne.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/FixtureGroup.h"
#include "Tarnwick/Tarnwick.h"
#include "Tarnwick/TovFile.h"

namespace PatchFileFuzz {

inline const char* const kLibrary =
    "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"A\"/><FYXMODES><FYXMODE>"
    "<FYXCHANNEL FYXCHANNELNAME=\"Red\" FYXCHANNELTYPE=\"25\"/>"
    "<FYXCHANNEL FYXCHANNELNAME=\"Dim\" FYXCHANNELTYPE=\"7\"/></FYXMODE></FYXMODES></FYXLIBRARY>";

inline void readPatch(const std::string& text) {
    auto document = Tarnwick::XMLParserExecutor::parse(text);
    if (!document) return;
    auto reader = std::make_shared<Tarnwick::TovFile>(nullptr, "");
    reader->onParseIsFinish(document, Tarnwick::XmlElement::root(document), 0);
    for (const auto& fixture : Tarnwick::Fixture::getFixtures()) {
        (void)fixture->createJdomElement();
        FixtureElementFuzz::drive(fixture);
    }
    for (const auto& group : Tarnwick::FixtureGroup::getListGroup()) {
        (void)group->createJdomElement().xmlString();
    }
    Tarnwick::Fixture::deleteAll();
    Tarnwick::DMXTimer::reset();
}

inline void fuzzOne(const unsigned char* data, unsigned long size) {
    const std::string input = FixtureElementFuzz::quietText(data, size);
    readPatch(input);
    readPatch("<TOVFILE><PATCH><FIXTURES>" + std::string(kLibrary) + input +
              "</FIXTURES></PATCH><FIXTUREGROUP>" + input + "</FIXTUREGROUP></TOVFILE>");
}

}  // namespace PatchFileFuzz
