#include "Interfaces/Qor_OrbSettingsInterface.h"

#include <libxml/tree.h>
#include <libxml/xmlstring.h>

#include <charconv>
#include <string>

#include "ObjectModel/Qor_SettingItem.h"
#include "ObjectModel/Qor_SettingItemChanger.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

const char* const Qor_OrbSettingsInterface::HintForZuvDeviceName =
    "The device name is changed on the maker's web page for your devices.";
const char* const Qor_OrbSettingsInterface::MaskedValueText = "********";

namespace {

const xmlChar* X(const char* text) { return reinterpret_cast<const xmlChar*>(text); }

// 8-bit values convert to one raw character: they are written as their number instead.
std::string valueText(const Qor_Variant& value) {
    if (value.getInternalType() != Qor_Variant::VT_UINT8) return value.toString();
    char digits[4];
    const auto end = std::to_chars(digits, digits + sizeof digits, value.toUint64()).ptr;
    return std::string(digits, end);
}

// What an XML 1.0 text may hold: UTF-8 without control characters other than white space,
// and without U+FFFE and U+FFFF (EF BF BE, EF BF BF).
bool isXmlText(const std::string& text) {
    for (const unsigned char c : text)
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r') return false;
    for (size_t at = text.find("\xEF\xBF"); at != std::string::npos;
         at = text.find("\xEF\xBF", at + 1))
        if (at + 2 < text.size() && (static_cast<unsigned char>(text[at + 2]) & 0xFE) == 0xBE)
            return false;
    return xmlCheckUTF8(X(text.c_str())) != 0;
}

}  // namespace

Qor_OrbSettingsInterface::Qor_OrbSettingsInterface()
    : Qor_Interface(Qor_InterfaceType_OrbSettings) {}

Qor_OrbSettingsInterface::~Qor_OrbSettingsInterface() { clearSetting(); }

uint32_t Qor_OrbSettingsInterface::getSettingsCount() {
    initSetting();
    return static_cast<uint32_t>(_items.size());
}

uint32_t Qor_OrbSettingsInterface::getSettingsCount() const {
    return _declared ? static_cast<uint32_t>(_items.size()) : 0;
}

Qor_SettingItem* Qor_OrbSettingsInterface::getSettingItem(uint32_t index) {
    initSetting();
    return static_cast<const Qor_OrbSettingsInterface*>(this)->getSettingItem(index);
}

Qor_SettingItem* Qor_OrbSettingsInterface::getSettingItem(uint32_t index) const {
    if (!_declared) return nullptr;
    if (index >= _items.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    return _items[index];
}

Qor_SettingItem* Qor_OrbSettingsInterface::getSettingItemByUID(uint32_t uid) {
    initSetting();
    const auto found = _itemsByUid.find(uid);
    return found == _itemsByUid.end() ? nullptr : found->second;
}

Qor_SettingItem* Qor_OrbSettingsInterface::getSettingItemByName(const std::string& name) {
    initSetting();
    for (const auto& entry : _itemsByUid)
        if (entry.second->getName() == name) return entry.second;
    return nullptr;
}

void Qor_OrbSettingsInterface::initSetting() {
    Qor_MutexLocker locker(&_mutex);
    if (_declared || _declaring) return;
    _declaring = true;
    declareSettings();
    _declared = true;
    _declaring = false;
}

void Qor_OrbSettingsInterface::clearSetting() {
    Qor_MutexLocker locker(&_mutex);
    for (Qor_SettingItem* item : _items) item->aboutToBeRemoved();
    for (Qor_SettingItem* item : _items) delete item;
    _items.clear();
    _itemsByUid.clear();
    _declared = false;
}

void Qor_OrbSettingsInterface::addSettingItem(Qor_SettingItem* item) {
    if (!item) return;
    Qor_MutexLocker locker(&_mutex);
    _items.push_back(item);
    _itemsByUid[item->getID()] = item;
}

void Qor_OrbSettingsInterface::addSettingItemZuvName() {
    auto* item = new Qor_SettingItem(0, dynamic_cast<Qor_SettingItemChanger*>(this), "About",
                                     "Name", std::string(), Qor_Variant::VT_Qor_String);
    item->setEnabled(false);
    item->setHint(HintForZuvDeviceName);
    addSettingItem(item);
}

xmlNode* Qor_OrbSettingsInterface::toXmlNode() const {
    // Writing the settings declares them, as any other query does.
    auto* self = const_cast<Qor_OrbSettingsInterface*>(this);
    xmlNode* root = xmlNewNode(nullptr, X("settings"));
    xmlNewProp(
        root, X("deviceTypeId"),
        X(std::to_string(static_cast<int32_t>(getDeviceTypeIdForOrbSettingInterface())).c_str()));
    const uint32_t count = self->getSettingsCount();
    for (uint32_t i = 0; i < count; ++i) {
        const Qor_SettingItem* item = self->getSettingItem(i);
        if (!item) continue;
        xmlNode* setting = xmlNewChild(root, nullptr, X("setting"), nullptr);
        xmlNewProp(setting, X("id"), X(std::to_string(item->getID()).c_str()));
        const std::string value =
            isSecretSetting(item->getID()) ? MaskedValueText : valueText(item->getValue());
        const std::string name = item->getName(), category = item->getCategoryName();
        for (const std::string* text : {&value, &name, &category})
            if (!isXmlText(*text)) {
                xmlFreeNode(root);
                QOR_SET_ERROR(Qor_Error_InvalidArgument, "Setting " +
                                                             std::to_string(item->getID()) +
                                                             " holds text that XML cannot carry");
                return nullptr;
            }
        xmlNewTextChild(setting, nullptr, X("value"), X(value.c_str()));
        xmlNewTextChild(setting, nullptr, X("name"), X(name.c_str()));
        xmlNewTextChild(setting, nullptr, X("categoryName"), X(category.c_str()));
    }
    return root;
}

bool Qor_OrbSettingsInterface::fromXmlNode(const xmlNode*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
