#include "OrbDevices/Drune1/Qor_Drune1.h"

#include <algorithm>
#include <list>
#include <string>

#include "Cryptography/Qor_SecretValue.h"
#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_SettingItem.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

enum Kind { Flag, Inverted, Number };

struct Field {
    uint32_t uid;
    uint8_t offset;
    Kind kind;
    uint32_t dependent;  // item enabled with the flag; 0 for none
};

constexpr uint32_t LockCodeOffset = 22;
constexpr uint32_t StartSceneOffset = 1;
constexpr uint32_t IrOffset = 14;
constexpr uint32_t PagesPriorityOffset = 29;
constexpr uint32_t ForcedFadeOffset = 20;
constexpr int32_t MaxNumber = 40;
constexpr int32_t FadeUnitsPerSecond = 25;

// The plain bytes. Black-out as a function has byte 2 to itself: byte 6 is the scene stop's.
constexpr Field Fields[] = {
    {32, 0, Flag, 0},   {34, 1, Number, 0},    {35, 30, Flag, 0},  {36, 26, Flag, 0},
    {37, 13, Flag, 0},  {39, 15, Flag, 0},     {40, 27, Flag, 0},  {41, 28, Flag, 0},
    {42, 16, Flag, 0},  {43, 17, Flag, 0},     {44, 31, Flag, 0},  {45, 24, Flag, 46},
    {48, 2, Flag, 32},  {49, 4, Flag, 50},     {50, 3, Number, 0}, {51, 6, Flag, 52},
    {52, 5, Number, 0}, {53, 8, Flag, 54},     {54, 7, Number, 0}, {55, 9, Flag, 0},
    {58, 10, Flag, 0},  {59, 25, Inverted, 0}, {60, 11, Flag, 0},  {61, 12, Flag, 0},
    {62, 18, Flag, 0},  {63, 19, Flag, 0},     {64, 32, Flag, 0},  {65, 33, Flag, 0}};

const Field* findField(uint32_t uid) {
    for (const Field& field : Fields)
        if (field.uid == uid) return &field;
    return nullptr;
}

uint16_t readWord(const std::vector<uint8_t>& c, uint32_t offset) {
    return static_cast<uint16_t>(c[offset] | (c[offset + 1] << 8));
}

void writeWord(std::vector<uint8_t>& c, uint32_t offset, uint32_t word) {
    c[offset] = static_cast<uint8_t>(word);
    c[offset + 1] = static_cast<uint8_t>(word >> 8);
}

bool refuse(const char* what) {
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, what);
    return false;
}

std::string clipped(const std::string& text) {
    return text.substr(0, Qor_Drune1::NameCapacity - 1);
}

}  // namespace

const char* const Qor_Drune1::CONF_INIT_PATH = "Show1\\conf.ini";
const uint8_t Qor_Drune1::DefaultConfIniBuf[ConfIniSize] = {
    0, 0, 1, 5, 1, 20, 1, 5, 1, 1, 1, 1, 1, 1, 0, 1, 1,   // 0
    1, 1, 1, 0, 0, 0,  0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};  // 17

std::vector<uint8_t> Qor_Drune1::defaultConfIni() {
    std::vector<uint8_t> bytes(DefaultConfIniBuf, DefaultConfIniBuf + ConfIniSize);
    static Qor_SecretValue lockCode("drune1.lock_code", 2, Qor_SecretValue::LittleEndianNumber);
    if (const uint8_t* code = lockCode.get()) {
        const uint32_t value = code[0] | (code[1] << 8);
        if (value <= 9999) writeWord(bytes, LockCodeOffset, value);
    }
    return bytes;
}

const Qor_DmxUniverse::DongleInfo Qor_Drune1::UniverseInfo = {512, false, true, false};

std::set<Qor_DmxUniverse::Qor_IoGender> Qor_Drune1::ioGendersOf(uint32_t index) {
    using U = Qor_DmxUniverse;
    if (index == 0) return {U::IoGender_Header, U::IoGender_TerminalBlock, U::IoGender_Rj45};
    if (index == 1) return {U::IoGender_Header, U::IoGender_Rj45};
    return {U::IoGender_Unknown};
}

