// Device type 6 (LED modules) and device type 8 (colour control) commands.
#include "Qor_DaliIndividualGroupBroadcast.h"

namespace {
uint8_t low(uint16_t value) { return static_cast<uint8_t>(value & 0xFF); }
uint8_t high(uint16_t value) { return static_cast<uint8_t>(value >> 8); }
constexpr uint8_t DimmingCurveCount = 2;
}  // namespace

bool Qor_DaliIndividualGroupBroadcast::sendReferenceSystemPower() {
    return pCommand(DeviceType_Led, 224, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendEnableCurrentProtector() {
    return pCommand(DeviceType_Led, 225, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendDisableCurrentProtector() {
    return pCommand(DeviceType_Led, 226, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendSelectDimmingCurve(uint8_t curve) {
    if (curve >= DimmingCurveCount) return false;
    return pDtr(Special_Dtr0, curve, _answer) && pCommand(DeviceType_Led, 227, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendStoreDtrAsFasrFadeTime() {
    return pCommand(DeviceType_Led, 228, _answer);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryXCoordinate(uint16_t x) {
    return pColour({pDtr0(low(x)), pDtr1(high(x))}, 224);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryYCoordinate(uint16_t y) {
    return pColour({pDtr0(low(y)), pDtr1(high(y))}, 225);
}

bool Qor_DaliIndividualGroupBroadcast::sendActivate() { return pColour({}, 226); }
bool Qor_DaliIndividualGroupBroadcast::sendXCoordinateStepUp() { return pColour({}, 227); }
bool Qor_DaliIndividualGroupBroadcast::sendXCoordinateStepDown() { return pColour({}, 228); }
bool Qor_DaliIndividualGroupBroadcast::sendYCoordinateStepUp() { return pColour({}, 229); }
bool Qor_DaliIndividualGroupBroadcast::sendYCoordinateStepDown() { return pColour({}, 230); }

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryColourTemperature(uint16_t mirek) {
    return pColour({pDtr0(low(mirek)), pDtr1(high(mirek))}, 231);
}

bool Qor_DaliIndividualGroupBroadcast::sendColourTemperatureStepCooler() {
    return pColour({}, 232);
}

bool Qor_DaliIndividualGroupBroadcast::sendColourTemperatureStepWarmer() {
    return pColour({}, 233);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryPrimaryDimLevel(uint16_t level,
                                                                       uint8_t primary) {
    return pColour({pDtr0(low(level)), pDtr1(high(level)), pDtr2(primary)}, 234);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryRgbDimLevel(uint8_t red, uint8_t green,
                                                                   uint8_t blue) {
    return pColour({pDtr0(red), pDtr1(green), pDtr2(blue)}, 235);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryWafDimLevel(uint8_t white, uint8_t amber,
                                                                   uint8_t freeColour) {
    return pColour({pDtr0(white), pDtr1(amber), pDtr2(freeColour)}, 236);
}

bool Qor_DaliIndividualGroupBroadcast::sendSetTemporaryRgbwafControl(uint8_t control) {
    return pColour({pDtr0(control)}, 237);
}

bool Qor_DaliIndividualGroupBroadcast::sendCopyReportToTemporary() { return pColour({}, 238); }

bool Qor_DaliIndividualGroupBroadcast::sendStoreTyPrimaryN(uint16_t ty, uint8_t primary) {
    return pColour({pDtr0(low(ty)), pDtr1(high(ty)), pDtr2(primary)}, 240);
}

bool Qor_DaliIndividualGroupBroadcast::sendStoreXyCoordinatePrimaryN(uint8_t primary) {
    return pColour({pDtr2(primary)}, 241);
}

bool Qor_DaliIndividualGroupBroadcast::sendStoreColourTemperatureTcLimit(uint16_t mirek,
                                                                         uint8_t limit) {
    return pColour({pDtr0(low(mirek)), pDtr1(high(mirek)), pDtr2(limit)}, 242);
}

bool Qor_DaliIndividualGroupBroadcast::sendStoreGearFeatures(uint8_t features) {
    return pColour({pDtr0(features)}, 243);
}

bool Qor_DaliIndividualGroupBroadcast::sendAssignColourToLinkedChannel(uint8_t colour) {
    return pColour({pDtr0(colour)}, 245);
}

bool Qor_DaliIndividualGroupBroadcast::sendStartAutoCalibration() { return pColour({}, 246); }
