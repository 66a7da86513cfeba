#include "OrbDevices/Parvo11/Qor_Parvo11A.h"

const char* const Qor_Parvo11A::buttonNames[ButtonCount] = {
    "Next", "Previous", "Zone", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
const char* const Qor_Parvo11A::ledNames[LedCount] = {"Led 1", "Led 2", "Led 3", "Led 4", "Led 5",
                                                      "Led 6", "Led 7", "Led 8", "Led 9", "Led 10"};
const std::map<uint32_t, uint32_t> Qor_Parvo11A::buttonOutputMap = {
    {3, 0}, {4, 1}, {5, 2}, {6, 3}, {7, 4}, {8, 5}, {9, 6}, {10, 7}, {11, 8}, {12, 9}};

Qor_Parvo11A::Qor_Parvo11A() = default;

Qor_Parvo11A::~Qor_Parvo11A() = default;

void Qor_Parvo11A::declareSettings() { pDeclareSettings(&_keypadModes); }

void Qor_Parvo11A::getSettingValue(uint32_t uid, Qor_Variant& value) {
    pGetSettingValue(uid, value, &_keypadModes);
}

bool Qor_Parvo11A::setSettingValue(uint32_t uid, const Qor_Variant& value) {
    return pSetSettingValue(uid, value, true);
}

std::vector<uint16_t> Qor_Parvo11A::getAvailableConditions() const {
    std::vector<uint16_t> conditions = Qor_NsaSpecification::getAvailableConditions();
    conditions.insert(conditions.end(), {16, 17, 18});
    return conditions;
}
