#pragma once

#include "Dmx/Qor_DmxIoInterface.h"
#include "ObjectModel/Qor_INTERFACE.h"
#include "OrbDevices/Qor_OrbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

// Stand-alone playback of an Orb device as a show interface sees it: mode 3 plays the
// stored show, mode 2 gives the DMX lines back. The lines' IO modes are kept across it.
template <typename Interface>
class Qor_XsaDevice : public virtual Interface {
public:
    explicit Qor_XsaDevice(Qor_OrbDevice* device) : _xsaDevice(device) {}
    ~Qor_XsaDevice() override = default;

    // A second entry keeps the modes the first one saved; a refused entry gives the lines
    // their modes back, as the device still plays them live.
    bool enterStandAloneMode() override {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(_xsaDevice));
        Qor_DmxIoInterface* io = pDmxIo();
        const bool entered = _xsaDevice->getMode() == Qor_OrbDevice::Mode_StandAlone;
        if (io && !entered) {
            io->backUpDmxIoMode();
            io->setDmxIoModeUnknow();
        }
        if (_xsaDevice->setMode(Qor_OrbDevice::Mode_StandAlone)) return true;
        if (io && !entered) {
            const Qor_ErrorCode error = Qor_Object::getLastError();
            io->restoreDmxIoMode();
            Qor_Object::setErrorD(error, std::string());
        }
        return false;
    }
    bool leaveStandAloneMode() override {
        Qor_MutexLocker locker(static_cast<Qor_Device*>(_xsaDevice));
        const bool ok = _xsaDevice->setMode(Qor_OrbDevice::Mode_DmxInOut);
        if (ok) {
            if (Qor_DmxIoInterface* io = pDmxIo()) io->restoreDmxIoMode();
        }
        return ok;
    }
    bool isInStandAloneMode() override {
        return _xsaDevice->getMode() == Qor_OrbDevice::Mode_StandAlone;
    }

private:
    Qor_DmxIoInterface* pDmxIo() {
        if (!_xsaDevice->isInterfaceSupported(Qor_InterfaceType_DmxIo)) return nullptr;
        return _xsaDevice->template getInterface<Qor_InterfaceType_DmxIo>();
    }

    Qor_OrbDevice* _xsaDevice;
};
