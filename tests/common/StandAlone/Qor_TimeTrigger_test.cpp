/*
 * Checks how the six kinds of time trigger convert to and from bytes and XML, and how one
 * describes itself as text. A binary trigger is an optional case id byte, then its days, its hours
 * and an optional scene whose width the Format sets. The case id tells createFromByteArray which
 * kind to build, whereas the XML tests first create an object of the right kind and fill it with
 * fromXmlNode. Failures are reported through a last-error state that the objects share.
 */
#include <gtest/gtest.h>

#include <memory>

#include "StandAlone/Qor_SimpleSceneIndex.h"
#include "StandAlone/Qor_TtBetween2DaySpecificHour.h"
#include "StandAlone/Qor_TtBetween2dayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDayBetween2hourRepeatedly.h"
#include "StandAlone/Qor_TtSpecificDaySpecificHour.h"
#include "common/StandAlone/ShowTestHelpers.h"

namespace {

using Format = Qor_TimeTrigger::Format;
// As a number this is 2048 + 750 = 2798, beyond the 1439 of 23:59, so it cannot be mistaken for a
// clock time. The case ids and XML values expected below depend on that.
const Qor_CodedHour kSunrise30(0x800 + 750);

// Returns whatever bytes were written even when the export fails, so a caller that cares about
// failure has to pass ok.
std::vector<unsigned char> exported(const Qor_TimeTrigger& trigger, Format format, bool caseId,
                                    bool* ok = nullptr) {
    std::vector<unsigned char> bytes;
    const bool result = trigger.exportToByteArrayCaseId(bytes, format, caseId);
    if (ok) *ok = result;
    return bytes;
}

TEST(TimeTrigger, EveryDayFormats) {
    Qor_TtEveryDaySpecificHour trigger(8, 30);
    trigger.setTriggeredScene(2);
    // 8:30 is stored as 8 * 60 + 30 = 510 minutes, which is 01fe with the high byte first. The
    // leading 42 is the case id, absent when caseId is false.
    struct Case {
        Format format;
        bool caseId;
        const char* hex;
    } cases[] = {
        {Qor_TimeTrigger::SceneOnOneByte, true, "4201fe02"},
        {Qor_TimeTrigger::SceneOnTwoBytes, true, "4201fe0002"},
        {Qor_TimeTrigger::NoScene, false, "01fe"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(showTestHex(exported(trigger, c.format, c.caseId)), c.hex);
        EXPECT_EQ(trigger.getMemorySizeCaseId(c.format, c.caseId), strlen(c.hex) / 2);
    }
    // 300 does not fit in one byte. The export fails at the scene, after the case id and hour have
    // been appended, so those three bytes stay in the output.
    trigger.setTriggeredScene(300);
    bool ok = true;
    EXPECT_EQ(showTestHex(exported(trigger, Qor_TimeTrigger::SceneOnOneByte, true, &ok)), "4201fe");
    EXPECT_FALSE(ok);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
}

TEST(TimeTrigger, SizesAndCaseIdsOfEveryKind) {
    Qor_TtEveryDaySpecificHour k0(kSunrise30);
    Qor_TtSpecificDaySpecificHour k1;
    k1.setTriggerHour(kSunrise30);
    Qor_TtBetween2DaySpecificHour k2;
    k2.setTriggerHour(kSunrise30);
    Qor_TtEveryDayBetween2hourRepeatedly k3;
    k3.setStartingHour(kSunrise30);
    Qor_TtSpecificDayBetween2hourRepeatedly k4;
    k4.setStartingHour(kSunrise30);
    Qor_TtBetween2dayBetween2hourRepeatedly k5;
    k5.setStartingHour(kSunrise30);
    const Qor_TimeTrigger* kinds[] = {&k0, &k1, &k2, &k3, &k4, &k5};
    // Without a scene, the size is one case id byte plus two bytes per day or hour. Kind 5 has two
    // days and three hours, so 1 + 5 * 2 = 11.
    const uint32_t sizes[] = {3, 5, 7, 7, 9, 11};
    // Sun hours give the sun case id to single-hour kinds only.
    const unsigned char ids[] = {0x44, 0x24, 0x14, 0x41, 0x21, 0x11};
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(kinds[k]->getTtType(), k);
        EXPECT_EQ(kinds[k]->getMemorySize(Qor_TimeTrigger::NoScene), sizes[k]);
        EXPECT_EQ(kinds[k]->getMemorySize(Qor_TimeTrigger::SceneOnOneByte), sizes[k] + 1);
        EXPECT_EQ(kinds[k]->getMemorySize(Qor_TimeTrigger::SceneOnTwoBytes), sizes[k] + 2);
        EXPECT_EQ(kinds[k]->getMemorySize(Format(3)), 0u);
        EXPECT_EQ(exported(*kinds[k], Qor_TimeTrigger::NoScene, true).at(0), ids[k]);
        // Every kind reads back through the factory with the same bytes.
        const auto bytes = exported(*kinds[k], Qor_TimeTrigger::SceneOnTwoBytes, true);
        uint32_t position = 0;
        std::unique_ptr<Qor_TimeTrigger> back(Qor_TimeTrigger::createFromByteArray(
            bytes, position, Qor_TimeTrigger::SceneOnTwoBytes));
        ASSERT_TRUE(back) << k;
        EXPECT_EQ(back->getTtType(), k);
        EXPECT_EQ(position, bytes.size());
        EXPECT_EQ(exported(*back, Qor_TimeTrigger::SceneOnTwoBytes, true), bytes);
    }
}

TEST(TimeTrigger, CreateFromByteArrayRefusals) {
    // 4201 breaks off inside the hour, and position 3 is already the end of 4201fe. The low digits
    // 3, 0 and 5 are none of the 1, 2 and 4 that the kinds above produce.
    struct Case {
        const char* hex;
        uint32_t position;
    } cases[] = {{"13", 0}, {"40", 0}, {"45", 0}, {"4201", 0}, {"4201fe", 3}, {"", 0}};
    for (const Case& c : cases) {
        const auto bytes = showTestBytes(c.hex);
        uint32_t position = c.position;
        // The error state has to be reset for each case, because a refusal must leave it alone and
        // show itself through the null result.
        showTestClearError();
        EXPECT_EQ(Qor_TimeTrigger::createFromByteArray(bytes, position, Qor_TimeTrigger::NoScene),
                  nullptr)
            << c.hex;
        EXPECT_EQ(position, c.position) << c.hex;
        EXPECT_TRUE(showTestErrorUntouched()) << c.hex;
    }
}

TEST(TimeTrigger, OneDayRepeatedFromBytesAndShortSceneField) {
    // After the id 21 come day 0x65 = 101, start 0x1e0 = 480 (8:00), end 0x258 = 600 (10:00) and
    // repeat 0x0f = 15 minutes, which makes 1 + 4 * 2 = 9 bytes.
    const auto bytes = showTestBytes("21 0065 01e0 0258 000f");
    uint32_t position = 0;
    std::unique_ptr<Qor_TimeTrigger> trigger(
        Qor_TimeTrigger::createFromByteArray(bytes, position, Qor_TimeTrigger::NoScene));
    auto* kind = dynamic_cast<Qor_TtSpecificDayBetween2hourRepeatedly*>(trigger.get());
    ASSERT_NE(kind, nullptr);
    EXPECT_EQ(uint16_t(kind->getTriggedDay()), 101);
    EXPECT_EQ(uint16_t(kind->getStartingHour()), 480);
    EXPECT_EQ(uint16_t(kind->getEndingHour()), 600);
    EXPECT_EQ(uint16_t(kind->getRepeatHour()), 15);
    EXPECT_EQ(kind->getTriggeredScene(), 0u);
    EXPECT_EQ(position, 9u);

    Qor_TtEveryDaySpecificHour single;
    // The scene needs two bytes but one is left. Unlike the factory refusals above, this failed
    // load keeps what it has read: the hour is set and position stands just after it, at 3.
    const auto shortScene = showTestBytes("42 01fe 00");
    position = 0;
    EXPECT_FALSE(single.loadFromByteArray(shortScene, position, Qor_TimeTrigger::SceneOnTwoBytes));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_OutOfBoundsParameter);
    EXPECT_EQ(single.getTriggerHour(), 510);
    EXPECT_EQ(position, 3u);
}

