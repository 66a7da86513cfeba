/*
 * Checks Qor_CodedDay, which packs a month and a day into one 16-bit number, month * 100 + day,
 * and converts it to text and to an XML element. Month 0 stands for every month, and day values
 * above 31 name weekdays or weekdays at a given place in the month. Small helpers own the libxml2
 * objects and read them back as strings. The last test sends the same XML through Qor_CodedDay and
 * Qor_CodedHour, as both follow the same reading rules.
 */
#include "ObjectModel/Qor_CodedDay.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>

#include "ObjectModel/Qor_CodedHour.h"
#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_ByteHelpers.h"

namespace {

// For nodes that belong to no document, such as those from toXmlNode. Nodes of a parsed document
// must not come here, since the document frees them.
struct NodeFree {
    void operator()(xmlNode* node) const { xmlFreeNode(node); }
};
using NodePtr = std::unique_ptr<xmlNode, NodeFree>;

// Frees the whole tree, so a root element taken from the document is valid only while its DocPtr
// lives.
struct DocFree {
    void operator()(xmlDoc* doc) const { xmlFreeDoc(doc); }
};
using DocPtr = std::unique_ptr<xmlDoc, DocFree>;

DocPtr parse(const std::string& xml) {
    // Malformed input yields a null pointer, which the caller has to check. XML_PARSE_NONET keeps
    // the parser from fetching anything over the network.
    return DocPtr(
        xmlReadMemory(xml.data(), static_cast<int>(xml.size()), nullptr, nullptr, XML_PARSE_NONET));
}

std::string prop(const xmlNode* node, const char* name) {
    Qor_XmlHelper::XmlText value = Qor_XmlHelper::GET_XML_PROP(node, name);
    // The placeholder tells an absent attribute from one that is present but empty.
    return value ? Qor_XmlHelper::CAST_CHAR(value.get()) : "<missing>";
}

std::string content(const xmlNode* node) {
    // The temporary holding the text lives until the end of this expression, long enough for the
    // string to copy it.
    return Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(node).get());
}

}  // namespace

TEST(Qor_CodedDay, CodesBytesAndTexts) {
    // Example: 7 * 100 + 14 = 714 = 2 * 256 + 202, hence the bytes 0x02 and 0xCA. An unused day
    // replaces the whole text, month included, and an unknown month wins over a valid day: 1355
    // gives only the month message although 55 is a known day.
    const struct {
        unsigned short month, day, code;
        uint8_t high, low;
        const char* text;
    } cases[] = {
        {7, 14, 714, 0x02, 0xCA, "July Day14"},
        {0, 1, 1, 0x00, 0x01, "EveryMonth Day1"},
        {0, 33, 33, 0x00, 0x21, "EveryMonth Monday"},
        {12, 38, 1238, 0x04, 0xD6, "December Saturday"},
        {7, 0, 700, 0x02, 0xBC, "July "},
        {3, 55, 355, 0x01, 0x63, "March SecondFriday"},
        {0, 40, 40, 0x00, 0x28, "EveryMonth FirstSunday"},
        {1, 76, 176, 0x00, 0xB0, "January FourthSaturday"},
        {12, 86, 1286, 0x05, 0x06, "December LastSaturday"},
        {0, 39, 39, 0x00, 0x27, "Unknown Days"},
        {5, 47, 547, 0x02, 0x23, "Unknown Days"},
        {5, 79, 579, 0x02, 0x43, "Unknown Days"},
        {5, 87, 587, 0x02, 0x4B, "Unknown Days"},
        {5, 99, 599, 0x02, 0x57, "Unknown Days"},
        {13, 0, 1300, 0x05, 0x14, "Unknown Month"},
        {13, 55, 1355, 0x05, 0x4B, "Unknown Month"},
        {655, 36, 65536u % 65536u, 0x00, 0x00, "EveryMonth "},  // truncated to 16 bits
    };
    for (const auto& c : cases) {
        const Qor_CodedDay day(c.month, c.day);
        const unsigned short code = day;
        EXPECT_EQ(code, c.code) << c.month << "/" << c.day;
        EXPECT_EQ(Qor_HighByte(code), c.high) << code;
        EXPECT_EQ(Qor_LowByte(code), c.low) << code;
        EXPECT_EQ(Qor_uint16(c.high, c.low), code);
        EXPECT_EQ(day.toString(), c.text) << code;
    }
}

TEST(Qor_CodedDay, WeekdaysOfTheMonthFollowOneRule) {
    // n = 1..4 first to fourth, 5 last; day = 10 * (3 + n) + weekday.
    EXPECT_EQ(Qor_CodedDay::FirstSunday, 40);
    EXPECT_EQ(Qor_CodedDay::LastSaturday, 10 * (3 + 5) + 6);
    // SecondSunday is 10 * (3 + 2) = 50, so adding 5 gives 55, the second Friday, and March makes
    // it 355.
    EXPECT_EQ(static_cast<unsigned short>(
                  Qor_CodedDay(Qor_CodedDay::March, Qor_CodedDay::SecondSunday + 5)),
              355);
    for (unsigned short d = 32; d <= 38; ++d)
        EXPECT_EQ(Qor_CodedDay(0, d).toString(),
                  std::string("EveryMonth ") + Qor_CodedDay::DaysString[d]);
    // Every day value 0..99 has a name exactly when it is in use.
    for (unsigned d = 0; d < 100; ++d) {
        std::string name;
        // Days 0 to 38 are in use without a gap. From 40 to 86 the last digit is the weekday, so
        // 46 is in use while 47 to 49 are not, and 39 belongs to neither group.
        const bool used = d <= 38 || (d >= 40 && d <= 86 && d % 10 <= 6);
        EXPECT_EQ(Qor_CodedDay::dayName(d, name), used) << d;
        // Day 0 is in use but has an empty name, so callers must go by the return value and not by
        // the text.
        EXPECT_EQ(name.empty(), !used || d == 0) << d;
    }
}