Qor_Drune1::Qor_Drune1() : Qor_PendleSettings(this) {}

Qor_Drune1::~Qor_Drune1() = default;

void Qor_Drune1::loadConfIniFile() {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
    if (!_confIni.empty()) return;
    std::vector<uint8_t> bytes;
    bool read = false;
    _confIniUnread = false;
    if (Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>()) {
        read = files->readFile(CONF_INIT_PATH, bytes, true);
        const Qor_ErrorCode error = Qor_Object::getLastError();
        // A file that is there but could not be read must not be replaced by the defaults.
        _confIniUnread = !read && error != Qor_Error_FileDoesNotExist &&
                         error != Qor_Error_fatFS_FileNotFound &&
                         error != Qor_Error_fatFS_PathDoNotExist;
    }
    const std::vector<uint8_t> defaults = defaultConfIni();
    if (read) {
        // A short file keeps what it holds; the bytes past its end come from the default.
        if (bytes.size() < ConfIniSize)
            bytes.insert(bytes.end(), defaults.begin() + static_cast<long>(bytes.size()),
                         defaults.end());
        _confIni = std::move(bytes);
        _confIniDirty = false;
    } else {
        _confIni = defaults;
    }
    pEnable(SUID_ForceFadeDuration, readWord(_confIni, ForcedFadeOffset) != 0);
}

bool Qor_Drune1::reloadSettings() {
    {
        Qor_MutexLocker locker(static_cast<Qor_Mutex*>(this));
        _confIni.clear();
    }
    loadConfIniFile();
    return Qor_OrbDevice::reloadSettings();
}

void Qor_Drune1::pEnable(uint32_t id, bool enabled) {
    if (Qor_SettingItem* item = getSettingItemByUID(id)) item->setEnabled(enabled);
}

void Qor_Drune1::getSettingValue(uint32_t id, Qor_Variant& value) {
    if (id == SUID_Name) {
        value = Qor_Variant(getName());
        return;
    }
    if (id == SUID_Password) {
        value = Qor_Variant(getPassword());
        return;
    }
    if (!isConfIniUid(id)) return;
    loadConfIniFile();
    const std::vector<uint8_t>& c = _confIni;
    if (const Field* field = findField(id)) {
        const uint8_t byte = c[field->offset];
        if (field->kind == Number)
            value = Qor_Variant(static_cast<unsigned char>(byte));
        else
            value = Qor_Variant((byte != 0) != (field->kind == Inverted));
        return;
    }
    switch (id) {
        case SUID_StartScene:
            value = Qor_Variant(c[StartSceneOffset] != 0);
            break;
        case SUID_Ir: {
            const int32_t choice = c[IrOffset] == 0 ? IrTriggering_Disabled
                                   : isDefaultIr()  ? IrTriggering_DefaultConfiguration
                                                    : IrTriggering_CustomConfiguration;
            value = Qor_PendleSettings::irTriggeringWithName(choice);
            break;
        }
        case SUID_LockCode:
            value = Qor_Variant(static_cast<int>(readWord(c, LockCodeOffset)));
            break;
        case SUID_PagesPriority:
            value = Qor_PendleSettings::pagesPriorityWithName(c[PagesPriorityOffset]);
            break;
        case SUID_ForceFade:
            value = Qor_Variant(readWord(c, ForcedFadeOffset) != 0);
            break;
        case SUID_ForceFadeDuration:
            value =
                Qor_Variant(static_cast<int>(readWord(c, ForcedFadeOffset) / FadeUnitsPerSecond));
            break;
        default:
            break;
    }
}