// Each instance has the same signature, so all can sit in the table below. The table's order must
// match getTtType, since the round trip picks its entry by that number.
template <typename Kind>
std::unique_ptr<Qor_TimeTrigger> blank() {
    return std::make_unique<Kind>();
}

// A trigger of each kind with nothing set, by kind number.
std::unique_ptr<Qor_TimeTrigger> (*const blankOfKind[])() = {
    blank<Qor_TtEveryDaySpecificHour>,
    blank<Qor_TtSpecificDaySpecificHour>,
    blank<Qor_TtBetween2DaySpecificHour>,
    blank<Qor_TtEveryDayBetween2hourRepeatedly>,
    blank<Qor_TtSpecificDayBetween2hourRepeatedly>,
    blank<Qor_TtBetween2dayBetween2hourRepeatedly>};

// Days and the repeat hour are written as decimal codes, so every kind reads back unchanged.
TEST(TimeTrigger, XmlRoundTripOfEveryKind) {
    Qor_TtBetween2dayBetween2hourRepeatedly repeated;
    repeated.setStartingDay(Qor_CodedDay(3, 41));
    repeated.setEndingDay(Qor_CodedDay(11, 86));
    repeated.setStartingHour(kSunrise30);
    repeated.setEndingHour(Qor_CodedHour(22, 15));
    repeated.setRepeatHour(Qor_CodedHour(0, 45));
    repeated.setTriggeredScene(70000);
    Qor_TtSpecificDaySpecificHour oneDay(Qor_CodedDay(12, 25), kSunrise30);
    Qor_TtBetween2DaySpecificHour twoDays;
    twoDays.setStartingDay(Qor_CodedDay(1, 1));
    twoDays.setEndingDay(Qor_CodedDay(2, 38));
    twoDays.setTriggerHour(Qor_CodedHour(23, 59));
    Qor_TtSpecificDayBetween2hourRepeatedly oneDayRepeated;
    oneDayRepeated.setTriggerDay(Qor_CodedDay(0, 33));
    oneDayRepeated.setRepeatHour(Qor_CodedHour(2, 0));
    Qor_TtEveryDayBetween2hourRepeatedly everyDayRepeated;
    everyDayRepeated.setStartingHour(Qor_CodedHour(7, 10));
    everyDayRepeated.setEndingHour(kSunrise30);
    everyDayRepeated.setRepeatHour(Qor_CodedHour(1, 30));
    everyDayRepeated.setTriggeredScene(9);
    Qor_TtEveryDaySpecificHour everyDay(kSunrise30);
    everyDay.setTriggeredScene(12);
    Qor_TimeTrigger* triggers[] = {&repeated,       &oneDay,           &twoDays,
                                   &oneDayRepeated, &everyDayRepeated, &everyDay};
    for (Qor_TimeTrigger* trigger : triggers) {
        ShowTestDoc doc(showTestXmlText(trigger->toXmlNode()));
        std::unique_ptr<Qor_TimeTrigger> back = blankOfKind[trigger->getTtType()]();
        ASSERT_TRUE(back->fromXmlNode(doc.root()));
        // The exported bytes cover days and hours at once. The scene is left out and compared
        // separately, because 70000 is above 65535 and would not fit even the two-byte format.
        EXPECT_EQ(exported(*back, Qor_TimeTrigger::NoScene, true),
                  exported(*trigger, Qor_TimeTrigger::NoScene, true));
        EXPECT_EQ(back->getTriggeredScene(), trigger->getTriggeredScene());
    }
}

