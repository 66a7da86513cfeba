/*
 * Tests the time conditions, objects that are a rule condition and a time trigger at once: the
 * setters of the condition fill the fields that the trigger side encodes. A table checks which
 * coded days a device refuses and with what text, a rule test counts time entries against maxTime,
 * and the XML tests write a condition, read it back through the factory and feed it incomplete or
 * wrong elements. Outside the rule test the conditions are built with nullptr for the rule, since
 * day checks and XML need none.
 */
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"

#include <gtest/gtest.h>

#include <functional>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"

using namespace nsa_tca_test;

namespace {

using Time = Qor_NsaTcaConditionTime;

TEST(NsaTcaConditionTime, IsATimeTriggerOverOneCore) {
    Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly condition(nullptr);
    Qor_TimeTrigger& trigger = condition;
    condition.setTriggerDay(Qor_CodedDay(412));
    condition.setStartingHour(Qor_CodedHour(60));
    // The trigger side encodes the very fields the condition side set.
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(trigger.exportToByteArrayCaseId(bytes, Qor_TimeTrigger::NoScene, false));
    // Day 412 is 0x019C and hour 60 is 0x003C, high byte first. The unset ending and repeat hours
    // give the four zeros.
    EXPECT_EQ(bytes, (std::vector<unsigned char>{0x01, 0x9C, 0x00, 0x3C, 0, 0, 0, 0}));
    // Two bytes of entry header plus the eight field bytes above. The time fields are not offered
    // as parameters, hence the empty list.
    EXPECT_EQ(condition.getSize(), 10u);
    EXPECT_TRUE(condition.getParameters().empty());
    EXPECT_EQ(condition.getClassName(), "Qor_NsaTcaConditionTime");
    EXPECT_EQ(condition.getFamily(), Qor_NsaTcaCondition::FamilyTime);
    // Deleting through either base is sound.
    Qor_TimeTrigger* asTrigger = new Qor_NsaTcaConditionTimeEveryDaySpecificHour(nullptr);
    delete asTrigger;
    Qor_NsaTcaCondition* asCondition = new Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(nullptr);
    delete asCondition;
}

struct DayCase {
    const char* name;
    // Hands out a new object that the caller owns; the loop below puts it into a unique_ptr at
    // once.
    std::function<Qor_NsaTcaCondition*()> make;
    const char* message;
};

TEST(NsaTcaConditionTime, ChecksOnlyTheDays) {
    // Days left unset are refused, so the repeated kind fails as built, and with both days missing
    // the check stops at the starting one.
    const DayCase cases[] = {
        {"every day, any sun hour",
         [] {
             auto* c = new Qor_NsaTcaConditionTimeEveryDaySpecificHour(nullptr);
             c->setTriggerHour(Qor_CodedHour(0x1FFF));
             return c;
         },
         ""},
        {"day kind offered, any month",
         [] {
             auto* c = new Qor_NsaTcaConditionTimeSpecificDaySpecificHour(nullptr);
             c->setTriggerDay(1286);
             return c;
         },
         ""},
        {"day kind 39 is not offered",
         [] {
             auto* c = new Qor_NsaTcaConditionTimeSpecificDaySpecificHour(nullptr);
             c->setTriggerDay(139);
             return c;
         },
         "Qor_NsaTcaConditionTimeSpecificDaySpecificHour : Couldn't use this coded day. Please "
         "use Qor_NsaSpecification::getAvailableCodedDays."},
        {"repeated on day 0",
         [] { return new Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly(nullptr); },
         "Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly : Couldn't use this coded "
         "day. Please use Qor_NsaSpecification::getAvailableCodedDays."},
        {"both days missing: the starting one is reported",
         [] { return new Qor_NsaTcaConditionTimeBetween2DaysSpecificHour(nullptr); },
         "Qor_NsaTcaConditionTimeBetween2DaysSpecificHour : Couldn't use this starting coded "
         "day. Please use Qor_NsaSpecification::getAvailableCodedDays."},
        {"ending day missing",
         [] {
             auto* c = new Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly(nullptr);
             // Starting day 1 is valid, so the check goes on to the ending day, where 47 is
             // refused.
             c->setStartingDay(Qor_CodedDay(1));
             c->setEndingDay(Qor_CodedDay(47));
             return c;
         },
         "Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly : Couldn't use this ending "
         "coded day. Please use Qor_NsaSpecification::getAvailableCodedDays."},
    };
    FakeSpec spec;
    for (const DayCase& c : cases) {
        std::unique_ptr<Qor_NsaTcaCondition> condition(c.make());
        // The passing cases expect an empty message, so what the case before left behind has to
        // go.
        clearError();
        EXPECT_EQ(condition->checkEntry(&spec), *c.message == '\0') << c.name;
        EXPECT_EQ(lastMessage(), c.message) << c.name;
    }
    // Older devices offer the day kinds 1 to 38 only, and time kinds only with time triggers.
    FakeSpec older = olderDevice();
    Qor_NsaTcaConditionTimeSpecificDaySpecificHour sunday(nullptr);
    sunday.setTriggerDay(540);
    EXPECT_TRUE(sunday.checkEntry(&spec));
    // Without time triggers the kind is no longer listed, so the refusal names the type although
    // the day itself has just passed on the other device.
    older.maxTime = 0;
    EXPECT_FALSE(sunday.checkEntry(&older));
    EXPECT_EQ(lastMessage(), "Invalid Condition type");
}

TEST(NsaTcaConditionTime, RuleCountsTimeConditions) {
    Rule rule;
    // Trigger and condition are both time entries and count as two, so a limit of 2 passes and a
    // limit of 1 fails.
    rule.tca.addTrigger(new Qor_NsaTcaConditionTimeEveryDaySpecificHour(&rule.tca));
    rule.tca.addCondition(new Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly(&rule.tca));
    rule.tca.addAction(new Qor_NsaTcaActionBlackOutOn(&rule.tca));
    FakeSpec spec;
    spec.maxTime = 2;
    EXPECT_TRUE(rule.tca.checkTca(&spec));
    spec.maxTime = 1;
    clearError();
    EXPECT_FALSE(rule.tca.checkTca(&spec));
    EXPECT_EQ(lastMessage(), "Tca contains too much time conditions");
}

TEST(NsaTcaConditionTime, XmlWrappersHoldCodedValues) {
    Qor_NsaTcaConditionTimeBetween2DaysSpecificHour condition(nullptr);
    // 0x0AB2 is the 2738 in the text below. The XML puts the hour before the days, while the
    // device bytes of this kind put the days first.
    condition.setTriggerHour(Qor_CodedHour(0x0AB2));
    condition.setStartingDay(Qor_CodedDay(301));
    condition.setEndingDay(Qor_CodedDay(1031));
    condition.setNegate(true);
    const Node node(condition.toXmlNode());
    EXPECT_EQ(dump(node.get()),
              "<condition type=\"between2DaysSpecificHour\" negate=\"true\"><triggerHour>"
              "<hour type=\"coded\" sunHourMode=\"sunrise\">2738</hour></triggerHour>"
              "<fromDay><day type=\"coded\">301</day></fromDay>"
              "<toDay><day type=\"coded\">1031</day></toDay></condition>");

    // The factory picks the class from the type attribute and the caller owns the result; the cast
    // then proves that the same kind came back.
    std::unique_ptr<Qor_NsaTcaCondition> back(Qor_NsaTcaCondition::factory(node.get(), nullptr));
    ASSERT_NE(back, nullptr);
    auto* read = dynamic_cast<Qor_NsaTcaConditionTimeBetween2DaysSpecificHour*>(back.get());
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->getNegate());
    EXPECT_EQ(read->getTriggerHour(), 0x0AB2);
    EXPECT_EQ(uint16_t(read->getStartingDay()), 301);
    EXPECT_EQ(uint16_t(read->getEndingDay()), 1031);
}

