#include <algorithm>
#include <iostream>
#include <vector>

#include "Qor_DaliFixture.h"
#include "Qor_DaliOut.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_Object.h"

namespace {
constexpr uint8_t CommandRecallMaxLevel = 5;
constexpr uint8_t CommandReset = 32;
constexpr uint8_t CommandSetShortAddress = 128;
constexpr uint8_t CommandRemoveFromGroup = 112;
constexpr uint8_t QueryControlGearPresent = 145;
constexpr uint8_t QueryVersionNumber = 151;
constexpr uint8_t QueryDeviceType = 153;
constexpr uint8_t QueryNextDeviceType = 167;
constexpr uint8_t QueryGroups0To7 = 192;
constexpr uint8_t QueryGroups8To15 = 193;
constexpr uint8_t QueryRandomAddressH = 194;
constexpr uint8_t QueryRandomAddressM = 195;
constexpr uint8_t QueryRandomAddressL = 196;
constexpr uint8_t QueryColourStatus = 248;
constexpr uint8_t QueryColourTypeFeatures = 249;
constexpr uint8_t BroadcastByte = 0xFE;
constexpr uint8_t NoMoreDeviceTypes = 254;
constexpr uint8_t SeveralDeviceTypes = 255;
constexpr uint32_t SearchTop = 0x1000000;
constexpr size_t MaxDeviceTypeAnswers = 255;
}  // namespace

bool Qor_DaliOut::pAskYes(uint16_t specialCode, uint8_t data) {
    _answer = 0;
    return daliSendSpecialDaliRequest(specialCode, data, _answer) && _answer == AnswerYes;
}

bool Qor_DaliOut::pAskYes(uint8_t addressByte, uint8_t command) {
    _answer = 0;
    return daliSendDaliRequest(addressByte, command, _answer) && _answer == AnswerYes;
}

uint8_t Qor_DaliOut::pQuery(uint8_t deviceType, uint8_t command) {
    _answer = 0;
    if (!daliSendDaliRequest(deviceType, static_cast<uint8_t>(_currentShortAddress << 1), command,
                             _answer))
        _answer = 0;
    return _answer;
}

void Qor_DaliOut::pSpecial(uint16_t specialCode, uint8_t data) {
    _answer = 0;
    daliSendSpecialDaliRequest(specialCode, data, _answer);
}

void Qor_DaliOut::pBroadcast(uint8_t command) {
    _answer = 0;
    daliSendDaliRequest(BroadcastByte, command, _answer);
}

void Qor_DaliOut::pSendSearchAddress(uint32_t address) {
    static constexpr uint16_t codes[3] = {Special_SearchAddrL, Special_SearchAddrM,
                                          Special_SearchAddrH};
    bool allSent = true;
    for (int index = 0; index < 3; ++index) {
        const auto byte = static_cast<uint8_t>(address >> (8 * index));
        const auto last = static_cast<uint8_t>(_lastSearchAddress >> (8 * index));
        if (_searchAddressKnown && byte == last) continue;
        _answer = 0;
        // The gear may not hold a byte whose request failed: send all three next time.
        if (!daliSendSpecialDaliRequest(codes[index], byte, _answer)) allSent = false;
    }
    _lastSearchAddress = address;
    _searchAddressKnown = allSent;
}

bool Qor_DaliOut::pShortAddressListed(uint8_t shortAddress) const {
    for (const Qor_DaliFixture* fixture : _fixtures)
        if (fixture->getShortAddress() == shortAddress) return true;
    return false;
}

bool Qor_DaliOut::pNextFreeShortAddress() {
    while (_currentShortAddress <= MaxShortAddress && pShortAddressListed(_currentShortAddress))
        ++_currentShortAddress;
    return _currentShortAddress <= MaxShortAddress;
}

