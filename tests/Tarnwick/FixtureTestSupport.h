/*
 * Gives fixture tests a library in a few words and a known starting state. The string helpers
 * nest: presets and beams go inside a channel, channels inside a mode, and library() parses the
 * finished XML into the object that make() builds a fixture from. FixtureTest empties the
 * process-wide registries, managers and clock before and after each test, then attaches a recorder
 * for DMX changes and a sink for debug lines. The helpers put their arguments into the XML
 * unescaped, so names must not hold quotes or angle brackets.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <vector>

#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/DimmerManager.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/FixtureGroup.h"
#include "Tarnwick/GenericManager.h"
#include "Tarnwick/ShutterManager.h"
#include "Tarnwick/Tarnwick.h"

namespace TarnwickTest {

using Change = std::tuple<int64_t, int64_t, int>;

// Every change the clock accepts.
class DataRecorder : public Tarnwick::DMXTimerProtocol {
public:
    void onTimerStart() override {}
    void onDataChange(int64_t universe, int64_t address, uint8_t value) override {
        std::lock_guard<std::mutex> lock(mutex);
        // The byte is widened to int, so a failed comparison prints a number and not a character.
        changes.emplace_back(universe, address, value);
    }
    void onTimerTick(double) override {}
    void onTimerStop() override {}

    std::vector<Change> take() {
        std::lock_guard<std::mutex> lock(mutex);
        // Hands over the changes and leaves the list empty, so a second call returns just what
        // came in between. The lock covers both steps, so a change arriving from another thread is
        // not lost.
        return std::exchange(changes, {});
    }

    std::mutex mutex;
    std::vector<Change> changes;
};

// One library channel element: type, name, then presets and beams as XML.
inline std::string channel(int type, const std::string& name, const std::string& inner = "",
                           const std::string& attributes = "") {
    // The attributes land inside the opening tag and the inner XML between the tags; swapped
    // arguments would still compile, as both are strings.
    return "<FYXCHANNEL FYXCHANNELNAME=\"" + name + "\" FYXCHANNELTYPE=\"" + std::to_string(type) +
           "\" " + attributes + ">" + inner + "</FYXCHANNEL>";
}

inline std::string preset(int type, int start, int end, int dflt, bool isDefault = false) {
    return "<FYXPRESET FYXPRESETTYPE=\"" + std::to_string(type) + "\" FYXPRESETDMXSTART=\"" +
           std::to_string(start) + "\" FYXPRESETDMXEND=\"" + std::to_string(end) +
           "\" FYXPRESETDMXDEFAULT=\"" + std::to_string(dflt) + "\" FYXPRESETDEFAULTPRESET=\"" +
           (isDefault ? "1" : "0") + "\"/>";
}

// A colour-wheel preset of the colour (0xRRGGBB) over ten DMX values from `dmx`.
inline std::string colourPreset(int colour, int dmx) {
    // The range includes both ends: from 10 it covers 10 to 19, and 10 is also the value sent by
    // default.
    return "<FYXPRESET FYXPRESETTYPE=\"1\" FYXPRESETCOLOR=\"" + std::to_string(colour) +
           "\" FYXPRESETDMXSTART=\"" + std::to_string(dmx) + "\" FYXPRESETDMXEND=\"" +
           std::to_string(dmx + 9) + "\" FYXPRESETDMXDEFAULT=\"" + std::to_string(dmx) + "\"/>";
}

inline std::string presets(const std::string& inner) {
    return "<FYXPRESETS>" + inner + "</FYXPRESETS>";
}

inline std::string beams(std::initializer_list<int> numbers) {
    std::string xml = "<FYXBEAMS>";
    for (int n : numbers) xml += "<FYXBEAM FYXBEAMINDEX=\"" + std::to_string(n) + "\"/>";
    return xml + "</FYXBEAMS>";
}

// A library of the given modes, each a list of channel elements.
inline Tarnwick::FYXLibraryRef library(const std::vector<std::vector<std::string>>& modes,
                                       const std::string& lampType = "LED") {
    std::string xml = "<FYXLIBRARY><FYXPROPERTIES FYXRDMFIXTURENAME=\"Model\" FYXLAMPTYPE=\"" +
                      lampType + "\"/><FYXMODES>";
    for (const auto& mode : modes) {
        xml += "<FYXMODE>";
        for (const auto& c : mode) xml += c;
        xml += "</FYXMODE>";
    }
    xml += "</FYXMODES></FYXLIBRARY>";
    auto document = std::make_shared<pugi::xml_document>();
    // An EXPECT because ASSERT cannot be used in a function that returns a value; on bad XML the
    // test is marked failed, the text is printed and the code runs on.
    EXPECT_TRUE(document->load_string(xml.c_str())) << xml;
    auto lib = std::make_shared<Tarnwick::FYXLibrary>();
    lib->parseJdomElement(Tarnwick::XmlElement::root(document));
    return lib;
}

inline Tarnwick::FYXLibraryRef rgb() {
    return library({{channel(25, "Red"), channel(26, "Green"), channel(27, "Blue")}});
}

// A clean clock, registry and manager set, a recording listener, and the
// debug listing caught.
class FixtureTest : public ::testing::Test {
protected:
    void SetUp() override { clean(); }
    // The sink caught this test's listing: a later test must not write into it.
    void TearDown() override {
        // The order matters: clean() installs the sink that captures this object, so standard
        // output has to be put back after it.
        clean();
        Tarnwick::Tarnwick::setDebugSink(Tarnwick::Tarnwick::standardOutput());
    }

    void clean() {
        Tarnwick::Fixture::deleteAll();
        Tarnwick::FixtureGroup::deleteAll();
        // Goes through the manager kinds by number, 22 included; a kind numbered higher would keep
        // its manager from one test to the next unless this bound is raised.
        for (int kind = 0; kind <= 22; ++kind)
            Tarnwick::GenericManager::removeGenericManager(
                static_cast<Tarnwick::ManagerType>(kind));
        Tarnwick::DMXTimer::reset();
        // The strobe flags are static, so removing the managers does not reset them.
        Tarnwick::DimmerManager::strobeOn = false;
        Tarnwick::ShutterManager::strobeOn = false;
        // Universes and recorder are added after the reset, so that it cannot clear them. The two
        // calls let tests use universes 0 and 1.
        Tarnwick::DMXTimer::addUnivers();
        Tarnwick::DMXTimer::addUnivers();
        recorder = std::make_shared<DataRecorder>();
        Tarnwick::DMXTimer::addDelegate(recorder);
        // On a repeated call the sink is already in place and may have caught lines from the
        // deletions above, so the list is emptied last.
        listing.clear();
        Tarnwick::Tarnwick::setDebugSink(
            [this](const std::string& line) { listing.push_back(line); });
    }

    Tarnwick::Fixture::Ref make(const std::string& name, const Tarnwick::FYXLibraryRef& lib,
                                int64_t universe = 0, int64_t address = 0, int64_t mode = 0) {
        // createFixture takes the mode before universe and address, while make() takes it last so
        // that it can be left out. All three are integers, so a mix-up would compile.
        return Tarnwick::Fixture::createFixture(name, lib, mode, universe, address, true);
    }

    std::shared_ptr<DataRecorder> recorder;
    std::vector<std::string> listing;
};

}  // namespace TarnwickTest
