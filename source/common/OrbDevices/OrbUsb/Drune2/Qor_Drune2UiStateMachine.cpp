#include "OrbDevices/OrbUsb/Drune2/Qor_Drune2UiStateMachine.h"

#include <array>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_Object.h"

namespace {

using Record = Qor_Drune2UiStateMachine::UiStateMachineK2;
using Machine = Qor_Drune2UiStateMachine;

// Columns 0 to 5 of the five rows ('-' ignores the event) and the power-up state.
struct TableRow {
    const char* rows[Machine::Rows];
    uint16_t powerUpMode;
};
constexpr TableRow Table[Machine::TableRecords] = {
    {{"201012", "345012", "012012", "012012", "345012"}, 1},
    {{"201---", "012---", "012---", "012---", "012---"}, 1},
    {{"2-00-2", "3-50-2", "0-20-2", "0-20-2", "3-50-2"}, 0},
    {{"2-00-2", "0-20-2", "0-20-2", "0-20-2", "3-50-2"}, 0},
    {{"-21-12", "-45-12", "-12-12", "-12-12", "-45-12"}, 1},
    {{"-21---", "-12---", "-12---", "-12---", "-12---"}, 1},
    {{"--2--2", "--5--2", "--2--2", "--2--2", "--5--2"}, 2},
    {{"--2--2", "--2--2", "--2--2", "--2--2", "--5--2"}, 2},
    {{"10-012", "34-012", "01-012", "01-012", "34-012"}, 1},
    {{"10----", "01----", "01----", "01----", "01----"}, 1},
    {{"0--0--", "3--0--", "0--0--", "0--0--", "3--0--"}, 0},
    {{"0--0-2", "0--0-2", "0--0-2", "0--0-2", "3--0-2"}, 0},
    {{"-1--12", "-4--12", "-1--12", "-1--12", "-4--12"}, 1},
    {{"-1----", "-1----", "-1----", "-1----", "-1----"}, 1},
    {{"---3--", "---3--", "---3--", "---3--", "---3--"}, 3},
    {{"012345", "012345", "012345", "012045", "015045"}, 1},
};

void putU16(uint8_t* at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value & 0xFF);
    at[1] = static_cast<uint8_t>(value >> 8);
}

// Timing words of the firmware, carried as they are.
void fillParameterBlock(uint8_t block[80]) {
    std::memset(block, 0, 80);
    putU16(block + 0, 500);
    putU16(block + 2, 800);
    putU16(block + 4, 500);
    putU16(block + 40, 10);
    putU16(block + 42, 800);
    putU16(block + 44, 30);
}

Record buildRecord(size_t index) {
    Record r{};
    for (size_t row = 0; row < Machine::Rows; ++row) {
        for (size_t column = 0; column < Machine::Columns; ++column)
            r.transitions[row][column] = -1;
        for (size_t column = 0; column < 6; ++column) {
            const char c = Table[index].rows[row][column];
            r.transitions[row][column] = c == '-' ? int8_t(-1) : static_cast<int8_t>(c - '0');
        }
        if (index == 15) r.transitions[row][6] = 7;
    }
    fillParameterBlock(r.parameterBlock);
    r.holdTime = 800;
    r.flags = static_cast<uint16_t>(index);
    r.powerUpMode = Table[index].powerUpMode;
    r.switchOnScene = -1;
    return r;
}

const std::array<Record, Machine::TableRecords>& table() {
    static const std::array<Record, Machine::TableRecords> records = [] {
        std::array<Record, Machine::TableRecords> built{};
        for (size_t i = 0; i < built.size(); ++i) built[i] = buildRecord(i);
        return built;
    }();
    return records;
}

template <size_t N>
Qor_Variant named(const wchar_t* const (&names)[N], int32_t value, int32_t first = 0) {
    const int64_t at = int64_t(value) - first;
    if (at < 0 || at >= int64_t(N) || !names[at]) return Qor_Variant(Qor_NamedVariant());
    return Qor_Variant(Qor_NamedVariant(Qor_WString(names[at]), Qor_Variant(value)));
}

const wchar_t* const ButtonNames[] = {L"Short Touch", L"Touch and Hold", L"Disabled"};
const wchar_t* const StateNames[] = {
    L"last Mode",         L"Dimmer",           L"Scene",           L"Color",
    L"Off (next Dimmer)", L"Off (next Scene)", L"Off (next Color)"};
