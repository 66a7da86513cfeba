#pragma once

// Entry of the fixture-element fuzz target, shared with the test that runs it over damaged
// elements: any bytes read into a fixture or a group, or are refused by the XML reader, and
// write back out; a fixture read is then driven as the effects drive a patched one, and the
// clock's bytes at its slots are read. Nothing crashes and the registries are emptied for the
// next input.
#include <cstdint>
#include <memory>
#include <pugixml.hpp>
#include <string>

#include "Tarnwick/ColorController.h"
#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/FixtureGroup.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/Tarnwick.h"

namespace FixtureElementFuzz {

// Two modes of a few channel kinds, with presets, beams and a 16-bit pair.
inline const char* const kLibrary =
    "<FYXLIBRARY><FYXMODES><FYXMODE>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"25\"/><FYXCHANNEL FYXCHANNELTYPE=\"26\"/>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"1\" FYXCHANNELMSB=\"1\"/>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"1\" FYXCHANNELLSB=\"1\"/>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"24\"><FYXPRESETS><FYXPRESET FYXPRESETTYPE=\"37\" "
    "FYXPRESETDMXSTART=\"5\" FYXPRESETDMXEND=\"250\" FYXPRESETDEFAULTPRESET=\"1\"/>"
    "</FYXPRESETS></FYXCHANNEL></FYXMODE><FYXMODE>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"5\"><FYXBEAMS><FYXBEAM FYXBEAMINDEX=\"1\"/></FYXBEAMS>"
    "<FYXPRESETS><FYXPRESET FYXPRESETTYPE=\"40\"/></FYXPRESETS></FYXCHANNEL>"
    "<FYXCHANNEL FYXCHANNELTYPE=\"7\"/><FYXCHANNEL FYXCHANNELTYPE=\"0\"/>"
    "</FYXMODE></FYXMODES></FYXLIBRARY>";

inline Tarnwick::FYXLibraryRef library() {
    static auto* lib = [] {
        auto document = std::make_shared<pugi::xml_document>();
        document->load_string(kLibrary);
        auto made = std::make_shared<Tarnwick::FYXLibrary>();
        made->parseJdomElement(Tarnwick::XmlElement::root(document));
        return new Tarnwick::FYXLibraryRef(made);
    }();
    return *lib;
}

// What the effects do with a patched fixture: every controller set to its lowest, middle and
// highest level and to each of its presets, a colour mixed, then all switched off; the
// clock's bytes at the fixture's slots read as the frame is sent.
inline void drive(const Tarnwick::Fixture::Ref& fixture) {
    for (const auto& controller : fixture->getControllers()) {
        const int64_t low = controller->getMinValue(), high = controller->getMaxValue();
        for (int64_t level : {low, low / 2 + high / 2, high}) controller->setValue(level);
        for (const auto& preset : controller->getListPreset())
            if (preset) controller->applyPreset(preset->getFyxPreset());
        if (auto* colour = dynamic_cast<Tarnwick::ColorController*>(controller.get()))
            colour->setRGB(255, 128, 0, false);
    }
    fixture->switchControllersOff();
    for (const auto& record : fixture->getDMXDatas())
        (void)Tarnwick::DMXTimer::getValue(record.getValue1(), record.getValue2());
}

// The fuzzer's bytes as text, the framework's debug lines silenced.
inline std::string quietText(const unsigned char* data, unsigned long size) {
    static const bool quiet = (Tarnwick::Tarnwick::setDebugSink(nullptr), true);
    (void)quiet;
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline void fuzzOne(const unsigned char* data, unsigned long size) {
    Tarnwick::Tarnwick::setDebugSink(nullptr);
    auto document = std::make_shared<pugi::xml_document>();
    if (!document->load_buffer(data, size)) return;
    Tarnwick::Fixture::createFixture("Known", library(), 0, 0, 12, true);
    for (pugi::xml_node node : document->children()) {
        if (node.type() != pugi::node_element) continue;
        Tarnwick::XmlElement element{document, node};
        try {
            if (std::string(node.name()) == "GROUP") {
                auto group = Tarnwick::FixtureGroup::create();
                group->parseJdomElement(element);
                (void)group->createJdomElement().xmlString();
            } else {
                auto fixture = Tarnwick::Fixture::createFixture(library());
                fixture->parseJdomElement(element);
                (void)fixture->createJdomElement().xmlString();
                fixture->notifyDataSetChanged();
                drive(fixture);
            }
        } catch (const Tarnwick::XMLManagerException&) {
            // Nested too deep to write.
        }
    }
    Tarnwick::Fixture::deleteAll();
    Tarnwick::DMXTimer::reset();
}

}  // namespace FixtureElementFuzz
