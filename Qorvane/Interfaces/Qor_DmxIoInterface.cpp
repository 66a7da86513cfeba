#include "Qorvane/Interfaces/Qor_DmxIoInterface.h"

#include "Qorvane/Qor_InterfaceFactory.h"
#include "Qorvane/Qor_Text.h"
#include "Wrapper/C/Qor_C_wrapper.h"

namespace Qorvane {

namespace {
const Qor_InterfaceFactory::Registration registration{
    Qor_InterfaceType::DmxIo,
    [](uint64_t handle) { return std::make_shared<Qor_DmxIoInterface>(handle); }};
}  // namespace

std::string Qor_DmxIoInterface::getInterfaceName() const {
    return Qor_Text::takeBuffer(Qor_DmxIoInterface_getInterfaceName(handle));
}

int32_t Qor_DmxIoInterface::getUniversesCount() const {
    return static_cast<int32_t>(Qor_DmxIoInterface_getUniversesCount(handle));
}

bool Qor_DmxIoInterface::areAllPortsFemale() const {
    return Qor_DmxIoInterface_areAllPortsFemale(handle) != 0;
}

std::shared_ptr<Qor_DmxUniverse> Qor_DmxIoInterface::getDmxUniverse(int64_t index) const {
    // Indexes travel as signed 32-bit numbers; the library refuses a negative one (23).
    if (index < INT32_MIN || index > INT32_MAX)
        return std::make_shared<Qor_DmxUniverse>(QOR_NO_HANDLE, handle);
    return std::make_shared<Qor_DmxUniverse>(
        Qor_DmxIoInterface_getDMXUniverse(handle, static_cast<uint32_t>(index)), handle);
}

int32_t Qor_DmxIoInterface::operatorr(int32_t index) const {
    return Qor_DmxIoInterface_operator(handle, static_cast<uint32_t>(index));
}

bool Qor_DmxIoInterface::setDmxIoMode() { return Qor_DmxIoInterface_setDmxIoMode(handle) != 0; }

void Qor_DmxIoInterface::backupDmxIoMode() { Qor_DmxIoInterface_backupDmxIoMode(handle); }

void Qor_DmxIoInterface::restoreDmxIoMode() { Qor_DmxIoInterface_restoreDmxIoMode(handle); }

void Qor_DmxIoInterface::setDmxIoModeUnknow() { Qor_DmxIoInterface_setDmxIoModeUnknow(handle); }

bool Qor_DmxIoInterface::saveDmxTuning() { return Qor_DmxIoInterface_saveDmxTuning(handle) != 0; }

void Qor_DmxIoInterface::addDmxIoConfigurationChangeListener() {
    Qor_DmxIoInterface_addDmxIoConfigurationChangeListener(handle);
}

void Qor_DmxIoInterface::removeDmxIoConfigurationChangeListener() {
    Qor_DmxIoInterface_removeDmxIoConfigurationChangeListener(handle);
}

}  // namespace Qorvane