const wchar_t* const DimmerNames[] = {L"0->100%",
                                      L"0->200 % saturate color to white form 100%-200%"};
const wchar_t* const ZoneNames[] = {L"Same values for All scenes",
                                    L"Specific values for each scene",
                                    L"Reset to default values after selecting a new scene"};
const wchar_t* const ColorNames[] = {L"RGB", nullptr, L"Temperature"};
const wchar_t* const SwitchNames[] = {L"Disabled",
                                      L"Toggle On/Toggle Off (rising edge)",
                                      L"Next (rising edge)",
                                      L"Next + Off (rising edge)",
                                      L"Turn On (rising edge)",
                                      L"Turn Off (rising edge)",
                                      L"Port 1"};

std::list<Qor_Variant> namedList(Qor_Variant (*of)(int32_t),
                                 std::initializer_list<int32_t> values) {
    std::list<Qor_Variant> list;
    for (int32_t value : values) list.push_back(of(value));
    return list;
}

constexpr const char* LastScenePlayed = "last Scene played";

}  // namespace

const Record& Qor_Drune2UiStateMachine::fastEdit(size_t index) {
    return table()[index < TableRecords ? index : 0];
}

Record Qor_Drune2UiStateMachine::defaultRecord(bool exchangeFirstRows) {
    Record r = fastEdit(0);
    for (auto& row : r.transitions)
        for (size_t column = 6; column < Columns; ++column) row[column] = 0;
    if (exchangeFirstRows)
        for (size_t column = 0; column < Columns; ++column)
            std::swap(r.transitions[0][column], r.transitions[1][column]);
    r.holdTime = 1200;
    r.flags = FlagExchanged;
    r.powerUpMode = State_Scene;
    r.switchOnScene = -1;
    return r;
}

void Qor_Drune2UiStateMachine::takeTableRecord(Record& record, const Modes& modes,
                                               bool offDisabled) {
    const size_t index = 8u * !modes.color + 4u * !modes.dimmer + 2u * !modes.scene + offDisabled;
    const Record& source = fastEdit(index);
    std::memcpy(&record, &source, offsetof(Record, holdTime));
    record.flags = source.flags;
}

void Qor_Drune2UiStateMachine::setSwitchOnColumns(Record& record, int32_t switchOnMode,
                                                  std::initializer_list<size_t> rows) {
    if (switchOnMode == State_LastMode) return;
    for (size_t row : rows)
        for (size_t column = 3; column <= 5; ++column)
            record.transitions[row][column] = static_cast<int8_t>(switchOnMode);
}

bool Qor_Drune2UiStateMachine::hasReadableFlags(uint16_t flags) {
    return flags <= 15 || (flags >= 64 && flags <= 79);
}

int32_t Qor_Drune2UiStateMachine::switchOnModeOf(const Record& record) {
    const int8_t* row = record.transitions[3];
    if (row[3] != row[4] || row[4] != row[5]) return State_LastMode;
    if (row[3] == State_Dimmer || row[3] == State_Scene || row[3] == State_Color) return row[3];
    return State_LastMode;
}

Qor_Variant Qor_Drune2UiStateMachine::buttonModeWithName(int32_t value) {
    return named(ButtonNames, value);
}
Qor_Variant Qor_Drune2UiStateMachine::sceneStateWithName(int32_t value) {
    return named(StateNames, value, -1);
}
Qor_Variant Qor_Drune2UiStateMachine::dimmerModeWithName(int32_t value) {
    return named(DimmerNames, value);
}
Qor_Variant Qor_Drune2UiStateMachine::colorDimmerZoneWithName(int32_t value) {
    return named(ZoneNames, value);
}
Qor_Variant Qor_Drune2UiStateMachine::colorModeWithName(int32_t value) {
    return named(ColorNames, value);
}
Qor_Variant Qor_Drune2UiStateMachine::switchFunctionWithName(int32_t value) {
    return named(SwitchNames, value);
}

std::list<Qor_Variant> Qor_Drune2UiStateMachine::buttonModeValues() {
    return namedList(&buttonModeWithName, {0, 1, 2});
}
std::list<Qor_Variant> Qor_Drune2UiStateMachine::dimmerModeValues() {
    return namedList(&dimmerModeWithName, {0, 1});
}
std::list<Qor_Variant> Qor_Drune2UiStateMachine::colorDimmerZoneValues() {
    return namedList(&colorDimmerZoneWithName, {0, 1, 2});
}
std::list<Qor_Variant> Qor_Drune2UiStateMachine::colorModeValues() {
    return namedList(&colorModeWithName, {0, 2});
}
std::list<Qor_Variant> Qor_Drune2UiStateMachine::switchFunctionValues() {
    return namedList(&switchFunctionWithName, {0, 1, 2, 3, 4, 5, 6});
}

