// The queries of a fixture, each one request whose answer goes to the caller.
#include "Qor_DaliFixture.h"

bool Qor_DaliFixture::sendQueryStatus(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 144, answer);
}
bool Qor_DaliFixture::sendQueryControlGearPresent(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 145, answer);
}
bool Qor_DaliFixture::sendQueryLampFailure(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 146, answer);
}
bool Qor_DaliFixture::sendQueryLampPowerOn(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 147, answer);
}
bool Qor_DaliFixture::sendQueryLimitError(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 148, answer);
}
bool Qor_DaliFixture::sendQueryResetState(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 149, answer);
}
bool Qor_DaliFixture::sendQueryMissingShortAddress(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 150, answer);
}
bool Qor_DaliFixture::sendQueryVersionNumber(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 151, answer);
}
bool Qor_DaliFixture::sendQueryContentDTR0(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 152, answer);
}
bool Qor_DaliFixture::sendQueryDeviceType(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 153, answer);
}
bool Qor_DaliFixture::sendQueryPhysicalMinimum(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 154, answer);
}
bool Qor_DaliFixture::sendQueryPowerFailure(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 155, answer);
}
bool Qor_DaliFixture::sendQueryContentDTR1(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 156, answer);
}
bool Qor_DaliFixture::sendQueryContentDTR2(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 157, answer);
}
bool Qor_DaliFixture::sendQueryOperatingMode(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 158, answer);
}
bool Qor_DaliFixture::sendQueryLightSourceType(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 159, answer);
}
bool Qor_DaliFixture::sendQueryActualLevel(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 160, answer);
}
bool Qor_DaliFixture::sendQueryMaxLevel(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 161, answer);
}
bool Qor_DaliFixture::sendQueryMinLevel(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 162, answer);
}
bool Qor_DaliFixture::sendQueryPowerOnLevel(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 163, answer);
}
bool Qor_DaliFixture::sendQuerySystemFailureLevel(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 164, answer);
}
bool Qor_DaliFixture::sendQueryFadeTimeFadeRate(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 165, answer);
}
bool Qor_DaliFixture::sendQueryManufacturerSpecificMode(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 166, answer);
}
bool Qor_DaliFixture::sendQueryNextDeviceType(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 167, answer);
}
bool Qor_DaliFixture::sendQueryExtendedFadeTime(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 168, answer);
}
bool Qor_DaliFixture::sendQueryControlGearFailure(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 170, answer);
}
bool Qor_DaliFixture::sendQueryGroup0_7(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 192, answer);
}
bool Qor_DaliFixture::sendQueryGroup8_15(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 193, answer);
}
bool Qor_DaliFixture::sendQueryRandomAddressH(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 194, answer);
}
bool Qor_DaliFixture::sendQueryRandomAddressM(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 195, answer);
}
bool Qor_DaliFixture::sendQueryRandomAddressL(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 196, answer);
}
bool Qor_DaliFixture::sendQueryReadMemoryLocation(uint8_t& answer) {
    return pQuery(DeviceType_Standard, 197, answer);
}
bool Qor_DaliFixture::sendQueryGearType(uint8_t& answer) {
    return pQuery(DeviceType_Led, 237, answer);
}
bool Qor_DaliFixture::sendQueryDimmingCurve(uint8_t& answer) {
    return pQuery(DeviceType_Led, 238, answer);
}
bool Qor_DaliFixture::sendQueryPossibleOperatingMode(uint8_t& answer) {
    return pQuery(DeviceType_Led, 239, answer);
}
bool Qor_DaliFixture::sendQueryFeatures(uint8_t& answer) {
    return pQuery(DeviceType_Led, 240, answer);
}
bool Qor_DaliFixture::sendQueryFailureStatus(uint8_t& answer) {
    return pQuery(DeviceType_Led, 241, answer);
}
bool Qor_DaliFixture::sendQueryShortCircuit(uint8_t& answer) {
    return pQuery(DeviceType_Led, 242, answer);
}
bool Qor_DaliFixture::sendQueryOpenCircuit(uint8_t& answer) {
    return pQuery(DeviceType_Led, 243, answer);
}
bool Qor_DaliFixture::sendQueryLoadDecrease(uint8_t& answer) {
    return pQuery(DeviceType_Led, 244, answer);
}
bool Qor_DaliFixture::sendQueryLoadIncrease(uint8_t& answer) {
    return pQuery(DeviceType_Led, 245, answer);
}
bool Qor_DaliFixture::sendQueryCurrentProtectorActive(uint8_t& answer) {
    return pQuery(DeviceType_Led, 246, answer);
}
bool Qor_DaliFixture::sendQueryThermalShutdown(uint8_t& answer) {
    return pQuery(DeviceType_Led, 247, answer);
}
bool Qor_DaliFixture::sendQueryThermalOverload(uint8_t& answer) {
    return pQuery(DeviceType_Led, 248, answer);
}
bool Qor_DaliFixture::sendQueryReferenceRunning(uint8_t& answer) {
    return pQuery(DeviceType_Led, 249, answer);
}
bool Qor_DaliFixture::sendQueryReferenceMeasurementFailed(uint8_t& answer) {
    return pQuery(DeviceType_Led, 250, answer);
}
bool Qor_DaliFixture::sendQueryCurrentProtectorEnabled(uint8_t& answer) {
    return pQuery(DeviceType_Led, 251, answer);
}
bool Qor_DaliFixture::sendQueryOperatingModeDt6(uint8_t& answer) {
    return pQuery(DeviceType_Led, 252, answer);
}
bool Qor_DaliFixture::sendQueryFastFadeTime(uint8_t& answer) {
    return pQuery(DeviceType_Led, 253, answer);
}
bool Qor_DaliFixture::sendQueryMinFastFadeTime(uint8_t& answer) {
    return pQuery(DeviceType_Led, 254, answer);
}
bool Qor_DaliFixture::sendQueryGearFeatures(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 247, answer);
}
bool Qor_DaliFixture::sendQueryColourStatus(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 248, answer);
}
bool Qor_DaliFixture::sendQueryColourTypeFeatures(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 249, answer);
}
bool Qor_DaliFixture::sendQueryRgbwafControl(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 251, answer);
}
bool Qor_DaliFixture::sendQueryAssignedColour(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 252, answer);
}
bool Qor_DaliFixture::sendQueryExtendedVersionNumber(uint8_t& answer) {
    return pQuery(DeviceType_Colour, 255, answer);
}

bool Qor_DaliFixture::sendQueryColourValue(uint8_t selector, uint16_t& value) {
    uint8_t high = 0;
    uint8_t low = 0;
    if (!pDtr(Special_Dtr0, selector, _ownAnswer) || !pQuery(DeviceType_Colour, 250, high) ||
        !pQuery(DeviceType_Standard, 152, low))
        return false;
    value = static_cast<uint16_t>((high << 8) | low);
    return true;
}
