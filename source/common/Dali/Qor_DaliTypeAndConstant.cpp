#include "Qor_DaliTypeAndConstant.h"

#include "Runtime/Qor_Object.h"

bool Qor_DaliTypeAndConstant::composeAddressByte(uint8_t addressForm, uint8_t address,
                                                 uint8_t& addressByte) {
    switch (addressForm) {
        case Address_Individual:
            if (address > MaxShortAddress) break;
            addressByte = static_cast<uint8_t>(address << 1);
            return true;
        case Address_Group:
            if (address > MaxGroup) break;
            addressByte = static_cast<uint8_t>(0x80u | (address << 1));
            return true;
        case Address_Broadcast:
            addressByte = 0xFE;
            return true;
        default:
            addressByte = address;
            return true;
    }
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "DALI address " + std::to_string(address));
    return false;
}

bool Qor_DaliTypeAndConstant::evaluateStatus(uint32_t status) {
    switch (status) {
        case 0:
        case Qor_Error_DALI_NoAnswer:
            return true;
        case Qor_Error_DALI_AnswerTooEarly:
        case Qor_Error_DALI_BadAnswerFrame:
            QOR_SET_ERROR(static_cast<Qor_ErrorCode>(status), "");
            return false;
        default:
            return false;
    }
}
