/*
 * Checks Qor_CodedHour, which keeps a time in 16 bits. A fixed hour is the number of minutes since
 * midnight; an hour relative to the sun is its offset in minutes plus 720, with the bit 0x0800 for
 * sunrise or 0x1000 for sunset. The main table takes each case through code, mode, text, separate
 * parts and XML, then back from XML to the same code. The other tests cover the full offset range,
 * mode changes, wrapping arithmetic and a round trip through a file.
 */
#include "ObjectModel/Qor_CodedHour.h"

#include <gtest/gtest.h>
#include <libxml/tree.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_ByteHelpers.h"

namespace {

std::string prop(const xmlNode* node, const char* name) {
    // Owns the attribute text until the function returns; the result is a copy, so nothing points
    // into freed memory.
    Qor_XmlHelper::XmlText value = Qor_XmlHelper::GET_XML_PROP(node, name);
    return value ? Qor_XmlHelper::CAST_CHAR(value.get()) : "<missing>";
}

}  // namespace

TEST(Qor_CodedHour, CodesModesTextsAndParts) {
    using Mode = Qor_CodedHour::SunHourMode;
    // Examples: 30 minutes after sunrise is 720 + 30 = 750, plus 0x0800 = 2798; 75 minutes before
    // sunset is 720 - 75 = 645, plus 0x1000 = 4741. Twelve hours before sunrise leaves a value of
    // 0 with just the flag. The texts are not padded, so 8 hours 5 minutes reads "8:5".
    const struct {
        const char* what;
        // A function rather than a number, so that each row can go through a different setter or
        // through assignment.
        std::function<void(Qor_CodedHour&)> build;
        unsigned short code;
        uint8_t high, low;
        Mode mode;
        const char* text;
        // Both parts carry the sign: 75 minutes before gives -1 and -15. Within the first hour
        // only the minutes can show it, as in 0 and -45.
        int hours, minutes;
        const char* xmlMode;
    } cases[] = {
        {"07:30", [](Qor_CodedHour& h) { h.set(7, 30); }, 450, 0x01, 0xC2, Qor_CodedHour::FixedHour,
         "7:30", 7, 30, "none"},
        {"23:59", [](Qor_CodedHour& h) { h.set(23, 59); }, 1439, 0x05, 0x9F,
         Qor_CodedHour::FixedHour, "23:59", 23, 59, "none"},
        {"08:05 unpadded", [](Qor_CodedHour& h) { h.set(8, 5); }, 485, 0x01, 0xE5,
         Qor_CodedHour::FixedHour, "8:5", 8, 5, "none"},
        {"30 min after sunrise", [](Qor_CodedHour& h) { h.setOffsetSunrise(30); }, 2798, 0x0A, 0xEE,
         Qor_CodedHour::SunriseRelative, "Sunrise + 0:30", 0, 30, "sunrise"},
        {"1h15 before sunset", [](Qor_CodedHour& h) { h.setOffsetSunset(-75); }, 4741, 0x12, 0x85,
         Qor_CodedHour::SunsetRelative, "Sunset - 1:15", -1, -15, "sunset"},
        {"sunrise itself", [](Qor_CodedHour& h) { h.setOffsetSunrise(0); }, 2768, 0x0A, 0xD0,
         Qor_CodedHour::SunriseRelative, "Sunrise + 0:0", 0, 0, "sunrise"},
        {"after sunrise 0:00", [](Qor_CodedHour& h) { h.setAfterSunrise(0, 0); }, 2768, 0x0A, 0xD0,
         Qor_CodedHour::SunriseRelative, "Sunrise + 0:0", 0, 0, "sunrise"},
        {"12h after sunset", [](Qor_CodedHour& h) { h.setAfterSunset(12, 0); }, 5536, 0x15, 0xA0,
         Qor_CodedHour::SunsetRelative, "Sunset + 12:0", 12, 0, "sunset"},
        {"12h before sunrise", [](Qor_CodedHour& h) { h.setBeforeSunrise(12, 0); }, 0x0800, 0x08,
         0x00, Qor_CodedHour::SunriseRelative, "Sunrise - 12:0", -12, 0, "sunrise"},
        {"45 min before sunrise", [](Qor_CodedHour& h) { h.setBeforeSunrise(0, 45); }, 675 | 0x0800,
         0x0A, 0xA3, Qor_CodedHour::SunriseRelative, "Sunrise - 0:45", 0, -45, "sunrise"},
        {"both sun bits", [](Qor_CodedHour& h) { h = static_cast<unsigned short>(0x1800 | 450); },
         0x1800 | 450, 0x19, 0xC2, Qor_CodedHour::FixedHour, "109:54", 7, 30, "none"},
    };
    for (const auto& c : cases) {
        Qor_CodedHour hour;
        c.build(hour);
        const unsigned short code = hour;
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(Qor_HighByte(code), c.high) << c.what;
        EXPECT_EQ(Qor_LowByte(code), c.low) << c.what;
        EXPECT_EQ(hour.getSunHourMode(), c.mode) << c.what;
        // This looks for either flag bit, while the mode needs exactly one. With both set the mode
        // is FixedHour and this is still true.
        EXPECT_EQ(hour.isSunRelatedHour(), (code & 0x1800) != 0) << c.what;
        // In the row with both bits the text uses the whole code: 6594 = 109 * 60 + 54. The
        // extracted parts leave the flag bits out and give 7 and 30.
        EXPECT_EQ(hour.toString(), c.text) << c.what;
        Mode mode;
        // No row expects 99, so a part that was not written would be noticed.
        int hours = 99, minutes = 99;
        hour.extractCodedHour(mode, hours, minutes);
        EXPECT_EQ(mode, c.mode) << c.what;
        EXPECT_EQ(hours, c.hours) << c.what;
        EXPECT_EQ(minutes, c.minutes) << c.what;

        // The new node belongs to no document, so it is freed by itself.
        std::unique_ptr<xmlNode, void (*)(xmlNode*)> node(hour.toXmlNode(), xmlFreeNode);
        ASSERT_TRUE(node) << c.what;
        EXPECT_STREQ(Qor_XmlHelper::CAST_CHAR(node->name), "hour");
        EXPECT_EQ(Qor_XmlHelper::CAST_CHAR(Qor_XmlHelper::GET_XML_CONTENT(node.get()).get()),
                  std::to_string(c.code))
            << c.what;
        EXPECT_EQ(prop(node.get(), "type"), "coded") << c.what;
        EXPECT_EQ(prop(node.get(), "sunHourMode"), c.xmlMode) << c.what;
        Qor_CodedHour read;
        ASSERT_TRUE(read.fromXmlNode(node.get())) << c.what;
        // The code is restored from the element's text, not from sunHourMode: the row with both
        // bits writes the mode "none" and still comes back with both bits set.
        EXPECT_EQ(static_cast<unsigned short>(read), c.code) << c.what;
    }
}

