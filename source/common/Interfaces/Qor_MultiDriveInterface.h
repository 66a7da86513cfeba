#pragma once

#include <cstdint>

#include "ObjectModel/Qor_Interface.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_ListenerManager.h"
#include "Runtime/Qor_WString.h"

class Qor_Device;
class Qor_FileManagerInterface;

// The drives of a device with more than one store, each a file manager of the device's
// list in drive order; turns the device's drive-change reports into availability
// updates and notices.
class Qor_MultiDriveInterface : public Qor_ApiObject, public Qor_Interface {
public:
    class ChangeDriveListener : public Qor_Listener {
    public:
        virtual void onDriveChanged(bool available, uint8_t drive) = 0;
    };

    explicit Qor_MultiDriveInterface(Qor_Device* device);
    ~Qor_MultiDriveInterface() override;

    virtual Qor_WString getDriveName(uint64_t drive) const = 0;
    std::string getInterfaceName() const override;

    uint64_t getDriveCount() const;
    // Null with error 23 past the last drive, 54 when the device has none.
    Qor_FileManagerInterface* getDriveInterface(uint64_t drive) const;

    void addChangeDriveListener(ChangeDriveListener* listener);
    void removeChangeDriveListener(ChangeDriveListener* listener);
    // From the device's receive path. A drive the device does not have is logged and
    // ignored.
    void emitChangeDriveReceived(uint8_t available, uint8_t drive);

private:
    Qor_Device* _device;
    Qor_ListenerManager<ChangeDriveListener> _listeners;
};
