/*
 * Pins the bytes that rules and their entries send to a device. Each table case fills an empty
 * rule, exports one entry or the whole rule and compares the result byte by byte. An entry starts
 * with a two-byte header, low byte first, that holds an action bit, a negate bit and the type from
 * bit 2 up. Its fields follow as 24-bit words, low byte first, apart from the shorter tail of next
 * scene and the 16-bit fields of time conditions. A whole rule has a two-byte length in front.
 */
#include <gtest/gtest.h>

#include <functional>

#include "NsaTcaTestSupport.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionBlackOut.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionColorSetValue.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionExtraColor.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionResetSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionScene.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionSceneModifier.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionStopAllScenes.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaActionZone.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionNsaState.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionPort.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionSpecificDevice.h"
#include "StandAlone/Nsa/Rules/Qor_NsaTcaConditionTime.h"

using namespace nsa_tca_test;

namespace {

using Bytes = std::vector<unsigned char>;

struct EncodingCase {
    const char* name;
    // Fills the rule and answers the bytes under test.
    std::function<Bytes(Qor_NsaTca&)> encode;
    Bytes expected;
};

template <typename Kind>
Kind* addCondition(Qor_NsaTca& tca) {
    // The rule keeps the entry and Rule deletes it, so the returned pointer is for setup and
    // export within the case.
    Kind* condition = new Kind(&tca);
    tca.addCondition(condition);
    return condition;
}

template <typename Kind>
Kind* addAction(Qor_NsaTca& tca) {
    Kind* action = new Kind(&tca);
    tca.addAction(action);
    return action;
}

Bytes conditionBytes(const Qor_NsaTcaCondition* condition) {
    Bytes bytes;
    condition->exportConditionToByteArray(bytes);
    // Ties getSize() to the bytes really written, so a kind that gains a field has to change both.
    EXPECT_EQ(bytes.size(), condition->getSize());
    return bytes;
}

Bytes actionBytes(const Qor_NsaTcaAction* action) {
    Bytes bytes;
    action->exportToByteArray(bytes);
    EXPECT_EQ(bytes.size(), action->getSize());
    return bytes;
}

const EncodingCase Cases[] = {
    {"whole rule: button 2 rise down, blackout on",
     [](Qor_NsaTca& tca) {
         // Length 0x0A is 8 bytes of button condition plus 2 of blackout. Button 2 is bit 2, 0x04,
         // and appears in two words. Header 0x40 is type 16, and 0x65 is type 25 with the action
         // bit.
         addCondition<Qor_NsaTcaConditionSpecificDeviceButtonRiseDown>(tca)->addButton(2);
         addAction<Qor_NsaTcaActionBlackOutOn>(tca);
         Bytes bytes{0xEE};  // the rule appends after what the buffer holds
         tca.exportToByteArray(bytes);
         return Bytes(bytes.begin() + 1, bytes.end());
     },
     {0x0A, 0x00, 0x40, 0x00, 0x04, 0x00, 0x00, 0x04, 0x00, 0x00, 0x65, 0x00}},
    {"negated blackout-on state",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>(tca);
         // 0x3A is type 14 shifted left by two, 0x38, plus the negate bit 0x02.
         c->setNegate(true);
         return conditionBytes(c);
     },
     {0x3A, 0x00}},
    {"new next scene",
     [](Qor_NsaTca& tca) { return actionBytes(addAction<Qor_NsaTcaActionNextScene>(tca)); },
     {0x01, 0x00, 0x00, 0x00, 0x00, 0x64, 0x01, 0x00}},
    {"next scene, zone 2, no roll, priority 50",
     [](Qor_NsaTca& tca) {
         // A new action has a zone word of zeros, priority 100 (0x64) and roll at end on, as the
         // case above shows. Zone 2 becomes 02 00 10: a variable that was set carries 0x10 in its
         // top byte.
         auto* a = addAction<Qor_NsaTcaActionNextScene>(tca);
         a->setZoneIndex(Qor_NsaTcaVariable(2));
         a->setRollAtEnd(false);
         a->setPriority(50);
         return actionBytes(a);
     },
     {0x01, 0x00, 0x02, 0x00, 0x10, 0x32, 0x00, 0x00}},
    {"start scene 5, always restart",
     [](Qor_NsaTca& tca) {
         auto* a = addAction<Qor_NsaTcaActionStartScene>(tca);
         a->setSceneIndex(Qor_NsaTcaVariable(5));
         // The priority takes a full 24-bit word here, unlike the single byte of next scene, so
         // two zeros follow 0x64 before the restart flag.
         a->setAlwaysRestart(true);
         return actionBytes(a);
     },
     {0x11, 0x00, 0x05, 0x00, 0x10, 0x64, 0x00, 0x00, 0x01, 0x00, 0x00}},
    {"first scene, zone 1, priority 7, always restart",
     [](Qor_NsaTca& tca) {
         auto* a = addAction<Qor_NsaTcaActionFirstScene>(tca);
         a->setZoneIndex(Qor_NsaTcaVariable(1));
         a->setPriority(7);
         a->setAlwaysRestart(true);
         return actionBytes(a);
     },
     {0x09, 0x00, 0x01, 0x00, 0x10, 0x07, 0x00, 0x00, 0x01, 0x00, 0x00}},
    {"new last scene",
     [](Qor_NsaTca& tca) { return actionBytes(addAction<Qor_NsaTcaActionLastScene>(tca)); },
     {0x0D, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"new random scene",
     [](Qor_NsaTca& tca) { return actionBytes(addAction<Qor_NsaTcaActionStartRandomScene>(tca)); },
     {0x71, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x00, 0x00, 0x00, 0x00}},
    {"port 3 rise down, mask FFFF",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionPortRiseDown>(tca);
         // The port goes out as a plain number, without the 0x10 that index variables carry. The
         // mask fills the low 16 bits of its word, hence FF FF 00.
         c->setPort(3);
         c->setMask(0xFFFF);
         return conditionBytes(c);
     },
     {0x00, 0x00, 0x03, 0x00, 0x00, 0xFF, 0xFF, 0x00}},
    {"button 3 rise up",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionSpecificDeviceButtonRiseUp>(tca);
         // The result is 0x08 and not 0x09: bit 0, which an entry has before any addButton as the
         // next case shows, gives way to the added button.
         c->addButton(3);
         return conditionBytes(c);
     },
     {0x44, 0x00, 0x08, 0x00, 0x00, 0x08, 0x00, 0x00}},
    {"button 0 rise down",
     [](Qor_NsaTca& tca) {
         return conditionBytes(addCondition<Qor_NsaTcaConditionSpecificDeviceButtonRiseDown>(tca));
     },
     {0x40, 0x00, 0x01, 0x00, 0x00, 0x01, 0x00, 0x00}},
    {"negated beat",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionSpecificDeviceBeat>(tca);
         // This kind has no fields, so the header is the whole entry: type 15 gives 0x3C and the
         // negate bit makes it 0x3E.
         c->setNegate(true);
         return conditionBytes(c);
     },
     {0x3E, 0x00}},
    {"scene 7 is playing",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionNsaStateIsPlaying>(tca);
         c->setSceneIndex(Qor_NsaTcaVariable(7));
         return conditionBytes(c);
     },
     {0x24, 0x00, 0x07, 0x00, 0x10}},
    {"dimmer value, scene 2, 32768",
     [](Qor_NsaTca& tca) {
         auto* a = addAction<Qor_NsaTcaActionDimmerSetValue>(tca);
         // The order is affected index, mode, value. SpecificToScene is written as 0, and 32768 is
         // 0x8000, so the value word reads 00 80 10.
         a->setIndexAffected(Qor_NsaTcaVariable(2), Qor_NsaTcaSpecification::SpecificToScene);
         a->setValue(Qor_NsaTcaVariable(32768));
         return actionBytes(a);
     },
     {0x29, 0x00, 0x02, 0x00, 0x10, 0x00, 0x00, 0x00, 0x00, 0x80, 0x10}},
    {"blackout toggle",
     [](Qor_NsaTca& tca) { return actionBytes(addAction<Qor_NsaTcaActionBlackOutToggle>(tca)); },
     {0x6D, 0x00}},
    {"stop all scenes",
     [](Qor_NsaTca& tca) { return actionBytes(addAction<Qor_NsaTcaActionStopAllScenes>(tca)); },
     {0x75, 0x00, 0x64, 0x00, 0x00}},
    {"global reset",
     [](Qor_NsaTca& tca) {
         auto* a = addAction<Qor_NsaTcaActionResetSceneModifier>(tca);
         // A global action still writes an index word, 00 00 10; mode 2 after it tells that it is
         // global.
         a->setGlobalAffected();
         return actionBytes(a);
     },
     {0x61, 0x00, 0x00, 0x00, 0x10, 0x02, 0x00, 0x00}},
    {"extra colour 1 up by 10 in zone 0",
     [](Qor_NsaTca& tca) {
         auto* a = addAction<Qor_NsaTcaActionExtraColorIncrease>(tca);
         // SpecificToZone is mode 1. The colour index comes last, after the value, as one more
         // 24-bit variable.
         a->setIndexAffected(Qor_NsaTcaVariable(0), Qor_NsaTcaSpecification::SpecificToZone);
         a->setValue(Qor_NsaTcaVariable(10));
         a->setExtraColorIndex(Qor_NsaTcaVariable(1));
         return actionBytes(a);
     },
     {0x51, 0x00, 0x00, 0x00, 0x10, 0x01, 0x00, 0x00, 0x0A, 0x00, 0x10, 0x01, 0x00, 0x10}},
    // Time fields go out high byte first, without case-id byte or scene.
    {"every day at midnight",
     [](Qor_NsaTca& tca) {
         return conditionBytes(addCondition<Qor_NsaTcaConditionTimeEveryDaySpecificHour>(tca));
     },
     {0x0C, 0x00, 0x00, 0x00}},
    {"every day 30 minutes before sunrise",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeEveryDaySpecificHour>(tca);
         // The hour goes out as 0A B2, high byte first, while the header in front of it keeps its
         // low byte first.
         c->setTriggerHour(Qor_CodedHour(0x0AB2));
         return conditionBytes(c);
     },
     {0x0C, 0x00, 0x0A, 0xB2}},
    {"negated specific day at 1830",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeSpecificDaySpecificHour>(tca);
         c->setNegate(true);
         c->setTriggerDay(1224);
         // The hour becomes minutes since midnight: 18 * 60 + 30 = 1110 = 0x0456. Day 1224 is
         // 0x04C8, and header 0x12 is type 4 with the negate bit.
         c->setTriggerHour(18, 30);
         return conditionBytes(c);
     },
     {0x12, 0x00, 0x04, 0xC8, 0x04, 0x56}},
    {"between two days 15 minutes after sunset",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeBetween2DaysSpecificHour>(tca);
         // Both days precede the hour: 301 is 0x012D and 1031 is 0x0407.
         c->setStartingDay(Qor_CodedDay(301));
         c->setEndingDay(Qor_CodedDay(1031));
         c->setTriggerHour(Qor_CodedHour(0x12DF));
         return conditionBytes(c);
     },
     {0x14, 0x00, 0x01, 0x2D, 0x04, 0x07, 0x12, 0xDF}},
    {"every day repeated",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeEveryDayBetween2HoursRepeatedly>(tca);
         c->setStartingHour(Qor_CodedHour(480));
         c->setEndingHour(Qor_CodedHour(600));
         // The repeat hour follows the starting and ending hours: 480 is 0x01E0, 600 is 0x0258 and
         // 15 is 0x000F.
         c->setRepeatHour(Qor_CodedHour(15));
         return conditionBytes(c);
     },
     {0x18, 0x00, 0x01, 0xE0, 0x02, 0x58, 0x00, 0x0F}},
    {"specific day repeated",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeSpecificDayBetween2HoursRepeatedly>(tca);
         c->setTriggerDay(Qor_CodedDay(101));
         c->setStartingHour(Qor_CodedHour(480));
         c->setEndingHour(Qor_CodedHour(600));
         c->setRepeatHour(Qor_CodedHour(15));
         return conditionBytes(c);
     },
     {0x1C, 0x00, 0x00, 0x65, 0x01, 0xE0, 0x02, 0x58, 0x00, 0x0F}},
    {"between two days repeated",
     [](Qor_NsaTca& tca) {
         auto* c = addCondition<Qor_NsaTcaConditionTimeBetween2DaysBetween2HoursRepeatedly>(tca);
         // Days come first, then starting, ending and repeat hour. With the header that makes 2 +
         // 5 * 2 = 12 bytes.
         c->setStartingDay(Qor_CodedDay(32));
         c->setEndingDay(Qor_CodedDay(38));
         c->setStartingHour(Qor_CodedHour(0x0B00));
         c->setEndingHour(Qor_CodedHour(0x1300));
         c->setRepeatHour(Qor_CodedHour(60));
         return conditionBytes(c);
     },
     {0x20, 0x00, 0x00, 0x20, 0x00, 0x26, 0x0B, 0x00, 0x13, 0x00, 0x00, 0x3C}},
};

class NsaTcaEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(NsaTcaEncoding, WritesTheDeviceBytes) {
    // The rule has no show: indices such as scene 5 are encoded as they were set, without needing
    // a stored scene.
    Rule rule;
    EXPECT_EQ(GetParam().encode(rule.tca), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Entries, NsaTcaEncoding, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<EncodingCase>& info) {
                             std::string name;
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // blanks and punctuation are dropped: "new next scene" becomes
                             // "newnextscene". Case names must still differ after that.
                             for (const char* c = info.param.name; *c; ++c) {
                                 // The cast matters where char is signed, since isalnum is
                                 // undefined for negative values other than EOF.
                                 if (isalnum(static_cast<unsigned char>(*c))) name += *c;
                             }
                             return name;
                         });

TEST(NsaTcaEncodingLength, CountsEntriesNotTheLengthField) {
    Rule rule;
    auto* trigger = addCondition<Qor_NsaTcaConditionPortStayed>(rule.tca);
    trigger->setPort(1);
    addCondition<Qor_NsaTcaConditionNsaStateIsBlackoutOn>(rule.tca);
    addAction<Qor_NsaTcaActionStartScene>(rule.tca);
    addAction<Qor_NsaTcaActionBlackOutOff>(rule.tca);
    Bytes bytes;
    ASSERT_TRUE(rule.tca.exportToByteArray(bytes));
    // Two length bytes, then port condition, blackout state, start scene and blackout off: 25
    // bytes, of which the length field counts 23.
    ASSERT_EQ(bytes.size(), 2u + 8 + 2 + 11 + 2);
    EXPECT_EQ(bytes[0] | bytes[1] << 8, 8 + 2 + 11 + 2);
    // Entries follow in list order: trigger, condition, then the actions.
    EXPECT_EQ(bytes[2], 0x08);
    // The offsets are running sums: 2 + 8 = 10, then 12, then 23. The headers are type 14, then
    // types 4 and 26 with the action bit.
    EXPECT_EQ(bytes[10], 0x38);
    EXPECT_EQ(bytes[12], 0x11);
    EXPECT_EQ(bytes[23], 0x69);
}

TEST(NsaTcaEncodingLength, HeaderWordPacksGenderNegateAndType) {
    Qor_NsaTca::EntryHeader header;
    header.gender = Qor_NsaTca::Action;
    header.negate = true;
    // 0x3FFF fills all 14 type bits. Shifted left by two it is 0xFFFC, and the action and negate
    // bits complete 0xFFFF.
    header.type = 0x3FFF;
    EXPECT_EQ(Qor_NsaTca::getCastedEntryHeaderForExport(header), 0xFFFF);
    header.type = 0x4000;  // bits above the 14-bit type fall off the word
    // 0x4000 shifted left by two is 0x10000, past the 16 bits of the word, so just the two flag
    // bits are left.
    EXPECT_EQ(Qor_NsaTca::getCastedEntryHeaderForExport(header), 0x0003);
}

}  // namespace
