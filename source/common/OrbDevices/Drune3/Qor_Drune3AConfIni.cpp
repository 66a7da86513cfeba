// The conf.ini record of the Drune3A: its default bytes and the setting behind each field.
#include <cstring>

#include "ObjectModel/Qor_NamedVariant.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "OrbDevices/Drune3/Qor_Drune3A.h"

namespace {

// Bool, List and Number each take one byte of conf.ini and Int takes four. List differs from
// Number in how it is read: pGetConfIni turns the byte into a named entry of the list that pListOf
// gives.
enum Kind { Bool, Int, List, Number };

// Ties a setting id to the place of its value in the buffer; pGetConfIni and pSetConfIni both go
// through it, so a changed offset moves the read and the write together.
struct Field {
    uint32_t uid;
    uint32_t offset;
    Kind kind;
};

// Every conf.ini uid but 93, which is computed from bytes 32 and 48.
constexpr Field Fields[] = {
    {32, 4, Bool},     {33, 5, Bool},    {34, 6, Bool},   {35, 8, Bool},   {36, 9, List},
    {94, 10, List},    {40, 11, Bool},   {39, 12, Bool},  {37, 13, Bool},  {43, 14, Bool},
    {38, 15, Bool},    {41, 16, Bool},   {42, 17, Bool},  {44, 20, Int},   {45, 26, Bool},
    {48, 28, Bool},    {92, 30, Bool},   {46, 31, List},  {47, 32, Bool},  {49, 34, Bool},
    {53, 35, Bool},    {50, 36, Bool},   {52, 37, Bool},  {51, 38, Bool},  {54, 39, Bool},
    {55, 40, Bool},    {56, 41, Bool},   {57, 41, Bool},  {58, 42, Bool},  {62, 43, Bool},
    {59, 44, Bool},    {61, 45, Bool},   {60, 46, Bool},  {63, 48, Int},   {64, 52, List},
    {65, 53, List},    {66, 54, List},   {67, 56, Int},   {68, 60, Bool},  {69, 61, Bool},
    {70, 62, Bool},    {71, 63, Bool},   {72, 64, Bool},  {73, 68, Int},   {74, 72, Bool},
    {75, 76, Int},     {76, 80, Int},    {77, 84, Int},   {78, 88, Bool},  {79, 89, List},
    {80, 92, Int},     {81, 96, Bool},   {82, 97, Bool},  {83, 98, Bool},  {84, 99, Bool},
    {85, 100, Bool},   {86, 104, Int},   {87, 108, Bool}, {88, 109, List}, {89, 110, Bool},
    {90, 111, Number}, {91, 112, Number}};

// Linear search. It gives nullptr for an id without a conf.ini byte, and also for 93, so both
// callers deal with the first start mode before they ask.
const Field* findField(uint32_t uid) {
    for (const Field& field : Fields)
        if (field.uid == uid) return &field;
    return nullptr;
}

// These two places also belong to settings 47 and 63 in the table, so the first start mode is a
// second view of the same bytes: changing either setting can change the mode that is read back.
constexpr uint32_t RecoverByte = 32;
constexpr uint32_t SceneWord = 48;

// Copies the bytes instead of casting the pointer, which avoids alignment trouble in a byte
// buffer. The word is taken in the host's byte order, and the caller must make sure that four
// bytes exist from the offset on.
int32_t readInt(const std::vector<uint8_t>& c, uint32_t offset) {
    uint32_t word;
    std::memcpy(&word, &c[offset], 4);
    return static_cast<int32_t>(word);
}

void writeInt(std::vector<uint8_t>& c, uint32_t offset, uint32_t word) {
    std::memcpy(&c[offset], &word, 4);
}

}  // namespace

// The position in this table is the file offset that Fields uses, so inserting or dropping a byte
// would shift the settings behind it. The number after each row is the offset of its first byte.
const uint8_t Qor_Drune3A::DefaultConfIniBuf[ConfIniSize] = {
    0x13, 0x01, 0, 0, 1,  1, 1, 0, 0, 4, 0, 0,  1,  1, 0, 1, 1,   1, 0, 0,  // 0
    1,    0,    0, 0, 0,  0, 0, 0, 0, 0, 1, 0,  1,  0, 0, 1, 1,   1, 1, 0,  // 20
    0,    0,    1, 0, 1,  1, 1, 0, 1, 0, 0, 0,  2,  4, 4, 0, 120, 0, 0, 0,  // 40
    1,    1,    1, 1, 0,  0, 0, 0, 1, 0, 0, 0,  1,  0, 0, 0, 30,  0, 0, 0,  // 60
    100,  0,    0, 0, 10, 0, 0, 0, 0, 2, 0, 0,  10, 0, 0, 0, 0,   0, 0, 1,  // 80
    0,    0,    0, 0, 60, 0, 0, 0, 1, 0, 1, 23, 10, 0, 0, 0};               // 100

// Ids 39, 40 and 43 fall between the ranges and answer false although they have a conf.ini byte,
// so setEnabledSdCardSettings does not touch them.
bool Qor_Drune3A::isSdCardSettingItem(uint32_t id) {
    return (id >= 32 && id <= 38) || id == 41 || id == 42 || (id >= 44 && id <= 94);
}