// Over the whole allowed range the two offset setters agree with the formula,
// and the extracted parts give the offset back.
TEST(Qor_CodedHour, OffsetsOverTheWholeRange) {
    for (int m = -720; m <= 720; ++m) {
        Qor_CodedHour sunrise, sunset;
        sunrise.setOffsetSunrise(m);
        sunset.setOffsetSunset(m);
        // The value runs from 0 to 1440 and stays below 0x0800, so it can never spill into the
        // flag bits.
        ASSERT_EQ(static_cast<unsigned short>(sunrise), (720 + m) | 0x0800) << m;
        ASSERT_EQ(static_cast<unsigned short>(sunset), (720 + m) | 0x1000) << m;
        Qor_CodedHour::SunHourMode mode;
        int hours, minutes;
        sunset.extractCodedHour(mode, hours, minutes);
        ASSERT_EQ(mode, Qor_CodedHour::SunsetRelative);
        ASSERT_EQ(hours * 60 + minutes, m);
        // The sum alone would also accept -2 hours and 45 minutes for -75. The parts must not have
        // opposite signs, so only -1 and -15 will do.
        ASSERT_TRUE(hours == 0 || minutes == 0 || (hours < 0) == (minutes < 0)) << m;
    }
}

TEST(Qor_CodedHour, SetSunHourModeKeepsTheValueBits) {
    // Only the two flag bits change: 2798 - 2048 + 4096 = 4846. The top three bits survive too, as
    // the last row shows, and its mode 7, which is none of the named ones, clears both flags just
    // as FixedHour does.
    const struct {
        unsigned short code;
        int mode;
        unsigned short expected;
    } cases[] = {
        {2798, Qor_CodedHour::SunsetRelative, 4846},
        {2798, Qor_CodedHour::FixedHour, 750},
        {4741, Qor_CodedHour::SunriseRelative, 2693},
        {450, Qor_CodedHour::SunriseRelative, 450 | 0x0800},
        {0x1800 | 450, Qor_CodedHour::SunsetRelative, 0x1000 | 450},
        {0xE000 | 2798, 7, 0xE000 | 750},
    };
    for (const auto& c : cases) {
        Qor_CodedHour hour(c.code);
        hour.setSunHourMode(static_cast<Qor_CodedHour::SunHourMode>(c.mode));
        EXPECT_EQ(static_cast<unsigned short>(hour), c.expected) << c.code << " " << c.mode;
    }
    // The same 750 that means half an hour after sunrise with the flag set is plain 12:30 without
    // it.
    Qor_CodedHour fixed(static_cast<unsigned short>(750));
    EXPECT_EQ(fixed.toString(), "12:30");
}

