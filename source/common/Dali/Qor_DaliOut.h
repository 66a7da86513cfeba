#pragma once

#include <cstdint>
#include <vector>

#include "Qor_DaliTypeAndConstant.h"

class Qor_Dali;
class Qor_DaliFixture;
class Qor_DaliGroup;
class Qor_DaliBroadcast;

// One DALI output line of a device: its requests, the search for its gear, the fixtures
// found and its 16 groups. One thread at a time uses a line.
class Qor_DaliOut : public Qor_DaliTypeAndConstant {
public:
    Qor_DaliOut(uint8_t lineNumber, Qor_Dali* bus);
    ~Qor_DaliOut() override;
    Qor_DaliOut(const Qor_DaliOut&) = delete;
    Qor_DaliOut& operator=(const Qor_DaliOut&) = delete;

    uint8_t getDaliUniverse() const { return _lineNumber; }
    uint8_t getFixtureCount() const { return static_cast<uint8_t>(_fixtures.size()); }
    Qor_DaliFixture* getFixture(uint8_t index) const;
    uint8_t getGroupCount() const { return static_cast<uint8_t>(_groups.size()); }
    Qor_DaliGroup* getGroup(uint8_t index) const;
    // A new broadcast target on every call; the caller owns it.
    Qor_DaliBroadcast* getBroadcast();

    void cleanDaliFixtures();
    void cleanDaliGroups();
    void generateDaliGroups();

    // Random-address search; with reset every gear is renumbered from 0 in the order of
    // its random address, without it only gear lacking a short address is numbered.
    void daliDiscovery(bool reset, bool& result);
    // Lists the gear that already holds short addresses.
    void daliLastDiscovery(bool& result);
    // Reads the device types of the gear at the current short address.
    void daliDetermineType();

    bool daliSendDaliRequest(uint8_t addressByte, uint8_t command, uint8_t& answer);
    bool daliSendDaliRequest(Address_type addressForm, uint8_t address, uint8_t command,
                             uint8_t& answer);
    bool daliSendDaliRequest(uint8_t deviceType, Address_type addressForm, uint8_t address,
                             uint8_t command, uint8_t& answer);
    bool daliSendDaliRequest(uint8_t deviceType, uint8_t addressByte, uint8_t command,
                             uint8_t& answer);
    bool daliSendValueDaliRequest(uint8_t addressByte, uint8_t level, uint8_t& answer);
    bool daliSendSpecialDaliRequest(uint16_t specialCode, uint8_t data, uint8_t& answer);

    // The whole search gives up after this long without a new INITIALISE.
    static constexpr uint64_t DiscoveryLimitSeconds = 900;

private:
    enum Step : uint8_t {
        StepReset,
        StepTerminate,
        StepInitialise,
        StepPrepareGear,
        StepRandomise,
        StepClearShortAddresses,
        StepFirstGroup,
        StepNextGroup,
        StepSearch,
        StepProgram,
        StepVerify,
        StepWithdraw,
        StepRecordGear,
        StepEnd
    };

    // A question answered by YES or nothing: the answer is cleared first and a failed
    // request counts as NO, so an earlier YES never stands in for a missing one.
    bool pAskYes(uint16_t specialCode, uint8_t data);
    bool pAskYes(uint8_t addressByte, uint8_t command);
    // A query whose answer is wanted: a failed request gives 0, never an earlier answer.
    uint8_t pQuery(uint8_t deviceType, uint8_t command);
    void pSpecial(uint16_t specialCode, uint8_t data);
    void pBroadcast(uint8_t command);
    Step pSearchStep(bool reset, bool foundThisRun, bool& result);
    void pSendSearchAddress(uint32_t address);
    bool pNextFreeShortAddress();
    bool pShortAddressListed(uint8_t shortAddress) const;

    uint8_t _lineNumber;
    Qor_Dali* _bus;
    std::vector<Qor_DaliFixture*> _fixtures;
    std::vector<Qor_DaliGroup*> _groups;
    uint8_t _answer = 0;
    TypeOfDevice _currentGear;
    uint8_t _currentVersion = 0;
    uint16_t _currentGroups = 0;
    uint8_t _currentShortAddress = 0;
    uint8_t _groupRemovalCounter = 0;
    uint32_t _searchHigh = 0;
    uint32_t _searchLow = 0;
    uint32_t _searchMiddle = 0;
    uint32_t _lastSearchAddress = 0;
    bool _searchAddressKnown = false;
    uint32_t _foundRandomAddress = 0;
};
