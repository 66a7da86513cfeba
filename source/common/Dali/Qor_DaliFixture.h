#pragma once

#include <cstdint>
#include <string>

#include "Qor_DaliIndividualGroupBroadcast.h"
#include "Runtime/Qor_ApiObject.h"

// One control gear found on a line, with what the line read about it, its own
// configuration commands and every query.
class Qor_DaliFixture : public Qor_ApiObject, public Qor_DaliIndividualGroupBroadcast {
public:
    explicit Qor_DaliFixture(Qor_DaliOut* line);
    Qor_DaliFixture(uint8_t shortAddress, uint32_t randomAddress, uint16_t groups,
                    const TypeOfDevice& type, uint8_t version, bool present, Qor_DaliOut* line);
    ~Qor_DaliFixture() override = default;

    uint8_t getDaliAddress() override { return _addressByte; }
    uint8_t getDaliType() override { return Address_Individual; }
    // The membership bit changes whatever the request's result.
    virtual bool sendAddToGroup(uint8_t group);
    virtual bool sendRemoveFromGroup(uint8_t group);
    // DTR0 = value (a times 2 plus 1, or 255 to delete), then SET SHORT ADDRESS; the stored
    // address stays until the next discovery.
    virtual bool sendSetShortAddress(uint8_t value);
    virtual bool sendEnableWriteMemory();

    virtual bool sendQueryStatus(uint8_t& answer);
    virtual bool sendQueryControlGearPresent(uint8_t& answer);
    virtual bool sendQueryLampFailure(uint8_t& answer);
    virtual bool sendQueryLampPowerOn(uint8_t& answer);
    virtual bool sendQueryLimitError(uint8_t& answer);
    virtual bool sendQueryResetState(uint8_t& answer);
    virtual bool sendQueryMissingShortAddress(uint8_t& answer);
    virtual bool sendQueryVersionNumber(uint8_t& answer);
    virtual bool sendQueryContentDTR0(uint8_t& answer);
    virtual bool sendQueryDeviceType(uint8_t& answer);
    virtual bool sendQueryPhysicalMinimum(uint8_t& answer);
    virtual bool sendQueryPowerFailure(uint8_t& answer);
    virtual bool sendQueryContentDTR1(uint8_t& answer);
    virtual bool sendQueryContentDTR2(uint8_t& answer);
    virtual bool sendQueryOperatingMode(uint8_t& answer);
    virtual bool sendQueryLightSourceType(uint8_t& answer);
    virtual bool sendQueryActualLevel(uint8_t& answer);
    virtual bool sendQueryMaxLevel(uint8_t& answer);
    virtual bool sendQueryMinLevel(uint8_t& answer);
    virtual bool sendQueryPowerOnLevel(uint8_t& answer);
    virtual bool sendQuerySystemFailureLevel(uint8_t& answer);
    virtual bool sendQueryFadeTimeFadeRate(uint8_t& answer);
    virtual bool sendQueryManufacturerSpecificMode(uint8_t& answer);
    virtual bool sendQueryNextDeviceType(uint8_t& answer);
    virtual bool sendQueryExtendedFadeTime(uint8_t& answer);
    virtual bool sendQueryControlGearFailure(uint8_t& answer);
    virtual bool sendQueryGroup0_7(uint8_t& answer);
    virtual bool sendQueryGroup8_15(uint8_t& answer);
    virtual bool sendQueryRandomAddressH(uint8_t& answer);
    virtual bool sendQueryRandomAddressM(uint8_t& answer);
    virtual bool sendQueryRandomAddressL(uint8_t& answer);
    virtual bool sendQueryReadMemoryLocation(uint8_t& answer);
    virtual bool sendQueryGearType(uint8_t& answer);
    virtual bool sendQueryDimmingCurve(uint8_t& answer);
    virtual bool sendQueryPossibleOperatingMode(uint8_t& answer);
    virtual bool sendQueryFeatures(uint8_t& answer);
    virtual bool sendQueryFailureStatus(uint8_t& answer);
    virtual bool sendQueryShortCircuit(uint8_t& answer);
    virtual bool sendQueryOpenCircuit(uint8_t& answer);
    virtual bool sendQueryLoadDecrease(uint8_t& answer);
    virtual bool sendQueryLoadIncrease(uint8_t& answer);
    virtual bool sendQueryCurrentProtectorActive(uint8_t& answer);
    virtual bool sendQueryThermalShutdown(uint8_t& answer);
    virtual bool sendQueryThermalOverload(uint8_t& answer);
    virtual bool sendQueryReferenceRunning(uint8_t& answer);
    virtual bool sendQueryReferenceMeasurementFailed(uint8_t& answer);
    virtual bool sendQueryCurrentProtectorEnabled(uint8_t& answer);
    virtual bool sendQueryOperatingModeDt6(uint8_t& answer);
    virtual bool sendQueryFastFadeTime(uint8_t& answer);
    virtual bool sendQueryMinFastFadeTime(uint8_t& answer);
    virtual bool sendQueryGearFeatures(uint8_t& answer);
    virtual bool sendQueryColourStatus(uint8_t& answer);
    virtual bool sendQueryColourTypeFeatures(uint8_t& answer);
    // DTR0 = selector, then the value's high byte from QUERY COLOUR VALUE and its low byte
    // from QUERY CONTENT DTR0; every request must succeed.
    virtual bool sendQueryColourValue(uint8_t selector, uint16_t& value);
    virtual bool sendQueryRgbwafControl(uint8_t& answer);
    virtual bool sendQueryAssignedColour(uint8_t& answer);
    virtual bool sendQueryExtendedVersionNumber(uint8_t& answer);

    uint8_t getShortAddress() const { return _shortAddress; }
    uint32_t getRandomAddress() const { return _randomAddress; }
    TypeOfDevice getFixtureType() const { return _type; }
    uint8_t getFixtureVersionNumber() const { return _version; }
    bool getFixtureState() const { return _present; }
    void setFixtureIsConnected(bool present) { _present = present; }
    uint16_t getFixtureGroup() const { return _groups; }
    std::string getFixtureTypeToString() const;

private:
    bool pQuery(uint8_t deviceType, uint8_t command, uint8_t& answer) {
        return pCommand(deviceType, command, answer);
    }

    uint8_t _shortAddress = 0;
    uint32_t _randomAddress = 0;
    uint8_t _addressByte = 0;
    TypeOfDevice _type;
    uint16_t _groups = 0;
    uint8_t _version = 0;
    bool _present = false;
    uint8_t _ownAnswer = 0;
};