TEST(Qor_CodedHour, ArithmeticAndCopies) {
    Qor_CodedHour hour(7u, 30u);
    EXPECT_EQ(static_cast<unsigned short>(hour), 450);
    // The object converts to its code: 450 is 0x01C2, and the mask leaves 0xC2.
    EXPECT_EQ(hour & 0x00FF, 0xC2);
    hour += 10;
    EXPECT_EQ(static_cast<unsigned short>(hour), 460);
    // 460 - 461 would be -1 and wraps to 65535; there is no clamping to a valid time.
    hour -= 461;
    EXPECT_EQ(static_cast<unsigned short>(hour), 65535);
    // Taken before the next assignment, to show that the copy does not follow the original.
    const Qor_CodedHour copy(hour);
    hour = static_cast<unsigned short>(1);
    EXPECT_EQ(static_cast<unsigned short>(copy), 65535);
    hour = copy;
    EXPECT_EQ(static_cast<unsigned short>(hour), 65535);
    EXPECT_EQ(hour.getClassName(), "Qor_CodedHour");
}

TEST(Qor_CodedHour, NodeSpec) {
    const auto& spec = Qor_CodedHour::getNodeSpec();
    EXPECT_STREQ(spec.getXmlNodeName(), "hour");
    EXPECT_STREQ(spec.getXmlProp(0), "type");
    EXPECT_STREQ(spec.getXmlProp(1), "sunHourMode");
    EXPECT_EQ(spec.getXmlProp(2), nullptr);
    EXPECT_STREQ(spec.getXmlPropValue(0), "coded");
    EXPECT_EQ(spec.getXmlPropValue(1), nullptr);
    // The fourth entry lies past the three modes: index 3, like -1 below, falls back to "none"
    // instead of a null pointer.
    const char* modes[] = {"none", "sunrise", "sunset", "none"};
    for (int v = 0; v < 4; ++v) EXPECT_STREQ(spec.getXmlPropValue(1, v), modes[v]);
    EXPECT_STREQ(spec.getXmlPropValue(1, -1), "none");
    // The type attribute has no such fallback, so a value index gives null here.
    EXPECT_EQ(spec.getXmlPropValue(0, 1), nullptr);
    EXPECT_EQ(spec.getXmlChildNodeName(0), nullptr);
}

TEST(Qor_CodedHour, XmlFileRoundTrip) {
    // mkstemp writes the real name over the X characters, so this has to be a writable array;
    // afterwards it holds the path used below.
    char pattern[] = "/tmp/qor_hour_XXXXXX";
    const int fd = mkstemp(pattern);
    ASSERT_GE(fd, 0);
    // Only the name is needed from here on, since writing and reading open the file by path.
    close(fd);
    Qor_CodedHour written;
    written.setOffsetSunset(-75);
    ASSERT_TRUE(written.toXmlFile(pattern));
    Qor_CodedHour read;
    // Does not stop the test on failure, so the temporary file is still removed on the next line.
    EXPECT_TRUE(read.fromXmlFile(pattern));
    std::remove(pattern);
    EXPECT_EQ(static_cast<unsigned short>(read), 4741);
}