bool Qor_Drune1::setSettingValue(uint32_t id, const Qor_Variant& value) {
    if (id == SUID_Name) {
        setName(clipped(value.toString()));
        setConfigDirty();
        return true;
    }
    if (id == SUID_Password) {
        setPassword(clipped(value.toString()));
        setConfigDirty();
        return true;
    }
    if (!isConfIniUid(id)) return true;
    if (id == SUID_ForceFade && value.toBool()) {
        // One second, through the item so that its listeners hear of it.
        if (Qor_SettingItem* duration = getSettingItemByUID(SUID_ForceFadeDuration)) {
            if (!duration->setValue(Qor_Variant(1))) return false;
            duration->setEnabled(true);
            return true;
        }
        return pSetConfIni(SUID_ForceFadeDuration, Qor_Variant(1));
    }
    return pSetConfIni(id, value);
}

bool Qor_Drune1::pSetConfIni(uint32_t id, const Qor_Variant& value) {
    loadConfIniFile();
    std::vector<uint8_t>& c = _confIni;
    if (const Field* field = findField(id)) {
        if (field->kind == Number) {
            const int number = value.toInt();
            if (number < 1 || number > MaxNumber) return refuse("the number is outside 1 to 40");
            c[field->offset] = static_cast<uint8_t>(number);
        } else {
            const bool on = value.toBool();
            c[field->offset] = (on != (field->kind == Inverted)) ? 1 : 0;
            if (field->dependent) pEnable(field->dependent, on);
            if (id == SUID_BlackOutFunction && !on)
                if (Qor_SettingItem* blackOut = getSettingItemByUID(SUID_BlackOut))
                    blackOut->setValue(Qor_Variant(false));
        }
        _confIniDirty = true;
        return true;
    }
    switch (id) {
        case SUID_StartScene:
            // A start scene already chosen stays; a new one starts at scene 1.
            if (!value.toBool())
                c[StartSceneOffset] = 0;
            else if (c[StartSceneOffset] == 0)
                c[StartSceneOffset] = 1;
            break;
        case SUID_Ir: {
            const int choice = value.toInt();
            if (choice == IrTriggering_Disabled) {
                c[IrOffset] = 0;
            } else if (choice == IrTriggering_DefaultConfiguration ||
                       choice == IrTriggering_CustomConfiguration) {
                if (!setDefaultIr(choice == IrTriggering_DefaultConfiguration)) return false;
                c[IrOffset] = 1;
            } else {
                return refuse("unknown infrared triggering choice");
            }
            break;
        }
        case SUID_LockCode: {
            const int code = value.toInt();
            if (code < 0 || code > 0xFFFF) return refuse("the lock code is outside 0 to 65535");
            writeWord(c, LockCodeOffset, static_cast<uint32_t>(code));
            break;
        }
        case SUID_PagesPriority: {
            const int priority = value.toInt();
            if (priority != PagesPriority_Ltp && priority != PagesPriority_Alphabetic)
                return refuse("unknown pages priority");
            c[PagesPriorityOffset] = static_cast<uint8_t>(priority);
            break;
        }
        case SUID_ForceFade:
            writeWord(c, ForcedFadeOffset, 0);
            pEnable(SUID_ForceFadeDuration, false);
            break;
        case SUID_ForceFadeDuration: {
            const int seconds = value.toInt();
            if (seconds < 1 || seconds > MaxForcedFadeSeconds)
                return refuse("the forced fade time is outside 1 to 2621 seconds");
            writeWord(c, ForcedFadeOffset, static_cast<uint32_t>(seconds * FadeUnitsPerSecond));
            break;
        }
        default:
            return true;
    }
    _confIniDirty = true;
    return true;
}

