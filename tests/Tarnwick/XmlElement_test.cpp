#include "Tarnwick/XmlElement.h"

#include <gtest/gtest.h>

#include "Tarnwick/SdkException.h"
#include "Tarnwick/XMLManager.h"

using namespace Tarnwick;

namespace {

std::string nested(size_t depth) {
    std::string text;
    for (size_t i = 0; i < depth; ++i) text += "<D>";
    for (size_t i = 0; i < depth; ++i) text += "</D>";
    return text;
}

}  // namespace

// Readers skip whitespace between elements, so a document reads the same with or
// without indentation; the writer writes none.
TEST(XmlElement, WritesWithoutIndentationWhatReadsTheSame) {
    const std::string raw =
        "<TOVFILE><PATCH NBFIXTURE=\"1\"><FIXTURES><FIXTURE NAME=\"A  B\"/></FIXTURES></PATCH>"
        "<SETTINGS>two  words</SETTINGS></TOVFILE>";
    const std::string indented =
        "<TOVFILE>\n  <PATCH NBFIXTURE=\"1\">\n    <FIXTURES>\n      <FIXTURE NAME=\"A  B\" />\n"
        "    </FIXTURES>\n  </PATCH>\n  <SETTINGS>two  words</SETTINGS>\n</TOVFILE>\n";
    for (const std::string& text : {raw, indented}) {
        XmlDocument document = XMLParserExecutor::parse(text);
        ASSERT_TRUE(document) << text;
        EXPECT_EQ(XmlElement::root(document).xmlString(), raw);
        EXPECT_EQ(xmlDocumentString(*document), "<?xml version=\"1.0\"?>" + raw);
    }
}

// Reads refuse documents nested deeper than the limit; writes refuse elements nested
// deeper than theirs and write a deep chain at a size linear in its depth.
TEST(XmlElement, NestingIsBoundedOnReadAndWrite) {
    EXPECT_TRUE(XMLParserExecutor::parse(nested(kMaxXmlDepth)));
    EXPECT_FALSE(XMLParserExecutor::parse(nested(kMaxXmlDepth + 1)));
    EXPECT_FALSE(XMLParserExecutor::parse(nested(200000)));

    // The root and kMaxXmlWriteDepth levels below it.
    const size_t depth = kMaxXmlWriteDepth + 1;
    auto document = std::make_shared<pugi::xml_document>();
    ASSERT_TRUE(document->load_string(nested(depth).c_str()));
    XmlElement root = XmlElement::root(document);
    EXPECT_EQ(root.xmlString().size(), 7 * (depth - 1) + 4);  // "<D>", "</D>", "<D/>"
    EXPECT_THROW(xmlDocumentString(*document), XMLManagerException);
    pugi::xml_node deepest = root.node;
    while (deepest.first_child()) deepest = deepest.first_child();
    deepest.append_child("D");
    EXPECT_THROW(root.xmlString(), XMLManagerException);
    EXPECT_NO_THROW((XmlElement{document, root.node.first_child()}.xmlString()));
}
