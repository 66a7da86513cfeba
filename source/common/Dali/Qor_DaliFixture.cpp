#include "Qor_DaliFixture.h"

namespace {
constexpr uint8_t CommandAddToGroup = 96;
constexpr uint8_t CommandRemoveFromGroup = 112;
constexpr uint8_t CommandSetShortAddress = 128;
constexpr uint8_t CommandEnableWriteMemory = 129;
}  // namespace

Qor_DaliFixture::Qor_DaliFixture(Qor_DaliOut* line)
    : Qor_Object("Qor_DaliFixture"), Qor_DaliIndividualGroupBroadcast(line) {}

Qor_DaliFixture::Qor_DaliFixture(uint8_t shortAddress, uint32_t randomAddress, uint16_t groups,
                                 const TypeOfDevice& type, uint8_t version, bool present,
                                 Qor_DaliOut* line)
    : Qor_Object("Qor_DaliFixture"),
      Qor_DaliIndividualGroupBroadcast(line),
      _shortAddress(shortAddress),
      _randomAddress(randomAddress),
      _addressByte(static_cast<uint8_t>((shortAddress & MaxShortAddress) << 1)),
      _type(type),
      _groups(groups),
      _version(version),
      _present(present) {}

bool Qor_DaliFixture::sendAddToGroup(uint8_t group) {
    if (group > MaxGroup) return false;
    _groups = static_cast<uint16_t>(_groups | (1u << group));
    return pCommand(DeviceType_Standard, static_cast<uint8_t>(CommandAddToGroup + group),
                    _ownAnswer);
}

bool Qor_DaliFixture::sendRemoveFromGroup(uint8_t group) {
    if (group > MaxGroup) return false;
    _groups = static_cast<uint16_t>(_groups & ~(1u << group));
    return pCommand(DeviceType_Standard, static_cast<uint8_t>(CommandRemoveFromGroup + group),
                    _ownAnswer);
}

bool Qor_DaliFixture::sendSetShortAddress(uint8_t value) {
    return pDtr(Special_Dtr0, value, _ownAnswer) &&
           pCommand(DeviceType_Standard, CommandSetShortAddress, _ownAnswer);
}

bool Qor_DaliFixture::sendEnableWriteMemory() {
    return pCommand(DeviceType_Standard, CommandEnableWriteMemory, _ownAnswer);
}
