#include "Qor_DaliIndividualGroupBroadcast.h"

#include "Qor_DaliOut.h"

namespace {
constexpr uint8_t LastScene = 15;
constexpr uint8_t MaskLevel = 255;
constexpr uint8_t FadeLimit = 16;
constexpr uint8_t QueryMaxLevel = 161;
}  // namespace

bool Qor_DaliIndividualGroupBroadcast::pCommand(uint8_t deviceType, uint8_t command,
                                                uint8_t& answer) {
    return _line->daliSendDaliRequest(deviceType, getDaliAddress(), command, answer);
}

bool Qor_DaliIndividualGroupBroadcast::pDtr(uint16_t specialCode, uint8_t value, uint8_t& answer) {
    return _line->daliSendSpecialDaliRequest(specialCode, value, answer);
}

bool Qor_DaliIndividualGroupBroadcast::pWithDtr0(uint8_t value, uint8_t command) {
    return pDtr(Special_Dtr0, value, _answer) && pCommand(command);
}

bool Qor_DaliIndividualGroupBroadcast::pColour(std::initializer_list<DtrValue> registers,
                                               uint8_t command) {
    for (const DtrValue& dtr : registers)
        if (!pDtr(dtr.first, dtr.second, _answer)) return false;
    return pCommand(DeviceType_Colour, command, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendDAPC(uint8_t level) {
    if (level == MaskLevel) return false;
    return _line->daliSendValueDaliRequest(getDaliAddress(), level, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendOff() { return pCommand(0); }
bool Qor_DaliIndividualGroupBroadcast::sendUp() { return pCommand(1); }
bool Qor_DaliIndividualGroupBroadcast::sendDown() { return pCommand(2); }
bool Qor_DaliIndividualGroupBroadcast::sendStepUp() { return pCommand(3); }
bool Qor_DaliIndividualGroupBroadcast::sendStepDown() { return pCommand(4); }
bool Qor_DaliIndividualGroupBroadcast::sendRecallMaxLevel() { return pCommand(5); }
bool Qor_DaliIndividualGroupBroadcast::sendRecallMinLevel() { return pCommand(6); }
bool Qor_DaliIndividualGroupBroadcast::sendStepDownAndOff() { return pCommand(7); }
bool Qor_DaliIndividualGroupBroadcast::sendOnAndStepUp() { return pCommand(8); }
bool Qor_DaliIndividualGroupBroadcast::sendEnableDAPCSequence() { return pCommand(9); }
bool Qor_DaliIndividualGroupBroadcast::sendGoToLastActiveLevel() { return pCommand(10); }

bool Qor_DaliIndividualGroupBroadcast::sendGoToScene(uint8_t scene) {
    if (scene > LastScene) return false;
    return pCommand(static_cast<uint8_t>(16 + scene));
}

bool Qor_DaliIndividualGroupBroadcast::sendReset() { return pCommand(32); }
bool Qor_DaliIndividualGroupBroadcast::sendStoreActualLevelInDTR0() { return pCommand(33); }

bool Qor_DaliIndividualGroupBroadcast::sendSetOperatingMode(uint8_t mode) {
    return mode != MaskLevel && pWithDtr0(mode, 35);
}

bool Qor_DaliIndividualGroupBroadcast::sendResetMemoryBank(uint8_t bank) {
    return bank != MaskLevel && pWithDtr0(bank, 36);
}

bool Qor_DaliIndividualGroupBroadcast::sendIdentifyDevice() { return pCommand(37); }

bool Qor_DaliIndividualGroupBroadcast::sendSetMaxLevel(uint8_t level) {
    return level != MaskLevel && pWithDtr0(level, 42);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetMinLevel(uint8_t level) {
    _answer = 0;
    pCommand(DeviceType_Standard, QueryMaxLevel, _answer);
    if (level >= _answer) return false;
    return pWithDtr0(level, 43);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetSystemFailureLevel(uint8_t level) {
    return level != MaskLevel && pWithDtr0(level, 44);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetPowerOnLevel(uint8_t level) {
    return level != MaskLevel && pWithDtr0(level, 45);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetFadeTime(uint8_t fadeTime) {
    return fadeTime < FadeLimit && pWithDtr0(fadeTime, 46);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetFadeRate(uint8_t fadeRate) {
    return fadeRate < FadeLimit && pWithDtr0(fadeRate, 47);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetExtendedFadeTime(uint8_t extendedFadeTime) {
    return extendedFadeTime < FadeLimit && pWithDtr0(extendedFadeTime, 48);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetScene(uint8_t scene, uint8_t level) {
    return scene <= LastScene && pWithDtr0(level, static_cast<uint8_t>(64 + scene));
}

bool Qor_DaliIndividualGroupBroadcast::sendRemoveFromScene(uint8_t scene) {
    return scene <= LastScene && pCommand(static_cast<uint8_t>(80 + scene));
}

bool Qor_DaliIndividualGroupBroadcast::sendQueryLevelScene(uint8_t scene, uint8_t& answer) {
    return scene <= LastScene &&
           pCommand(DeviceType_Standard, static_cast<uint8_t>(176 + scene), answer);
}