TEST(NsaTcaConditionTime, XmlReadingIsLenientOnNegateAndMissingWrappers) {
    Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly condition(nullptr);
    // Set beforehand to show what missing wrappers do: fromHour and the repeat hour are absent
    // below, so 100 and 5 stay, while toHour replaces the ending hour. The fromDay wrapper,
    // foreign to this kind, causes no error.
    condition.setStartingHour(Qor_CodedHour(100));
    condition.setRepeatHour(Qor_CodedHour(5));
    clearError();
    ASSERT_TRUE(condition.fromXmlNode(root(parse(
        "<condition type=\"everyDayBetween2HoursRepeatedly\" negate=\"yes\"><toHour>"
        "<hour type=\"coded\">700</hour></toHour><fromDay><day type=\"coded\">3</day></fromDay>"
        "</condition>"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    // The value "yes" is read as not negated and raises no error.
    EXPECT_FALSE(condition.getNegate());
    EXPECT_EQ(uint16_t(condition.getStartingHour()), 100);
    EXPECT_EQ(uint16_t(condition.getEndingHour()), 700);
    EXPECT_EQ(uint16_t(condition.getRepeatHour()), 5);

    clearError();
    // The type belongs to another kind, so reading fails and the negate="true" beside it is not
    // taken over.
    EXPECT_FALSE(condition.fromXmlNode(
        root(parse("<condition type=\"everyDaySpecificHour\" negate=\"true\"/>"))));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_FALSE(condition.getNegate());

    // A coded value that cannot be read stops the reading; what was read stays.
    EXPECT_FALSE(condition.fromXmlNode(root(
        parse("<condition type=\"everyDayBetween2HoursRepeatedly\"><fromHour><hour type=\"coded\">"
              "42</hour></fromHour><toHour><hour type=\"plain\">9</hour></toHour></condition>"))));
    // There is no rollback: 42 has already replaced 100 when toHour fails and leaves 700 in place.
    // After a failed read the object may hold a mix of old and new values.
    EXPECT_EQ(uint16_t(condition.getStartingHour()), 42);
    EXPECT_EQ(uint16_t(condition.getEndingHour()), 700);
}

}  // namespace