TEST(TimeTrigger, XmlSunHourAndEmptyElement) {
    Qor_TtEveryDaySpecificHour sun(kSunrise30);
    const std::string text = showTestXmlText(sun.toXmlNode());
    // 2798 splits as 46 * 60 + 38, so a sun hour uses the same hour and minute elements as a clock
    // time.
    EXPECT_NE(text.find("<hour>46</hour>"), std::string::npos);
    EXPECT_NE(text.find("<minute>38</minute>"), std::string::npos);

    ShowTestDoc empty("<timeTrigger type=\"EveryDay\"/>");
    Qor_TtEveryDayBetween2hourRepeatedly repeated;
    repeated.setStartingHour(Qor_CodedHour(8, 0));
    repeated.setTriggeredScene(4);
    repeated.fromXmlNode(empty.root());
    EXPECT_EQ(uint16_t(repeated.getStartingHour()), 480);
    // With no child elements to read, this kind resets its day and hour to 0 but keeps scene 4,
    // whereas the repeated kind above keeps its 8:00 start.
    Qor_TtSpecificDaySpecificHour single(Qor_CodedDay(5, 5), Qor_CodedHour(8, 0));
    single.setTriggeredScene(4);
    single.fromXmlNode(empty.root());
    EXPECT_EQ(single.getTriggedDay(), 0);
    EXPECT_EQ(single.getTriggerHour(), 0);
    EXPECT_EQ(single.getTriggeredScene(), 4u);
}

TEST(TimeTrigger, Description) {
    Qor_SimpleSceneIndex index(10);
    Qor_TtEveryDaySpecificHour trigger(8, 5);
    trigger.setTriggeredScene(3);
    // The leading space comes from the scene name, and the minute is not padded, so five past
    // eight reads 8:5.
    EXPECT_EQ(trigger.toString(&index), " Scene 3 EveryDay at 8:5");
}

}  // namespace
