/*
 * Defaults without a transport: rdmSend ignores its frame and sets the error before returning
 * false.
 */
#include "Qor_Rdm.h"

#include "Qor_Object.h"

uint32_t Qor_Rdm::getRdmProductUid() { return 0; }

bool Qor_Rdm::rdmSend(const std::vector<uint8_t>&) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Rdm::rdmWaitPreviousFrameSend() { return true; }
