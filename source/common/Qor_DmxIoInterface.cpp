/*
 * Keeps a device's DMX universes in a slot list that is filled on first use and emptied when the
 * interface goes. Lookups go through pSlot, which sizes the list, checks the index and builds the
 * universe if asked. The mode backup, reset and restore work on the slots by position. Defaults
 * here describe a device with no universes, and device classes override them.
 */
#include "Qor_DmxIoInterface.h"

#include <algorithm>

#include "Qor_MutexLocker.h"
#include "Qor_Object.h"

Qor_DmxIoInterface::Qor_DmxIoInterface() : Qor_Interface(Qor_InterfaceType_DmxIo) {}

Qor_DmxIoInterface::~Qor_DmxIoInterface() { deleteDmxUniverses(); }

void Qor_DmxIoInterface::deleteDmxUniverses() {
    Qor_MutexLocker locker(&_universesMutex);
    for (Qor_DmxUniverse*& universe : _universes) {
        delete universe;
        universe = nullptr;
    }
    // With the slots gone, a later getDmxUniverse sizes the list again and builds new universes.
    _universes.clear();
}

std::string Qor_DmxIoInterface::getInterfaceName() const { return "DMX512 Input/Output"; }

Qor_DmxUniverse* Qor_DmxIoInterface::buildDmxUniverse(uint32_t) { return nullptr; }

uint32_t Qor_DmxIoInterface::getUniversesCount() { return 0; }

bool Qor_DmxIoInterface::setDmxIoMode() { return pNotSupported(); }

bool Qor_DmxIoInterface::saveDmxTuning() { return pNotSupported(); }

// The base has no output queue, so there is nothing to wait for and the wait counts as done.
bool Qor_DmxIoInterface::waitForPendingDmxOut(uint64_t) { return true; }

// Both getUniversesCount and buildDmxUniverse run with _universesMutex held, which keeps two
// threads from building the same slot twice; overrides must allow for that.
Qor_DmxUniverse* Qor_DmxIoInterface::pSlot(uint32_t index, bool build) {
    Qor_MutexLocker locker(&_universesMutex);
    const uint32_t count = getUniversesCount();
    // The list grows but does not shrink here, so universes already handed out stay in place if
    // the count drops.
    if (_universes.size() < count) _universes.resize(count, nullptr);
    if (index >= _universes.size()) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
        return nullptr;
    }
    // A build that returns null leaves the slot empty, and the next building lookup tries again.
    if (build && !_universes[index]) _universes[index] = buildDmxUniverse(index);
    return _universes[index];
}

Qor_DmxUniverse* Qor_DmxIoInterface::getDmxUniverse(uint32_t index) { return pSlot(index, true); }

Qor_DmxUniverse* Qor_DmxIoInterface::pGetDmxUniverse(uint32_t index) { return pSlot(index, false); }

// True when there are no universes; one that cannot be built is skipped rather than counted as
// male.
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
    _savedIoModes.clear();
    // Walks the existing slots without building any; an empty slot still gets an entry, so both
    // lists keep the same positions.
    for (const Qor_DmxUniverse* universe : _universes)
        _savedIoModes.push_back(universe ? universe->getIoMode() : Qor_DmxUniverse::IoMode_NotSet);
}

void Qor_DmxIoInterface::setDmxIoModeUnknow() {
    for (Qor_DmxUniverse* universe : _universes)
        if (universe) universe->pForgetIoMode();
}

void Qor_DmxIoInterface::restoreDmxIoMode() {
    // The slot list may have changed length since the backup; positions found in just one of the
    // lists are left alone.
    const size_t count = std::min(_universes.size(), _savedIoModes.size());
    for (size_t i = 0; i < count; ++i) {
        if (_universes[i] && _savedIoModes[i] != Qor_DmxUniverse::IoMode_NotSet)
            _universes[i]->setIoMode(_savedIoModes[i]);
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