// Walks the catalogue by index, not by id, and changes just the items' enabled state; the buffer
// and its dirty flag stay as they are.
void Qor_Drune3A::setEnabledSdCardSettings(bool enabled) {
    const uint32_t count = getSettingsCount();
    for (uint32_t i = 0; i < count; ++i)
        if (Qor_SettingItem* item = getSettingItem(i))
            if (isSdCardSettingItem(item->getID())) item->setEnabled(enabled);
}

void Qor_Drune3A::pGetConfIni(uint32_t id, Qor_Variant& value) {
    loadConfIniFile();
    const std::vector<uint8_t>& c = _confIni;
    // The mode has no byte of its own. Byte 32 wins over the scene word: byte 32 = 1 with scene 5
    // reads as Recover, 0 with scene 5 as Scene, and 0 with scene 0 as Off.
    if (id == SUID_FirstStartMode) {
        pEnable(SUID_StartSceneNumber, true);
        int32_t mode = FirstStart_Off;
        if (c[RecoverByte] != 0)
            mode = FirstStart_Recover;
        else if (readInt(c, SceneWord) != 0)
            mode = FirstStart_Scene;
        // Off is reached only when the scene word is already 0, so this write leaves the content
        // unchanged and the dirty flag need not be set by a read.
        if (mode == FirstStart_Off) {
            pEnable(SUID_StartSceneNumber, false);
            writeInt(_confIni, SceneWord, 0);
        }
        // The enum value is used as a position in the list. Before pBuildLists has run the list is
        // empty and the caller's value is left alone.
        if (static_cast<size_t>(mode) < _firstStarts.size()) value = _firstStarts[mode];
        return;
    }
    const Field* field = findField(id);
    if (!field) return;
    switch (field->kind) {
        case Bool:
            value = Qor_Variant(c[field->offset] != 0);
            break;
        case Int:
            value = Qor_Variant(static_cast<int>(readInt(c, field->offset)));
            break;
        case Number:
            value = Qor_Variant(static_cast<unsigned char>(c[field->offset]));
            break;
        case List: {
            const std::vector<Qor_Variant>* list = pListOf(id);
            if (!list || list->empty()) {
                value = Qor_Variant(static_cast<int>(c[field->offset]));
                break;
            }
            // A byte that matches no entry shows the first one, while the buffer keeps the byte.
            // Language 6, for instance, is not in the list and shows as English.
            value = list->front();
            for (const Qor_Variant& entry : *list)
                if (entry.toInt() == c[field->offset]) {
                    value = entry;
                    break;
                }
            break;
        }
    }
}

void Qor_Drune3A::pSetConfIni(uint32_t id, const Qor_Variant& value) {
    loadConfIniFile();
    std::vector<uint8_t>& c = _confIni;
    // Set before the id is looked up, so writing an unchanged value also marks the buffer as
    // dirty. Loading has to come first, or the edit would have no buffer to go into.
    _confIniDirty = true;
    if (id == SUID_FirstStartMode) {
        switch (value.toInt()) {
            case FirstStart_Off:
                c[RecoverByte] = 0;
                writeInt(c, SceneWord, 0);
                break;
            // Recover leaves the scene word as it is, since byte 32 alone decides the mode here.
            case FirstStart_Recover:
                c[RecoverByte] = 1;
                break;
            // Choosing Scene sets the number to 1, because a zero word would read back as Off. The
            // mode must therefore be set before the number: Scene and then 12 leaves 12, the other
            // order leaves 1.
            case FirstStart_Scene:
                c[RecoverByte] = 0;
                writeInt(c, SceneWord, 1);
                break;
            default:
                c[RecoverByte] = 0;
                break;
        }
        return;
    }
    const Field* field = findField(id);
    if (!field) return;
    switch (field->kind) {
        case Bool:
            c[field->offset] = value.toBool() ? 1 : 0;
            break;
        case Int:
            writeInt(c, field->offset, static_cast<uint32_t>(value.toInt()));
            break;
        case Number:
        case List:
            // Only the low byte is kept and no range is checked here; 256 would be stored as 0.
            c[field->offset] = static_cast<uint8_t>(value.toInt());
            break;
    }
    if (id == SUID_PortsEnable) {
        pEnable(SUID_PortsBinary, value.toBool());
        pEnable(SUID_PortsReplay, value.toBool());
    }
}

// Hands out pointers to the members themselves, so a list refilled by pBuildLists is seen at the
// next lookup. An id without a list gives nullptr, and pGetConfIni then falls back to the plain
// number.
const std::vector<Qor_Variant>* Qor_Drune3A::pListOf(uint32_t id) const {
    switch (id) {
        case 36:
            return &_fadeModes;
        case 94:
            return &_settingManagements;
        case 46:
            return &_mergeModes;
        case 64:
        case 65:
        case 66:
            return &_buttonFunctions;
        case 79:
            return &_sceneTriggers;
        case 88:
            return &_languages;
        case 93:
            return &_firstStarts;
        default:
            return nullptr;
    }
}
