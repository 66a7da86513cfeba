#include "Qorvane/Interfaces/Qor_DmxUniverse.h"

#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

bool Qor_DmxUniverse::isIoModeSupported(Qor_IoMode mode) const {
    return Qor_DmxUniverse_isIoModeSupported(handle, static_cast<int32_t>(mode)) != 0;
}

Qor_DmxUniverse::Qor_IoMode Qor_DmxUniverse::getIoMode() const {
    const int32_t raw = Qor_DmxUniverse_getIoMode(handle);
    // The library answers 0 for a universe that did not exist: not an input.
    if (handle == QOR_NO_HANDLE || raw < 0 ||
        raw > static_cast<int32_t>(Qor_IoMode::qor_EventInput))
        return Qor_IoMode::qor_NotSet;
    return static_cast<Qor_IoMode>(raw);
}

bool Qor_DmxUniverse::setIoMode(Qor_IoMode mode) {
    return Qor_DmxUniverse_setIoMode(handle, static_cast<int32_t>(mode)) != 0;
}

bool Qor_DmxUniverse::isSupportDmxTuning() const {
    return Qor_DmxUniverse_isSuportDmxTuning(handle) != 0;
}

void Qor_DmxUniverse::getTuning() const { Qor_DmxUniverse_getTuning(handle); }

int32_t Qor_DmxUniverse::getChannelCount(int64_t index) const {
    if (index < 0 || index > int64_t{UINT32_MAX}) return 0;
    return static_cast<int32_t>(
        Qor_DmxUniverse_getChannelCount(dmxIo, static_cast<uint32_t>(index)));
}

Qor_DmxUniverse::Qor_IoGender Qor_DmxUniverse::getIoGender() const {
    const int32_t raw = Qor_DmxUniverse_getIoGender(handle);
    if (handle == QOR_NO_HANDLE || (raw != 0 && raw != 1)) return Qor_IoGender::qor_Unknown;
    return static_cast<Qor_IoGender>(raw);
}

int64_t Qor_DmxUniverse::getDroppedTrameCount() const {
    return static_cast<int64_t>(Qor_DmxUniverse_getDroppedTrameCount(handle));
}

int64_t Qor_DmxUniverse::getTrameCount() const {
    return static_cast<int64_t>(Qor_DmxUniverse_getTrameCount(handle));
}

double Qor_DmxUniverse::getDroppedTrameRate() const {
    return Qor_DmxUniverse_getDroppedTrameRate(handle);
}

void Qor_DmxUniverse::resetTrameStatistic() { Qor_DmxUniverse_resetTrameStatistic(handle); }

uint64_t Qor_DmxUniverse::getOwnerDevice() const { return Qor_DmxUniverse_getOwnerDevice(handle); }

int32_t Qor_DmxUniverse::getIndexInDevice() const {
    return static_cast<int32_t>(Qor_DmxUniverse_getIndexInDevice(handle));
}

bool Qor_DmxUniverse::sendDMX(const Qor_DmxSecurisedBuffer& buffer) {
    return Qor_DmxUniverse_sendDmx(handle, buffer.getHandle()) != 0;
}

}  // namespace Qorvane
