#include "OrbDevices/OrbNet/Packets/Qor_OrbNetStampGenerator.h"

#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_System.h"

uint64_t Qor_OrbNetStampGenerator::getStamp() {
    return getStamp(Qor_System::getElapsedMilliSeconds());
}

uint64_t Qor_OrbNetStampGenerator::getStamp(uint64_t nowMs) {
    Qor_MutexLocker locker(_mutex);
    // Several stamps within one millisecond must stay distinct, not only two in a row.
    _last = (_issued && nowMs <= _last) ? _last + 1 : nowMs;
    _issued = true;
    return _last;
}
