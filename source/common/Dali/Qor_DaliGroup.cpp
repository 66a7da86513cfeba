#include "Qor_DaliGroup.h"

#include "Qor_DaliFixture.h"

Qor_DaliGroup::Qor_DaliGroup(Qor_DaliOut* line)
    : Qor_Object("Qor_DaliGroup"), Qor_DaliIndividualGroupBroadcast(line) {}

Qor_DaliGroup::Qor_DaliGroup(uint8_t number, const std::vector<Qor_DaliFixture*>& fixtures,
                             Qor_DaliOut* line)
    : Qor_Object("Qor_DaliGroup"),
      Qor_DaliIndividualGroupBroadcast(line),
      _number(number),
      _addressByte(static_cast<uint8_t>(0x80u | ((number & MaxGroup) << 1))),
      _fixtures(fixtures) {}

bool Qor_DaliGroup::addFixture(Qor_DaliFixture* fixture) {
    return fixture && fixture->sendAddToGroup(_number);
}

bool Qor_DaliGroup::removeFixture(Qor_DaliFixture* fixture) {
    return fixture && fixture->sendRemoveFromGroup(_number);
}
