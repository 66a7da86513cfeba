/*
 * Takes the enumeration lock, but gives it back if its bus has retired.
 */
#include "ObjectModel/Qor_EnumerationLock.h"

#include <string>

#include "Runtime/Qor_Object.h"

bool Qor_EnumerationLock::lockLive() {
    if (!lock()) return false;
    // Tested only once held, since the bus can retire during the wait.
    if (!_retired.load()) return true;
    unlock();
    QOR_SET_ERROR(Qor_Error_Qor_DeviceDisconnected, "the bus is gone");
    return false;
}
