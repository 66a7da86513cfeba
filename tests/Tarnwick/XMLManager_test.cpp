#include "Tarnwick/XMLManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>

#include "TarnwickTestSupport.h"

using namespace Tarnwick;
using TarnwickTest::Events;

namespace {

class Parses : public XMLParsingDelegate, public std::enable_shared_from_this<Parses> {
public:
    void onParseIsFinish(const XmlDocument&, const XmlElement& element, int64_t tag) override {
        int now = ++inside;
        if (now > 1) overlapped = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (tag == 1000) XMLManager::parseFile("<nested/>", shared_from_this(), 1001);
        --inside;
        events.add([&] {
            results.push_back(std::string(element.node.name()) + ":" + std::to_string(tag));
        });
    }
    void onParseIsFinishWithError(const XMLManagerException& error, int64_t tag) override {
        events.add([&, error] {
            results.push_back(std::string(error.message()) + ":" + std::to_string(tag) +
                              (error.reason().empty() ? "" : " " + error.reason()));
            EXPECT_EQ(error == XMLManagerException::sdk_EXCEPTION__PARSING_XML_EXCEPTION_TOO_LARGE,
                      !error.reason().empty());
        });
    }
    Events events;
    std::vector<std::string> results;
    std::atomic<int> inside{0};
    std::atomic<bool> overlapped{false};
};

}  // namespace

TEST(XMLManager, FailuresAndTags) {
    auto parses = std::make_shared<Parses>();
    std::string deep;  // nested deeper than any document is read
    for (int i = 0; i < 300; ++i) deep = "<d>" + deep + "</d>";
    const std::string texts[] = {"",         "Empty", "<a><b></a>",   "<a/><b/>",
                                 "text<a/>", deep,    "<ok x=\"1\"/>"};
    for (int i = 0; i < 7; ++i) XMLManager::parseFile(texts[i], parses, 40 + i);
    ASSERT_TRUE(parses->events.waitFor(7));
    std::sort(parses->results.begin(), parses->results.end());
    EXPECT_EQ(parses->results,
              (std::vector<std::string>{"Problem with arguments:40", "Problem with arguments:41",
                                        "Problem with arguments:42", "Problem with arguments:43",
                                        "Problem with arguments:44", "Problem with arguments:45",
                                        "ok:46"}));
}

// The text is measured before it is parsed: only quoted values inside markup
// count against the attribute bound, whatever their quotes.
TEST(XMLManager, TextsOverTheirBoundsAreRefusedUnparsed) {
    const XmlReadLimits limits{64, 8};
    const std::string eight(8, 'v'), nine(9, 'v');
    const std::string attribute = "more than 8 bytes in one attribute";
    struct Case {
        std::string text;
        std::optional<std::string> over;
    };
    const Case cases[] = {
        {"<a x=\"" + eight + "\" y='" + eight + "'/>", std::nullopt},
        {"<a x=\"" + nine + "\"/>", attribute},
        {"<a x='" + nine + "'/>", attribute},
        {"<a><b x=\"1\" y=\"" + nine + "\"/></a>", attribute},
        {"<a x=\"" + nine, attribute},  // unterminated
        {"<?xml version=\"1.0\"?><a>\"" + nine + "\" it's</a>", std::nullopt},
        {"<a><!-- \"" + nine + "\" --><![CDATA[ '" + nine + "' ]]></a>", std::nullopt},
        {"<!DOCTYPE a [<!-- it's -->]><a>'" + nine + "'</a>", std::nullopt},
        {"<a>" + std::string(60, 't') + "</a>", "more than 64 bytes"},
    };
    auto parses = std::make_shared<Parses>();
    int tag = 0;
    for (const auto& c : cases) {
        EXPECT_EQ(xmlTextOverLimits(c.text, limits), c.over) << c.text;
        std::string why;
        auto document = XMLParserExecutor::parse(c.text, limits, &why);
        EXPECT_EQ(why, c.over.value_or("")) << c.text;
        if (c.over) {
            EXPECT_FALSE(document) << c.text;
            XMLManager::parseFile(c.text, parses, ++tag, limits);
        }
    }
    ASSERT_TRUE(parses->events.waitFor(tag));
    std::sort(parses->results.begin(), parses->results.end());
    EXPECT_EQ(parses->results, (std::vector<std::string>{
                                   "The document is too large:1 " + attribute,
                                   "The document is too large:2 " + attribute,
                                   "The document is too large:3 " + attribute,
                                   "The document is too large:4 " + attribute,
                                   "The document is too large:5 more than 64 bytes",
                               }));
    // Within the default bounds a long value is a value like any other.
    const std::string longest(XmlReadLimits{}.attributeBytes, 'v');
    auto document = XMLParserExecutor::parse("<a x=\"" + longest + "\"/>");
    ASSERT_TRUE(document);
    EXPECT_EQ(document->document_element().attribute("x").value(), longest);
}

