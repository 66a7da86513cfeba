#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2UiStateMachine.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ObjectModel/Qor_NamedVariant.h"

namespace {

using Machine = Qor_Drune2UiStateMachine;
using Record = Machine::UiStateMachineK2;

// Columns 0 to 5 of a row as text, '-' for an ignored event.
std::string rowText(const Record& r, size_t row) {
    std::string text;
    for (size_t column = 0; column < 6; ++column) {
        const int8_t v = r.transitions[row][column];
        text += v < 0 ? '-' : char('0' + v);
    }
    return text;
}

uint16_t wordAt(const Record& r, size_t offset) {
    uint16_t value = 0;
    std::memcpy(&value, reinterpret_cast<const uint8_t*>(&r) + offset, 2);
    return value;
}

TEST(Drune2UiStateMachine, TableRecordsAndTheirIrregularOnes) {
    for (size_t i = 0; i < Machine::TableRecords; ++i) {
        SCOPED_TRACE(i);
        const Record& r = Machine::fastEdit(i);
        EXPECT_EQ(r.flags, i);
        EXPECT_EQ(r.holdTime, 800);
        EXPECT_EQ(r.switchOnScene, -1);
        // The firmware's timing words at record offsets 100..104 and 140..144.
        EXPECT_EQ(wordAt(r, 100), 500);
        EXPECT_EQ(wordAt(r, 102), 800);
        EXPECT_EQ(wordAt(r, 104), 500);
        EXPECT_EQ(wordAt(r, 140), 10);
        EXPECT_EQ(wordAt(r, 142), 800);
        EXPECT_EQ(wordAt(r, 144), 30);
        size_t nonZero = 0;
        for (size_t at = 100; at < 180; ++at)
            nonZero += reinterpret_cast<const uint8_t*>(&r)[at] != 0;
        EXPECT_EQ(nonZero, 10u);
        for (size_t row = 0; row < Machine::Rows; ++row)
            for (size_t column = 6; column < Machine::Columns; ++column)
                EXPECT_EQ(r.transitions[row][column], i == 15 && column == 6 ? 7 : -1);
    }
    struct Case {
        size_t index;
        const char* rows[5];
        uint16_t powerUp;
    } cases[] = {
        {0, {"201012", "345012", "012012", "012012", "345012"}, 1},
        {3, {"2-00-2", "0-20-2", "0-20-2", "0-20-2", "3-50-2"}, 0},
        {11, {"0--0-2", "0--0-2", "0--0-2", "0--0-2", "3--0-2"}, 0},
        {13, {"-1----", "-1----", "-1----", "-1----", "-1----"}, 1},
        {14, {"---3--", "---3--", "---3--", "---3--", "---3--"}, 3},
        {15, {"012345", "012345", "012345", "012045", "015045"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        const Record& r = Machine::fastEdit(c.index);
        for (size_t row = 0; row < 5; ++row) EXPECT_EQ(rowText(r, row), c.rows[row]) << row;
        EXPECT_EQ(r.powerUpMode, c.powerUp);
    }
}

TEST(Drune2UiStateMachine, DefaultRecordsOfThePanels) {
    for (bool exchanged : {false, true}) {
        const Record r = Machine::defaultRecord(exchanged);
        EXPECT_EQ(rowText(r, 0), exchanged ? "345012" : "201012");
        EXPECT_EQ(rowText(r, 1), exchanged ? "201012" : "345012");
        EXPECT_EQ(rowText(r, 4), "345012");
        EXPECT_EQ(r.transitions[2][19], 0);
        EXPECT_EQ(r.holdTime, 1200);
        EXPECT_EQ(r.flags, 0x40);
        EXPECT_EQ(r.powerUpMode, 1);
        EXPECT_EQ(r.switchOnScene, -1);
        EXPECT_EQ(wordAt(r, 142), 800);
    }
}

TEST(Drune2UiStateMachine, NamedValuesAndTheirLists) {
    const auto nameOf = [](const Qor_Variant& v) {
        return static_cast<std::wstring>(v.to_Qor_StringVariant().getName());
    };
    EXPECT_EQ(nameOf(Machine::sceneStateWithName(-1)), std::wstring(L"last Mode"));
    EXPECT_EQ(Machine::sceneStateWithName(-1).toInt(), -1);
    EXPECT_EQ(nameOf(Machine::sceneStateWithName(5)), std::wstring(L"Off (next Color)"));
    EXPECT_EQ(nameOf(Machine::colorModeWithName(2)), std::wstring(L"Temperature"));
    // Outside the enumerations: an empty named value.
    for (const Qor_Variant& empty :
         {Machine::sceneStateWithName(6), Machine::sceneStateWithName(-2),
          Machine::colorModeWithName(1), Machine::switchFunctionWithName(7),
          Machine::buttonModeWithName(3)}) {
        EXPECT_EQ(empty.getInternalType(), Qor_Variant::VT_Qor_NamedVariant);
        EXPECT_EQ(empty, Qor_Variant(Qor_NamedVariant()));
    }
    std::list<int> colour;
    for (const Qor_Variant& v : Machine::colorModeValues()) colour.push_back(v.toInt());
    EXPECT_EQ(colour, (std::list<int>{0, 2}));
    EXPECT_EQ(Machine::switchFunctionValues().size(), 7u);
    EXPECT_EQ(Machine::indexOf(Machine::buttonModeWithName(2), Machine::buttonModeValues()), 2u);
    EXPECT_EQ(Machine::indexOf(Qor_Variant(7), Machine::buttonModeValues()), 0xFFFFFFFFu);
}

TEST(Drune2UiStateMachine, DefaultModeLists) {
    const auto values = [](const std::list<Qor_Variant>& list) {
        std::list<int> out;
        for (const Qor_Variant& v : list) out.push_back(v.toInt());
        return out;
    };
    struct Case {
        Machine::Modes modes;
        bool canSwitchOff;
        int32_t switchOn;
        std::list<int> afterSwitchOn, afterPowerUp;
    } cases[] = {
        {{true, true, true}, true, -1, {-1, 1, 2, 0}, {1, 4, 2, 5, 0, 3}},
        {{true, true, true}, true, 2, {-1, 1, 2, 0}, {1, 2, 5, 0}},
        {{true, true, true}, false, -1, {-1, 1, 2, 0}, {1, 2, 0}},
        {{true, false, false}, true, -1, {1}, {1, 4}},
        {{false, true, true}, true, 0, {-1, 2, 0}, {2, 0, 3}},
        {{false, false, false}, true, -1, {}, {}},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(row++);
        EXPECT_EQ(values(Machine::defaultModeAfterSwitchOnValues(c.modes)), c.afterSwitchOn);
        EXPECT_EQ(
            values(Machine::defaultModeAfterPowerUpValues(c.modes, c.canSwitchOff, c.switchOn)),
            c.afterPowerUp);
    }
}

}  // namespace
