/*
 * Sets the error before returning false, so an operation can return this call's result directly.
 */
#include "ObjectModel/Qor_Interface.h"

#include "Runtime/Qor_Object.h"

bool Qor_Interface::pNotSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