TEST(XMLManager, ParsesRunOneAtATimeAndNestedParsesFollow) {
    auto parses = std::make_shared<Parses>();
    for (int i = 0; i < 16; ++i) XMLManager::parseFile("<doc/>", parses, i);
    XMLManager::parseFile("<outer/>", parses, 1000);
    ASSERT_TRUE(parses->events.waitFor(18));
    EXPECT_FALSE(parses->overlapped.load());
    auto& r = parses->results;
    auto outer = std::find(r.begin(), r.end(), "outer:1000");
    auto nested = std::find(r.begin(), r.end(), "nested:1001");
    ASSERT_NE(outer, r.end());
    ASSERT_NE(nested, r.end());
    EXPECT_LT(outer, nested);
}

class Creator : public XMLCreatorDelegate {
public:
    void onCreateIsStart(const FilePtr& file, int64_t tag) override {
        pugi::xml_document document;
        auto root = document.append_child("TOVFILE");
        root.append_attribute("TYPE") = "FYXLIBRARY";
        root.append_child("FYXLIBRARY").append_attribute("FYXNAME") = "a & <b>";
        file->writeContent(xmlDocumentString(document));
        events.add([&] { seenTag = tag; });
    }
    Events events;
    int64_t seenTag = 0;
};

class XMLCreation : public TarnwickTest::DocumentsTest {};

TEST_F(XMLCreation, WriterGetsItsTurnAndWritesWellFormedXml) {
    auto creator = std::make_shared<Creator>();
    auto file = std::make_shared<File>(documents + "/made.xml");
    XMLManager::createXML(file, creator, 77);
    ASSERT_TRUE(creator->events.waitFor(1));
    EXPECT_EQ(creator->seenTag, 77);
    TarnwickTest::expectWellFormed(file->readContent(), documents + "/made");
}

TEST_F(XMLCreation, FixturesAndToolOutputAreWellFormed) {
    for (const char* name : {"RGB", "RGBA", "RGBD", "RGBW", "Dimmer", "Dimmer16", "MovingHead"}) {
        std::string xml = read(TarnwickTest::fixtureSource(name));
        TarnwickTest::expectWellFormed(xml, documents + "/" + name);
        // The tool's output deciphers to the source with the first key.
        std::string built = read(TarnwickTest::fixtureBuilt(name));
        EXPECT_EQ(ARACrypt().transformString("Quillberry-Tasmoke", built), xml) << name;
    }
    std::string tool = std::string(QOR_BUILD_DIR) + "/tools/fyx-encipher/fyx-encipher";
    std::string out = documents + "/second.fyx2";
    ASSERT_EQ(TarnwickTest::run(tool + " --key-index 1 " + TarnwickTest::fixtureSource("RGB") +
                                " " + out),
              0);
    EXPECT_EQ(ARACrypt().transformString("NilMarshOak", read(out)),
              read(TarnwickTest::fixtureSource("RGB")));
    EXPECT_NE(TarnwickTest::run(tool + " --key-index 5 a b 2>/dev/null"), 0);
}
