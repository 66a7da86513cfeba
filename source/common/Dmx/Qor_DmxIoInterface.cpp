#include "Dmx/Qor_DmxIoInterface.h"

#include <algorithm>

#include "ObjectModel/Qor_Device.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

namespace {

// A device's state changes set its DMX ports' modes aside and back through this.
bool takeDmxModeStep(Qor_Interface* found, Qor_Device::DmxModeStep step) {
    auto* dmxIo = dynamic_cast<Qor_DmxIoInterface*>(found);
    if (!dmxIo) return false;
    switch (step) {
        case Qor_Device::DmxModeStep::BackUpThenSetUnknown:
            dmxIo->backUpDmxIoMode();
            dmxIo->setDmxIoModeUnknow();
            break;
        case Qor_Device::DmxModeStep::SetUnknown:
            dmxIo->setDmxIoModeUnknow();
            break;
        case Qor_Device::DmxModeStep::Restore:
            dmxIo->restoreDmxIoMode();
            break;
    }
    return true;
}

// Filled as the library loads: this source comes with every DMX I/O interface there is.
[[maybe_unused]] const bool dmxModeHookFilled = [] {
    Qor_Device::setDmxModeHook(&takeDmxModeStep);
    return true;
}();

}  // namespace

Qor_DmxIoInterface::Qor_DmxIoInterface() : Qor_Interface(Qor_InterfaceType_DmxIo) {}

Qor_DmxIoInterface::~Qor_DmxIoInterface() { deleteDmxUniverses(); }

void Qor_DmxIoInterface::deleteDmxUniverses() {
    Qor_MutexLocker locker(&_universesMutex);
    for (Qor_DmxUniverse*& universe : _universes) {
        delete universe;
        universe = nullptr;
    }
    _universes.clear();
}

std::string Qor_DmxIoInterface::getInterfaceName() const { return "DMX512 Input/Output"; }

Qor_DmxUniverse* Qor_DmxIoInterface::buildDmxUniverse(uint32_t) { return nullptr; }

uint32_t Qor_DmxIoInterface::getUniversesCount() { return 0; }

bool Qor_DmxIoInterface::setDmxIoMode() { return pNotSupported(); }

bool Qor_DmxIoInterface::saveDmxTuning() { return pNotSupported(); }

bool Qor_DmxIoInterface::waitForPendingDmxOut(uint64_t) { return true; }

// A universe is built outside the table's lock: a model's build may need the device lock, which
// the closing paths hold while they walk the table.
Qor_DmxUniverse* Qor_DmxIoInterface::pSlot(uint32_t index, bool build) {
    const uint32_t count = getUniversesCount();
    {
        Qor_MutexLocker locker(&_universesMutex);
        if (_universes.size() < count) _universes.resize(count, nullptr);
        if (index >= _universes.size()) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return nullptr;
        }
        if (!build || _universes[index]) return _universes[index];
    }
    Qor_DmxUniverse* made = buildDmxUniverse(index);
    Qor_MutexLocker locker(&_universesMutex);
    if (index >= _universes.size()) {
        delete made;
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    // Another caller may have built it meanwhile: the first one stays.
    if (_universes[index]) {
        delete made;
    } else {
        _universes[index] = made;
    }
    return _universes[index];
}

Qor_DmxUniverse* Qor_DmxIoInterface::getDmxUniverse(uint32_t index) { return pSlot(index, true); }

Qor_DmxUniverse* Qor_DmxIoInterface::pGetDmxUniverse(uint32_t index) { return pSlot(index, false); }

bool Qor_DmxIoInterface::areAllPortsFemale() {
    const uint32_t count = getUniversesCount();
    for (uint32_t i = 0; i < count; ++i) {
        Qor_DmxUniverse* universe = getDmxUniverse(i);
        if (universe && universe->getIoGenders().count(Qor_DmxUniverse::IoGender_XlrMale))
            return false;
    }
    return true;
}

std::list<Qor_DmxUniverse*> Qor_DmxIoInterface::whichUniversesAreRdmCompatible() {
    std::list<Qor_DmxUniverse*> compatible;
    const uint32_t count = getUniversesCount();
    for (uint32_t i = 0; i < count; ++i) {
        Qor_DmxUniverse* universe = getDmxUniverse(i);
        if (universe && universe->isIoModeSupported(Qor_DmxUniverse::IoMode_Rdm))
            compatible.push_back(universe);
    }
    return compatible;
}

void Qor_DmxIoInterface::backUpDmxIoMode() {
    Qor_MutexLocker locker(&_universesMutex);
    _savedIoModes.clear();
    for (const Qor_DmxUniverse* universe : _universes)
        _savedIoModes.push_back(universe ? universe->getIoMode() : Qor_DmxUniverse::IoMode_NotSet);
}

void Qor_DmxIoInterface::setDmxIoModeUnknow() {
    Qor_MutexLocker locker(&_universesMutex);
    for (Qor_DmxUniverse* universe : _universes)
        if (universe) universe->pForgetIoMode();
}

void Qor_DmxIoInterface::restoreDmxIoMode() {
    std::vector<Qor_DmxUniverse*> universes;
    {
        Qor_MutexLocker locker(&_universesMutex);
        universes = _universes;
    }
    const size_t count = std::min(universes.size(), _savedIoModes.size());
    for (size_t i = 0; i < count; ++i) {
        if (universes[i] && _savedIoModes[i] != Qor_DmxUniverse::IoMode_NotSet)
            universes[i]->setIoMode(_savedIoModes[i]);
    }
}

void Qor_DmxIoInterface::addDmxIoConfigurationChangeListener(
    Qor_DmxIoConfigurationChangeListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_DmxIoInterface::removeDmxIoConfigurationChangeListener(
    Qor_DmxIoConfigurationChangeListener* listener) {
    _listeners.removeListener(listener);
}

void Qor_DmxIoInterface::emitOnDmxIoConfigurationChange(Qor_Device* device) {
    _listeners.emitListener(&Qor_DmxIoConfigurationChangeListener::onDmxIoConfigurationChange,
                            device);
}
