#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HardwareLink/OutputNoticeSlot.h"

namespace Qorvane {
class Qor_Device;
}

namespace Plendra {

// A device of the side menu's list.
class ShellDevice {
public:
    virtual ~ShellDevice() = default;
    virtual std::string name() = 0;  // "" when it has none
    virtual int64_t typeId() = 0;
    virtual bool isOpen() = 0;
    // False with the code in the calling thread's last error.
    virtual bool open() = 0;
    virtual void close() = 0;
    // Used by the next open only.
    virtual void setCredential(const std::string& password) = 0;
    // The device's identity across searches, which make new objects for the devices they find
    // again; "" when it has none.
    virtual std::string uid() { return ""; }
    // The library's device behind this one, for the information popover; none by default.
    virtual std::shared_ptr<Qorvane::Qor_Device> libraryDevice() { return nullptr; }
};

// What the shell uses of the hardware library and of the hardware link.
class ShellLibrary {
public:
    virtual ~ShellLibrary() = default;
    virtual int64_t deviceCount() = 0;
    virtual std::shared_ptr<ShellDevice> device(int64_t index) = 0;
    virtual void refreshNetworksList() = 0;
    virtual bool isLanAvailable() = 0;
    virtual int64_t lastError() = 0;
    virtual std::string lastErrorDescription() = 0;
    virtual std::string versionName() = 0;

    // The hardware link's list: emptied by every enumeration it starts.
    virtual std::vector<std::shared_ptr<ShellDevice>> listedDevices() = 0;
    // Appends the device and registers the link, once, as its state listener.
    virtual void listDevice(const std::shared_ptr<ShellDevice>& device) = 0;
    virtual void unregisterLink(const std::shared_ptr<ShellDevice>& device) = 0;
    virtual void setCurrentDevice(const std::shared_ptr<ShellDevice>& device) = 0;
    virtual std::shared_ptr<ShellDevice> currentDevice() = 0;
    virtual bool startEnumeration() = 0;
    // Where the link tells, on a library thread, that the live output's device is gone and
    // that it is open again; there before the link is made.
    virtual OutputNoticeSlot& outputNotices() = 0;
};

class QorManager;

// The real one: Qorvane's library object and the process's hardware link, whose output
// notices are `notices`.
std::shared_ptr<ShellLibrary> makeQorShellLibrary(QorManager& link, OutputNoticeSlot& notices);

}  // namespace Plendra