TEST(Qor_CodedDay, CopyAssignAndAdd) {
    Qor_CodedDay day(714);
    const Qor_CodedDay copy(day);
    day += 1;
    EXPECT_EQ(static_cast<unsigned short>(day), 715);
    EXPECT_EQ(static_cast<unsigned short>(copy), 714);
    day = copy;
    EXPECT_EQ(static_cast<unsigned short>(day), 714);
    Qor_CodedDay wrap(65535);
    // 65535 + 2 = 65537, which wraps to 1 in 16 bits.
    wrap += 2;
    EXPECT_EQ(static_cast<unsigned short>(wrap), 1);
    EXPECT_EQ(day.getClassName(), "Qor_CodedDay");
}

TEST(Qor_CodedDay, XmlElement) {
    // The caller owns the returned node, hence the NodePtr.
    NodePtr node(Qor_CodedDay(7, 14).toXmlNode());
    ASSERT_TRUE(node);
    EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(node->name), "day");
    EXPECT_EQ(content(node.get()), "714");
    EXPECT_EQ(prop(node.get(), "type"), "coded");
    // This attribute belongs to the hour element; a day must not write it.
    EXPECT_EQ(prop(node.get(), "sunHourMode"), "<missing>");

    Qor_CodedDay read;
    ASSERT_TRUE(read.fromXmlNode(node.get()));
    EXPECT_EQ(static_cast<unsigned short>(read), 714);
}

TEST(Qor_CodedDay, NodeSpec) {
    const auto& spec = Qor_CodedDay::getNodeSpec();
    // Each call returns the same object, so references to it can be kept.
    EXPECT_EQ(&spec, &Qor_CodedDay::getNodeSpec());
    EXPECT_STREQ(spec.getXmlNodeName(), "day");
    EXPECT_STREQ(spec.getXmlProp(0), "type");
    EXPECT_EQ(spec.getXmlProp(1), nullptr);
    EXPECT_STREQ(spec.getXmlPropValue(0), "coded");
    EXPECT_EQ(spec.getXmlPropValue(1), nullptr);
    // The text of this attribute comes only when the value index is left out; asking for index 0
    // finds nothing.
    EXPECT_EQ(spec.getXmlPropValue(0, 0), nullptr);
    EXPECT_EQ(spec.getXmlChildNodeName(0), nullptr);
    EXPECT_EQ(spec.getXmlChildNodeValue(0, 0), nullptr);
}

// Both classes share the reading rules; each case runs through both.
TEST(Qor_CodedDayAndHour, FromXmlNode) {
    // White space around the number and leading zeros are accepted, as is the full range up to
    // 65535. Signs, hexadecimal, inner spaces, trailing letters, empty content and 65536 are
    // refused. The element name does not matter, but the type attribute must be exactly "coded",
    // in lower case and without padding.
    const struct {
        const char* xml;
        bool ok;
        unsigned short code;
    } cases[] = {
        {"<hour type=\"coded\" sunHourMode=\"none\">2798</hour>", true, 2798},
        {"<anything type=\"coded\">714</anything>", true, 714},
        {"<day type=\"coded\">\n  0\n</day>", true, 0},
        {"<day type=\"coded\">65535</day>", true, 65535},
        {"<day type=\"coded\">007</day>", true, 7},
        {"<day type=\"coded\">  42abc</day>", false, 0},
        {"<day type=\"coded\">4 2</day>", false, 0},
        {"<day type=\"coded\">+7</day>", false, 0},
        {"<day type=\"coded\"></day>", false, 0},
        {"<day type=\"coded\">   </day>", false, 0},
        {"<day type=\"coded\">abc</day>", false, 0},
        {"<day type=\"coded\">-1</day>", false, 0},
        {"<day type=\"coded\">0x10</day>", false, 0},
        {"<day type=\"coded\">65536</day>", false, 0},
        {"<day type=\"coded\">99999999999999999999</day>", false, 0},
        {"<day>714</day>", false, 0},
        {"<day type=\"Coded\">714</day>", false, 0},
        {"<day type=\"coded \">714</day>", false, 0},
        {"<day type=\"\">714</day>", false, 0},
    };
    for (const auto& c : cases) {
        DocPtr doc = parse(c.xml);
        ASSERT_TRUE(doc) << c.xml;
        const xmlNode* root = xmlDocGetRootElement(doc.get());
        // The starting values occur in no case, so a failed read that changed the object would be
        // noticed.
        Qor_CodedDay day(1111);
        Qor_CodedHour hour(static_cast<unsigned short>(2222));
        // The error is kept from call to call, so without this reset a good case would still see
        // the failure of the one before.
        Qor_Object::setErrorD(Qor_Error_NoError, "");
        EXPECT_EQ(day.fromXmlNode(root), c.ok) << c.xml;
        EXPECT_EQ(hour.fromXmlNode(root), c.ok) << c.xml;
        EXPECT_EQ(static_cast<unsigned short>(day), c.ok ? c.code : 1111) << c.xml;
        EXPECT_EQ(static_cast<unsigned short>(hour), c.ok ? c.code : 2222) << c.xml;
        EXPECT_EQ(Qor_Object::getLastError(), c.ok ? Qor_Error_NoError : Qor_Error_InvalidArgument)
            << c.xml;
    }
    Qor_CodedDay day(5);
    // A null node is refused like bad content and leaves the value alone.
    EXPECT_FALSE(day.fromXmlNode(nullptr));
    EXPECT_EQ(static_cast<unsigned short>(day), 5);
}
