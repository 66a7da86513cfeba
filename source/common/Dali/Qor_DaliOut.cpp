#include "Qor_DaliOut.h"

#include "Qor_Dali.h"
#include "Qor_DaliBroadcast.h"
#include "Qor_DaliFixture.h"
#include "Qor_DaliGroup.h"

Qor_DaliOut::Qor_DaliOut(uint8_t lineNumber, Qor_Dali* bus) : _lineNumber(lineNumber), _bus(bus) {
    generateDaliGroups();
}

Qor_DaliOut::~Qor_DaliOut() {
    cleanDaliFixtures();
    cleanDaliGroups();
}

Qor_DaliFixture* Qor_DaliOut::getFixture(uint8_t index) const {
    return index < _fixtures.size() ? _fixtures[index] : nullptr;
}

Qor_DaliGroup* Qor_DaliOut::getGroup(uint8_t index) const {
    return index < _groups.size() ? _groups[index] : nullptr;
}

Qor_DaliBroadcast* Qor_DaliOut::getBroadcast() { return new Qor_DaliBroadcast(this); }

void Qor_DaliOut::cleanDaliFixtures() {
    for (Qor_DaliFixture* fixture : _fixtures) delete fixture;
    _fixtures.clear();
}

void Qor_DaliOut::cleanDaliGroups() {
    for (Qor_DaliGroup* group : _groups) delete group;
    _groups.clear();
}

void Qor_DaliOut::generateDaliGroups() {
    for (uint8_t number = 0; number <= MaxGroup; ++number)
        _groups.push_back(new Qor_DaliGroup(number, {}, this));
}

bool Qor_DaliOut::daliSendDaliRequest(uint8_t addressByte, uint8_t command, uint8_t& answer) {
    return _bus->sendDaliRequest(_lineNumber, addressByte, command, answer);
}

bool Qor_DaliOut::daliSendDaliRequest(Address_type addressForm, uint8_t address, uint8_t command,
                                      uint8_t& answer) {
    return _bus->sendDaliRequest(_lineNumber, addressForm, address, command, answer);
}

bool Qor_DaliOut::daliSendDaliRequest(uint8_t deviceType, Address_type addressForm, uint8_t address,
                                      uint8_t command, uint8_t& answer) {
    return _bus->sendDaliRequest(_lineNumber, deviceType, addressForm, address, command, answer);
}

bool Qor_DaliOut::daliSendDaliRequest(uint8_t deviceType, uint8_t addressByte, uint8_t command,
                                      uint8_t& answer) {
    return _bus->sendDaliRequest(_lineNumber, deviceType, addressByte, command, answer);
}

bool Qor_DaliOut::daliSendValueDaliRequest(uint8_t addressByte, uint8_t level, uint8_t& answer) {
    return _bus->sendValueDaliRequest(_lineNumber, addressByte, level, answer);
}

bool Qor_DaliOut::daliSendSpecialDaliRequest(uint16_t specialCode, uint8_t data, uint8_t& answer) {
    return _bus->sendSpecialDaliRequest(_lineNumber, specialCode, data, answer);
}
