// Fixture and group elements from a patch file: any bytes read into a fixture
// or a group, or are refused by the XML reader, and write back out; nothing
// crashes and the registries are emptied for the next input.
#include <memory>
#include <pugixml.hpp>

#include "Tarnwick/DMXTimer.h"
#include "Tarnwick/FYXLibrary.h"
#include "Tarnwick/Fixture.h"
#include "Tarnwick/FixtureGroup.h"
#include "Tarnwick/SdkException.h"
#include "Tarnwick/Tarnwick.h"

namespace {

// Two modes of a few channel kinds, with presets, beams and a 16-bit pair.
Tarnwick::FYXLibraryRef library() {
    static auto* lib = [] {
        auto document = std::make_shared<pugi::xml_document>();
        document->load_string(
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
            "</FYXMODE></FYXMODES></FYXLIBRARY>");
        auto made = std::make_shared<Tarnwick::FYXLibrary>();
        made->parseJdomElement(Tarnwick::XmlElement::root(document));
        return new Tarnwick::FYXLibraryRef(made);
    }();
    return *lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, unsigned long size) {
    Tarnwick::Tarnwick::setDebugSink(nullptr);
    auto document = std::make_shared<pugi::xml_document>();
    if (!document->load_buffer(data, size)) return 0;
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
            }
        } catch (const Tarnwick::XMLManagerException&) {
            // Nested too deep to write.
        }
    }
    Tarnwick::Fixture::deleteAll();
    Tarnwick::DMXTimer::reset();
    return 0;
}