void Qor_Drune1::addDrune1SettingItems(bool editable, bool withPassword, bool withLastScene,
                                       const char* saveChangesName) {
    const auto add = [this, editable](Qor_SettingItem* item) {
        if (item->getID() != SUID_Password) item->setEnabled(editable);
        addSettingItem(item);
    };
    const auto flag = [this, &add](uint32_t id, const char* category, const char* name) {
        add(new Qor_SettingItem(id, this, category, name, std::string(), Qor_Variant::VT_BOOL));
    };
    const auto number = [this, &add](uint32_t id, const char* category, const char* name,
                                     const char* hint, int maximum) {
        add(new Qor_SettingItem(id, this, category, name, hint, Qor_Variant::VT_INTEGER,
                                Qor_Variant(id == SUID_LockCode ? 0 : 1), Qor_Variant(maximum)));
    };
    const auto named = [](const std::vector<Qor_Variant>& values) {
        return std::list<Qor_Variant>(values.begin(), values.end());
    };
    const char* const start = "Starting Parameters";
    const char* const trigger = "Triggering";
    const char* const function = "Function Enable";
    const char* const delay = " x0.1 sec";
    add(new Qor_SettingItem(SUID_Name, this, "Miscellaneous", "Name", std::string(),
                            Qor_Variant::VT_Qor_String));
    if (withPassword)
        add(new Qor_SettingItem(SUID_Password, this, "Miscellaneous", "Password", std::string(),
                                Qor_Variant::VT_Qor_String));
    flag(32, start, "BlackOut");
    flag(33, start, "Scene");
    number(34, start, "Scene Number", "", MaxNumber);
    if (withLastScene) flag(35, start, "Last Scene");
    flag(36, start, "Simulate the last date/time trigger");
    flag(37, trigger, "Time/Calendar");
    add(new Qor_SettingItem(SUID_Ir, this, trigger, "IR", std::string(),
                            Qor_Variant::VT_Qor_NamedVariant,
                            named(Qor_PendleSettings::IrTriggeringValues())));
    flag(39, trigger, "Ports");
    flag(40, trigger, "Ports Replay");
    flag(41, trigger, "Ports Binary");
    flag(42, trigger, "RS-232");
    flag(43, trigger, "Ethernet");
    flag(44, trigger, "BlackOut on port 1");
    flag(45, "Lock", "Lock Enable");
    number(46, "Lock", "Lock Code", "", 0xFFFF);
    add(new Qor_SettingItem(SUID_PagesPriority, this, "Pages Priority", "Pages Priority",
                            std::string(), Qor_Variant::VT_Qor_NamedVariant,
                            named(Qor_PendleSettings::pagesPriorityValues())));
    flag(48, function, "BlackOut");
    flag(49, function, "Scene Pause");
    number(50, function, "Scene Pause Delay", delay, MaxNumber);
    flag(51, function, "Scene Stop");
    number(52, function, "Scene Stop Delay", delay, MaxNumber);
    flag(53, function, "Scene Reset");
    number(54, function, "Scene Reset Delay", delay, MaxNumber);
    flag(55, function, "Scene Fade");
    flag(56, function, "Force Scene fade Time");
    number(57, function, "Force Scene fade Time duration", " sec", MaxForcedFadeSeconds);
    flag(58, function, "Dimmer");
    flag(59, function, "100% in the middle");
    flag(60, function, "Speed");
    flag(61, function, "Color");
    flag(62, function, "Set Time/Date");
    flag(63, function, "Set IR keys");
    flag(64, function, saveChangesName);
    flag(65, function, "Disable \"SELECT functions\"");
}

bool Qor_Drune1::pWriteConfIni(const std::vector<uint8_t>& bytes) {
    Qor_FileManagerInterface* files = getInterface<Qor_InterfaceType_FileManager>();
    if (!files) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "the device offers no file store");
        return false;
    }
    return files->writeFile(CONF_INIT_PATH, bytes.data(), bytes.size());
}

bool Qor_Drune1::storeConfIniStep(bool& changed) {
    if (_confIniDirty) {
        if (_confIniUnread) {
            QOR_SET_ERROR(Qor_Error_Qor_CommunicationError,
                          "the settings file could not be read: reload the settings first");
            return false;
        }
        if (!pWriteConfIni(_confIni)) return false;
        _confIniDirty = false;
        changed = true;
    }
    return writeIR(changed);
}

bool Qor_Drune1::restoreConfIniStep() {
    if (!pWriteConfIni(defaultConfIni())) return false;
    _confIniUnread = false;
    bool written = false;
    return writeIR(written);
}
