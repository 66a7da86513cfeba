#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The DALI types shared by the interface, the lines and the targets: address forms,
// forward-frame composition, the special commands and the device-type record.
class Qor_DaliTypeAndConstant {
public:
    virtual ~Qor_DaliTypeAndConstant() = default;

    enum Address_type : uint8_t {
        Address_Individual = 0,
        Address_Group = 128,
        Address_Broadcast = 254
    };

    // Special commands: the code in the high byte, the data byte goes in the low byte.
    enum SpecialCommand : uint16_t {
        Special_Terminate = 0xA100,
        Special_Dtr0 = 0xA300,
        Special_Initialise = 0xA500,
        Special_Randomise = 0xA700,
        Special_Compare = 0xA900,
        Special_Withdraw = 0xAB00,
        Special_SearchAddrH = 0xB100,
        Special_SearchAddrM = 0xB300,
        Special_SearchAddrL = 0xB500,
        Special_ProgramShortAddress = 0xB700,
        Special_VerifyShortAddress = 0xB900,
        Special_Dtr1 = 0xC300,
        Special_Dtr2 = 0xC500
    };

    // The byte that names the device type of an application extended command.
    enum DeviceTypeByte : uint8_t {
        DeviceType_Standard = 0,
        DeviceType_Led = 6,
        DeviceType_Colour = 8
    };

    // Answer of a question answered by YES or nothing.
    static constexpr uint8_t AnswerYes = 255;
    static constexpr uint8_t MaxShortAddress = 63;
    static constexpr uint8_t MaxGroup = 15;

    // The device types of one gear and what its colour-control queries answered.
    struct TypeOfDevice {
        std::vector<uint8_t> deviceTypes;
        uint8_t colourStatus = 0;
        uint8_t colourTypeFeatures = 0;
        uint8_t rgbwafChannelCount = 0;
        uint8_t primaryCount = 0;
    };

    // The address byte (bit 0 clear) of an address form; another form keeps the byte as
    // given. False for a short address above 63 or a group above 15, which would
    // otherwise land on other gear.
    static bool composeAddressByte(uint8_t addressForm, uint8_t address, uint8_t& addressByte);
    static uint16_t commandFrame(uint8_t addressByte, uint8_t command) {
        return static_cast<uint16_t>(((addressByte | 0x01u) << 8) | command);
    }
    static uint16_t directArcPowerFrame(uint8_t addressByte, uint8_t level) {
        return static_cast<uint16_t>(((addressByte & 0xFEu) << 8) | level);
    }
    static uint16_t specialFrame(uint16_t code, uint8_t data) {
        return static_cast<uint16_t>((code & 0xFF00u) | data);
    }

    // The request status a device returns with an answer: 0 and 143 (no answer) are a
    // success; 144 and 145 become the last error; any other value fails silently.
    static bool evaluateStatus(uint32_t status);
};
