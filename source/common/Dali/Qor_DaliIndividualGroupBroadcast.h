#pragma once

#include <cstdint>
#include <initializer_list>
#include <utility>

#include "Qor_DaliTypeAndConstant.h"

class Qor_DaliOut;

// A DALI target: every arc power, configuration, scene and device type 6 and 8 command,
// addressed by the kind (fixture, group, broadcast). One thread at a time uses a target.
class Qor_DaliIndividualGroupBroadcast : public Qor_DaliTypeAndConstant {
public:
    explicit Qor_DaliIndividualGroupBroadcast(Qor_DaliOut* line) : _line(line) {}
    ~Qor_DaliIndividualGroupBroadcast() override = default;

    virtual uint8_t getDaliAddress() = 0;
    virtual uint8_t getDaliType() = 0;

    virtual bool sendDAPC(uint8_t level);
    virtual bool sendOff();
    virtual bool sendUp();
    virtual bool sendDown();
    virtual bool sendStepUp();
    virtual bool sendStepDown();
    virtual bool sendRecallMaxLevel();
    virtual bool sendRecallMinLevel();
    virtual bool sendStepDownAndOff();
    virtual bool sendOnAndStepUp();
    virtual bool sendEnableDAPCSequence();
    virtual bool sendGoToLastActiveLevel();
    virtual bool sendGoToScene(uint8_t scene);
    virtual bool sendReset();
    virtual bool sendStoreActualLevelInDTR0();
    virtual bool sendSetOperatingMode(uint8_t mode);
    virtual bool sendResetMemoryBank(uint8_t bank);
    virtual bool sendIdentifyDevice();
    virtual bool sendSetMaxLevel(uint8_t level);
    virtual bool sendSetMinLevel(uint8_t level);
    virtual bool sendSetSystemFailureLevel(uint8_t level);
    virtual bool sendSetPowerOnLevel(uint8_t level);
    virtual bool sendSetFadeTime(uint8_t fadeTime);
    virtual bool sendSetFadeRate(uint8_t fadeRate);
    virtual bool sendSetExtendedFadeTime(uint8_t extendedFadeTime);
    virtual bool sendSetScene(uint8_t scene, uint8_t level);
    virtual bool sendRemoveFromScene(uint8_t scene);
    virtual bool sendQueryLevelScene(uint8_t scene, uint8_t& answer);
    virtual bool sendReferenceSystemPower();
    virtual bool sendEnableCurrentProtector();
    virtual bool sendDisableCurrentProtector();
    virtual bool sendSelectDimmingCurve(uint8_t curve);
    virtual bool sendStoreDtrAsFasrFadeTime();
    virtual bool sendSetTemporaryXCoordinate(uint16_t x);
    virtual bool sendSetTemporaryYCoordinate(uint16_t y);
    virtual bool sendActivate();
    virtual bool sendXCoordinateStepUp();
    virtual bool sendXCoordinateStepDown();
    virtual bool sendYCoordinateStepUp();
    virtual bool sendYCoordinateStepDown();
    virtual bool sendSetTemporaryColourTemperature(uint16_t mirek);
    virtual bool sendColourTemperatureStepCooler();
    virtual bool sendColourTemperatureStepWarmer();
    virtual bool sendSetTemporaryPrimaryDimLevel(uint16_t level, uint8_t primary);
    virtual bool sendSetTemporaryRgbDimLevel(uint8_t red, uint8_t green, uint8_t blue);
    virtual bool sendSetTemporaryWafDimLevel(uint8_t white, uint8_t amber, uint8_t freeColour);
    virtual bool sendSetTemporaryRgbwafControl(uint8_t control);
    virtual bool sendCopyReportToTemporary();
    virtual bool sendStoreTyPrimaryN(uint16_t ty, uint8_t primary);
    virtual bool sendStoreXyCoordinatePrimaryN(uint8_t primary);
    virtual bool sendStoreColourTemperatureTcLimit(uint16_t mirek, uint8_t limit);
    virtual bool sendStoreGearFeatures(uint8_t features);
    virtual bool sendAssignColourToLinkedChannel(uint8_t colour);
    virtual bool sendStartAutoCalibration();

protected:
    using DtrValue = std::pair<uint16_t, uint8_t>;

    bool pCommand(uint8_t command) { return pCommand(DeviceType_Standard, command, _answer); }
    bool pCommand(uint8_t deviceType, uint8_t command, uint8_t& answer);
    bool pDtr(uint16_t specialCode, uint8_t value, uint8_t& answer);
    // DTR0 first; a failed DTR0 request stops the command.
    bool pWithDtr0(uint8_t value, uint8_t command);
    // A colour command with its data transfer registers: each request needs the ones before
    // it, so the first failure stops the row and the result is false.
    bool pColour(std::initializer_list<DtrValue> registers, uint8_t command);
    static DtrValue pDtr0(uint8_t value) { return {Special_Dtr0, value}; }
    static DtrValue pDtr1(uint8_t value) { return {Special_Dtr1, value}; }
    static DtrValue pDtr2(uint8_t value) { return {Special_Dtr2, value}; }

    uint8_t _answer = 0;
    Qor_DaliOut* _line;
};
