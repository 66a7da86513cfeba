#include "Interfaces/Qor_MultiDriveInterface.h"

#include "Interfaces/Qor_FileManagerInterface.h"
#include "ObjectModel/Qor_Device.h"

namespace {
void raise(Qor_ErrorCode code) {
    Qor_Object::setErrorD(code, std::string(), false,
                          "source/common/Interfaces/Qor_MultiDriveInterface", 0);
}
}  // namespace

Qor_MultiDriveInterface::Qor_MultiDriveInterface(Qor_Device* device)
    : Qor_Interface(Qor_InterfaceType_MultiDrive), _device(device) {}

Qor_MultiDriveInterface::~Qor_MultiDriveInterface() = default;

std::string Qor_MultiDriveInterface::getInterfaceName() const { return "MultiDrive"; }

uint64_t Qor_MultiDriveInterface::getDriveCount() const {
    return _device ? _device->fileManagerInterfaces().size() : 0;
}

Qor_FileManagerInterface* Qor_MultiDriveInterface::getDriveInterface(uint64_t drive) const {
    const uint64_t count = getDriveCount();
    if (drive > count) {
        raise(Qor_Error_OutOfBoundsParameter);
        return nullptr;
    }
    if (count == 0) {
        raise(Qor_Error_Qor_InternalError);
        return nullptr;
    }
    if (drive == count) {
        raise(Qor_Error_OutOfBoundsParameter);
        return nullptr;
    }
    return _device->fileManagerInterfaces()[drive];
}

void Qor_MultiDriveInterface::addChangeDriveListener(ChangeDriveListener* listener) {
    if (listener) _listeners.addListener(listener);
}

void Qor_MultiDriveInterface::removeChangeDriveListener(ChangeDriveListener* listener) {
    _listeners.removeListener(listener);
}

void Qor_MultiDriveInterface::emitChangeDriveReceived(uint8_t available, uint8_t drive) {
    Qor_FileManagerInterface* store = getDriveInterface(drive);
    if (!store) {
        Qor_Object::Qor_StaticWarningStream("[Qor_MultiDriveInterface]")
            << "[Qor_MultiDriveInterface::emitChangeDriveReceived] report for drive "
            << unsigned(drive) << " of " << getDriveCount() << " ignored" << std::endl;
        return;
    }
    store->setIsAvailable(available != 0);
    // For a FAT store also a medium change: the next mount reads the new card.
    store->invalidateStatusCache();
    _listeners.emitListener(&ChangeDriveListener::onDriveChanged, available != 0, drive);
}