Qor_DaliOut::Step Qor_DaliOut::pSearchStep(bool reset, bool foundThisRun, bool& result) {
    _searchMiddle = (_searchLow + _searchHigh) / 2;
    pSendSearchAddress(_searchMiddle);
    const bool yes = pAskYes(Special_Compare, 0);
    if (_searchLow == _searchHigh) {
        if (yes) {
            _foundRandomAddress = _searchLow;
            return StepProgram;
        }
        // Every gear still in the search answers a compare at the top: one a lost or garbled
        // answer led the search past is looked for again.
        pSendSearchAddress(SearchTop - 1);
        if (pAskYes(Special_Compare, 0)) {
            _searchHigh = SearchTop;
            _searchLow = 0;
            return StepSearch;
        }
        if (foundThisRun || !reset) {
            std::cout << "Discovery is done perfectly \n" << std::endl;
            result = true;
        } else {
            QOR_SET_ERROR(Qor_Error_DALI_CommunicationError, "");
        }
        return StepEnd;
    }
    if (yes)
        _searchHigh = _searchMiddle;
    else
        _searchLow = _searchMiddle + 1;
    return StepSearch;
}

void Qor_DaliOut::daliDiscovery(bool reset, bool& result) {
    result = false;
    bool foundThisRun = false;
    std::vector<uint32_t> foundRandoms;
    Qor_HighResolutionTimer timer;
    Step step = StepReset;
    for (;;) {
        Step next = StepEnd;
        switch (step) {
            case StepReset:
                _answer = 0;
                if (reset && daliSendDaliRequest(BroadcastByte, CommandReset, _answer))
                    cleanDaliFixtures();
                next = StepTerminate;
                break;
            case StepTerminate:
                pSpecial(Special_Terminate, 0);
                next = StepInitialise;
                break;
            case StepInitialise:
                pSpecial(Special_Initialise, 0);
                timer.reset();
                next = StepPrepareGear;
                break;
            case StepPrepareGear:
                if (reset) {
                    pSpecial(Special_Dtr0, 255);
                    next = StepClearShortAddresses;
                    break;
                }
                for (Qor_DaliFixture* fixture : _fixtures)
                    fixture->setFixtureIsConnected(
                        pAskYes(fixture->getDaliAddress(), QueryControlGearPresent));
                pSpecial(Special_Terminate, 0);
                pSpecial(Special_Initialise, 255);
                next = StepRandomise;
                break;
            case StepRandomise:
                _searchHigh = SearchTop;
                _searchLow = 0;
                _searchMiddle = 0;
                _lastSearchAddress = 0xFFFFFF;
                _searchAddressKnown = true;
                _foundRandomAddress = 0;
                _currentShortAddress = 0;
                pSpecial(Special_Randomise, 0);
                next = StepSearch;
                break;
            case StepClearShortAddresses:
                pBroadcast(CommandSetShortAddress);
                next = StepFirstGroup;
                break;
            case StepFirstGroup:
                _groupRemovalCounter = 0;
                pBroadcast(CommandRemoveFromGroup);
                next = StepNextGroup;
                break;
            case StepNextGroup:
                ++_groupRemovalCounter;
                pBroadcast(static_cast<uint8_t>(CommandRemoveFromGroup + _groupRemovalCounter));
                next = _groupRemovalCounter >= MaxGroup ? StepRandomise : StepNextGroup;
                break;
            case StepSearch:
                next = pSearchStep(reset, foundThisRun, result);
                break;
            case StepProgram:
                // Gear found again missed its withdraw: it keeps the address it was given
                // and is withdrawn again, rather than numbered and listed a second time.
                if (std::find(foundRandoms.begin(), foundRandoms.end(), _foundRandomAddress) !=
                    foundRandoms.end()) {
                    pSpecial(Special_Withdraw, 0);
                    _searchHigh = SearchTop;
                    _searchLow = 0;
                    _searchMiddle = 0;
                    next = StepSearch;
                    break;
                }
                // Gear found past the 64th short address stays unnumbered.
                if (!pNextFreeShortAddress()) {
                    result = false;
                    break;
                }
                pSpecial(Special_ProgramShortAddress,
                         static_cast<uint8_t>(_currentShortAddress * 2 + 1));
                next = StepVerify;
                break;
            case StepVerify:
                if (pAskYes(Special_VerifyShortAddress,
                            static_cast<uint8_t>(_currentShortAddress * 2 + 1))) {
                    next = StepWithdraw;
                } else {
                    result = false;
                }
                break;
            case StepWithdraw:
                pSpecial(Special_Withdraw, 0);
                foundThisRun = true;
                next = StepRecordGear;
                break;
            case StepRecordGear:
                daliDetermineType();
                _currentVersion = pQuery(DeviceType_Standard, QueryVersionNumber);
                _fixtures.push_back(new Qor_DaliFixture(_currentShortAddress, _foundRandomAddress,
                                                        0, _currentGear, _currentVersion, true,
                                                        this));
                foundRandoms.push_back(_foundRandomAddress);
                _searchHigh = SearchTop;
                _searchLow = 0;
                _searchMiddle = 0;
                _foundRandomAddress = 0;
                ++_currentShortAddress;
                next = StepSearch;
                break;
            case StepEnd:
                pSpecial(Special_Terminate, 0);
                return;
        }
        if (next != StepEnd && timer.getElapsedSeconds() >= DiscoveryLimitSeconds) {
            result = false;
            next = StepEnd;
        }
        step = next;
    }
}

