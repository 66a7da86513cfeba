#include "OrbDevices/Qor_OrbDmxDevice.h"

#include "Dmx/Qor_DmxTuning.h"
#include "Runtime/Qor_RWLLocker.h"

Qor_OrbDmxDevice::Qor_OrbDmxDevice() : Qor_Object("Qor_OrbDmxDevice") {}

// The universes may ask their device on the way out: they go while it is still whole.
Qor_OrbDmxDevice::~Qor_OrbDmxDevice() { deleteDmxUniverses(); }

bool Qor_OrbDmxDevice::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_DmxIo) return true;
    return Qor_OrbDevice::isInterfaceSupported(type);
}

Qor_Interface* Qor_OrbDmxDevice::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_DmxIo) return static_cast<Qor_DmxIoInterface*>(this);
    return Qor_OrbDevice::getInterface(type);
}

bool Qor_OrbDmxDevice::saveDmxTuning() {
    bool anyTuning = false;
    const uint32_t count = getUniversesCount();
    for (uint32_t i = 0; i < count; ++i) {
        Qor_DmxUniverse* universe = getDmxUniverse(i);
        if (!universe || !universe->isDmxTuningSupported()) continue;
        Qor_DmxTuning* tuning = universe->getTuning();
        if (!tuning) return false;
        DMXConf conf{};
        if (!tuning->getMAB(conf.mab) || !tuning->getMBB(conf.mbb) || !tuning->getMBS(conf.mbs) ||
            !tuning->getBreak(conf.breakTime))
            return false;
        if (!setDmxSettings(i, conf)) return false;
        anyTuning = true;
    }
    if (!anyTuning) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return false;
    }
    return storeSettings(false);
}

void Qor_OrbDmxDevice::updateDmxActivityTime() {
    Qor_RWLLocker locker(&_dmxActivityLock, Qor_ReadWriteLock::Write);
    _dmxActivityTimer.reset();
}

uint64_t Qor_OrbDmxDevice::getLastDmxActivity() const {
    Qor_RWLLocker locker(&_dmxActivityLock);
    return _dmxActivityTimer.getElapsedMilliSeconds();
}
