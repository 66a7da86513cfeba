#include <gtest/gtest.h>

#include <algorithm>

#include "ProjectSamples.h"
#include "ReaderTestSupport.h"
#include "Writers/ProjectImport.h"
#include "Writers/ProjectXMLDocuments.h"
#include "Writers/ProjectXMLGenerator.h"
#include "Writers/XMLGenerator.h"

using namespace Plendra;
using namespace WritersTest;

namespace {

// The document with attribute order, unordered lists and the layers' fresh
// identifiers taken out.
std::string canonical(pugi::xml_node node) {
    std::string name = node.name();
    std::vector<std::string> attributes;
    for (pugi::xml_attribute a : node.attributes()) {
        if (name == "ORBTLTIMELINE" && std::string_view(a.name()) == "ORBTLUID") continue;
        attributes.push_back(std::string(a.name()) + "=" + a.value());
    }
    std::sort(attributes.begin(), attributes.end());
    std::vector<std::string> children;
    for (pugi::xml_node c : node.children()) children.push_back(canonical(c));
    if (name == "PATCHES" || name == "FIXTURES" || name == "ORBTLGROUP")
        std::sort(children.begin(), children.end());
    std::string out = "<" + name;
    for (const auto& a : attributes) out += " " + a;
    out += ">";
    for (const auto& c : children) out += c;
    return out + "</" + name + ">";
}

class ProjectXmlRoundTrip : public ReaderTest {};

TEST_F(ProjectXmlRoundTrip, WriteReadWriteGivesTheSameDocument) {
    expectedLoads = 3;  // RGB, RGBW, RGBCt
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    std::string first = ProjectXMLGenerator::generateProjectText(*original, pm);
    auto* copy = import(first);
    ASSERT_TRUE(copy);
    ASSERT_TRUE(pm.saveContext());
    std::string second = ProjectXMLGenerator::generateProjectText(*copy, pm);
    auto a = Tarnwick::XMLParserExecutor::parse(first),
         b = Tarnwick::XMLParserExecutor::parse(second);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(canonical(a->document_element()), canonical(b->document_element()));
    // The app's own document leaves nothing out, so its import tells nothing.
    auto read = readProjectDocument(a->document_element());
    ASSERT_TRUE(read);
    EXPECT_TRUE(read->omitted.empty()) << omissionNotice(read->omitted);
    EXPECT_NE(first, second);  // the layers' identifiers are new
    EXPECT_EQ(copy->name(), "Imported");
    EXPECT_EQ(copy->date(), 1234.5);
    EXPECT_EQ(copy->orbuid(), "PUID");
    EXPECT_TRUE(waitForLoads(3));
}

TEST_F(ProjectXmlRoundTrip, DuplicationThroughTheManager) {
    expectedLoads = 3;
    ProjectXMLDocuments documents{pm, files};
    ProjectBuilder build{pm};
    auto* original = build.roundTripProject();
    ASSERT_TRUE(pm.saveContext());
    pm.tessaroProjects.push_back(original);
    pm.copyProject(0);
    ASSERT_EQ(pm.tessaroProjects.size(), 2u);
    auto* copy = pm.tessaroProjects[1];
    EXPECT_EQ(copy->name(), "Round.1");
    EXPECT_EQ(copy->orbuid(), std::nullopt);
    EXPECT_FALSE(pm.context().hasChanges());
    auto count = [](TessaroProject* p, auto member) {
        size_t n = 0;
        for (auto* area : p->areas()) n += (area->*member)().size();
        return n;
    };
    EXPECT_EQ(copy->areas().size(), 3u);
    EXPECT_EQ(count(copy, &TessaroArea::fixtures), 4u);
    EXPECT_EQ(count(copy, &TessaroArea::scenes), 3u);
    EXPECT_EQ(count(copy, &TessaroArea::layers), 4u);
    EXPECT_EQ(count(copy, &TessaroArea::areaGroups), 2u);
    auto a = ProjectXMLGenerator::generateProjectXML(*original, pm);
    auto b = ProjectXMLGenerator::generateProjectXML(*copy, pm);
    EXPECT_EQ(canonical(a.node), canonical(b.node));
    EXPECT_TRUE(waitForLoads(3));
    // A document the reader refuses says why, for the list to tell.
    std::string why;
    EXPECT_FALSE(documents.createProjectFromXML("<broken", "B", 1, &why));
    EXPECT_EQ(why, "its document cannot be read back");
    const std::string name(ProjectDocumentLimits::attributeBytes + 1, 'n');
    EXPECT_FALSE(documents.createProjectFromXML(
        "<TOVFILE VERSION=\"2\"><PATCHES/><ORBTLZONES NAME=\"" + name + "\"/></TOVFILE>", "B", 1,
        &why));
    EXPECT_EQ(why, projectTooLarge("more than 131072 bytes in one attribute"));
    std::string many;
    for (size_t i = 0; i <= ProjectDocumentLimits::fixtures; ++i)
        many += fixture("f" + std::to_string(i));
    EXPECT_FALSE(documents.createProjectFromXML(document(patch(rgbLibrary(), many), zone("")), "B",
                                                1, &why));
    EXPECT_EQ(why, projectTooLarge("more than 4096 fixtures"));
}

// Only a plain number above this reader's version is a newer format; anything else it does not
// read is no format it knows of, and tells nothing newer.
TEST_F(ProjectXmlRoundTrip, DocumentFormats) {
    ProjectXMLDocuments documents{pm, files};
    struct Case {
        const char* text;
        bool read;
        const char* newer;
    };
    const std::vector<Case> cases = {
        {"<TOVFILE VERSION=\"2\"/>", true, ""},
        {"<?xml version=\"1.0\"?><!-- a note --><TOVFILE TYPE=\"Tessaro\" VERSION=\"2\"/>", true,
         ""},
        {"<TOVFILE VERSION=\"3\"/>", false, "3"},
        {"<TOVFILE VERSION=\"2.1\"/>", false, "2.1"},
        {"<TOVFILE VERSION=\"10\"/>", false, "10"},
        {"<TOVFILE VERSION=\"1\"/>", false, ""},
        {"<TOVFILE VERSION=\"02\"/>", false, ""},
        {"<TOVFILE VERSION=\"3a\"/>", false, ""},
        {"<TOVFILE VERSION=\"-3\"/>", false, ""},
        {"<TOVFILE VERSION=\"3.\"/>", false, ""},
        {"<TOVFILE VERSION=\"\"/>", false, ""},
        {"<TOVFILE/>", false, ""},
        {"<ORBTLEFFECTS VERSION=\"3\"/>", false, ""},
        {"<TOVFILE VERSION=\"3\">", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        const auto format = documents.formatOf(c.text);
        EXPECT_EQ(format.read, c.read) << c.text;
        EXPECT_EQ(format.newer, c.newer) << c.text;
    }
}

}  // namespace