bool Qor_Drune2UiStateMachine::isOffered(const std::list<Qor_Variant>& values, int32_t value) {
    for (const Qor_Variant& entry : values)
        if (entry.toInt() == value) return true;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::to_string(value) + " is not offered");
    return false;
}

uint64_t Qor_Drune2UiStateMachine::indexOf(const Qor_Variant& value,
                                           const std::list<Qor_Variant>& values) {
    uint64_t position = 0;
    for (const Qor_Variant& entry : values) {
        if (entry == value) return position;
        ++position;
    }
    return 0xFFFFFFFFu;
}

std::list<Qor_Variant> Qor_Drune2UiStateMachine::defaultModeAfterSwitchOnValues(
    const Modes& modes) {
    std::list<Qor_Variant> values;
    if (modes.count() >= 2) values.push_back(sceneStateWithName(State_LastMode));
    if (modes.scene) values.push_back(sceneStateWithName(State_Scene));
    if (modes.color) values.push_back(sceneStateWithName(State_Color));
    if (modes.dimmer) values.push_back(sceneStateWithName(State_Dimmer));
    return values;
}

std::list<Qor_Variant> Qor_Drune2UiStateMachine::defaultModeAfterPowerUpValues(
    const Modes& modes, bool canSwitchOff, int32_t switchOnMode) {
    std::list<Qor_Variant> values;
    const auto add = [&](bool enabled, int32_t on, int32_t off) {
        if (!enabled) return;
        values.push_back(sceneStateWithName(on));
        if (canSwitchOff && (switchOnMode == State_LastMode || switchOnMode == on))
            values.push_back(sceneStateWithName(off));
    };
    add(modes.scene, State_Scene, State_OffNextScene);
    add(modes.color, State_Color, State_OffNextColor);
    add(modes.dimmer, State_Dimmer, State_OffNextDimmer);
    return values;
}

std::list<Qor_Variant> Qor_Drune2UiStateMachine::startingSceneAfterSwitchOnValues(
    uint32_t sceneCount) {
    std::list<Qor_Variant> values;
    values.emplace_back(std::string(LastScenePlayed));
    for (uint32_t scene = 1; scene <= sceneCount; ++scene)
        values.emplace_back(std::to_string(scene));
    return values;
}

Qor_Variant Qor_Drune2UiStateMachine::switchOnSceneEntry(const std::list<Qor_Variant>& values,
                                                         int16_t stored) {
    // A stored -1 is entry 0; an entry past the list (a record of a larger show) shows the
    // first one rather than reading outside.
    const uint32_t entry = static_cast<uint16_t>(stored + 1);
    if (values.empty()) return Qor_Variant();
    if (entry >= values.size()) return values.front();
    auto it = values.begin();
    std::advance(it, entry);
    return *it;
}

bool Qor_Drune2UiStateMachine::switchOnSceneOf(const std::list<Qor_Variant>& values,
                                               const Qor_Variant& value, int16_t& stored) {
    Qor_Variant text(value.toString());
    const uint64_t position = indexOf(text, values);
    if (position >= values.size() || position > 0x7FFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "not a starting scene");
        return false;
    }
    stored = static_cast<int16_t>(int64_t(position) - 1);
    return true;
}

void Qor_Drune2UiStateMachine::refreshAllowedValues(Qor_SettingItem* item,
                                                    const std::list<Qor_Variant>& values) {
    if (!item || values == item->getAllowedValues()) return;
    if (!values.empty() && indexOf(item->getValue(), values) >= values.size())
        item->setValue(values.front(), true);
    item->setAllowedValues(values);
}

void Qor_Drune2UiStateMachine::lockLastMode(const Modes& modes, Qor_SettingItem* scene,
                                            Qor_SettingItem* color, Qor_SettingItem* dimmer) {
    const bool single = modes.count() == 1;
    if (scene) scene->setEnabled(!(single && modes.scene));
    if (color) color->setEnabled(!(single && modes.color));
    if (dimmer) dimmer->setEnabled(!(single && modes.dimmer));
}