void Qor_DaliOut::daliLastDiscovery(bool& result) {
    cleanDaliFixtures();
    for (uint8_t address = 0; address <= MaxShortAddress; ++address) {
        if (!pAskYes(static_cast<uint8_t>(address << 1), QueryControlGearPresent)) continue;
        _currentShortAddress = address;
        const uint32_t high = pQuery(DeviceType_Standard, QueryRandomAddressH);
        const uint32_t middle = pQuery(DeviceType_Standard, QueryRandomAddressM);
        const uint32_t low = pQuery(DeviceType_Standard, QueryRandomAddressL);
        _foundRandomAddress = (high << 16) | (middle << 8) | low;
        daliDetermineType();
        const uint8_t groupsLow = pQuery(DeviceType_Standard, QueryGroups0To7);
        const uint8_t groupsHigh = pQuery(DeviceType_Standard, QueryGroups8To15);
        _currentGroups = static_cast<uint16_t>((groupsHigh << 8) | groupsLow);
        _currentVersion = pQuery(DeviceType_Standard, QueryVersionNumber);
        _fixtures.push_back(new Qor_DaliFixture(address, _foundRandomAddress, _currentGroups,
                                                _currentGear, _currentVersion, true, this));
    }
    _currentShortAddress = 0;
    pBroadcast(CommandRecallMaxLevel);
    result = true;
}

void Qor_DaliOut::daliDetermineType() {
    // A fresh record per gear, so no colour byte of an earlier gear is carried over.
    _currentGear = TypeOfDevice{};
    _currentGear.deviceTypes.push_back(pQuery(DeviceType_Standard, QueryDeviceType));
    while (_currentGear.deviceTypes.size() < MaxDeviceTypeAnswers) {
        const uint8_t last = _currentGear.deviceTypes.back();
        if (last == NoMoreDeviceTypes) break;
        if (last == DeviceType_Colour) {
            _currentGear.colourStatus = pQuery(DeviceType_Colour, QueryColourStatus);
            _currentGear.colourTypeFeatures = pQuery(DeviceType_Colour, QueryColourTypeFeatures);
            _currentGear.primaryCount = (_currentGear.colourTypeFeatures >> 2) & 0x07;
            _currentGear.rgbwafChannelCount = (_currentGear.colourTypeFeatures >> 5) & 0x07;
        }
        if (_currentGear.deviceTypes.front() != SeveralDeviceTypes) break;
        _answer = 0;
        if (!daliSendDaliRequest(DeviceType_Standard,
                                 static_cast<uint8_t>(_currentShortAddress << 1),
                                 QueryNextDeviceType, _answer))
            break;
        _currentGear.deviceTypes.push_back(_answer);
    }
}
