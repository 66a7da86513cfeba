/*
 * Adapts the Qor library and the link manager to the device interface the menu works with. Single
 * devices by index, the count, the networks and the error texts come straight from the library,
 * while the device list, the current device and the enumeration go through the link, so the two
 * views need not agree at a given moment. Devices going out pass through wrap and devices coming
 * in through unwrap, which keeps library types out of the menu's comparisons. The wrapper map is
 * shared by all callers and has its own lock.
 */
#include <map>
#include <mutex>

#include "HardwareLink/QorLinkedDevice.h"
#include "HardwareLink/QorManager.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Shell/ShellLibrary.h"

namespace Plendra {
namespace {

class QorShellDevice : public ShellDevice {
public:
    // The identity is read while the library knows the device: a forgotten one answers none.
    explicit QorShellDevice(std::shared_ptr<Qorvane::Qor_Device> device)
        : m_device(std::move(device)), m_uid(m_device->getUID()) {}
    // A device the library has forgotten keeps the name its row showed.
    std::string name() override {
        // The library is asked before the lock is taken, so the mutex guards only m_name and is
        // not held during the library call. An empty answer leaves the last name in place; until a
        // first non-empty one arrives the result is empty.
        std::string name = m_device->getDeviceName();
        std::lock_guard<std::mutex> lock(m_nameMutex);
        if (!name.empty()) m_name = name;
        return m_name;
    }
    int64_t typeId() override { return static_cast<int64_t>(m_device->getDeviceTypeId()); }
    bool isOpen() override { return m_device->isOpen(); }
    bool open() override { return m_device->open(true); }
    void close() override { m_device->close(); }
    void setCredential(const std::string& password) override { m_device->setCredential(password); }
    const std::shared_ptr<Qorvane::Qor_Device>& device() const { return m_device; }
    std::shared_ptr<Qorvane::Qor_Device> libraryDevice() override { return m_device; }
    std::string uid() override { return m_uid; }

private:
    // Declared before m_uid, whose initialiser reads it: members are built in declaration order.
    std::shared_ptr<Qorvane::Qor_Device> m_device;
    const std::string m_uid;
    std::mutex m_nameMutex;
    std::string m_name;
};

class QorShellLibrary : public ShellLibrary {
public:
    QorShellLibrary(QorManager& link, OutputNoticeSlot& notices)
        : m_link(link), m_notices(notices) {}
    int64_t deviceCount() override { return qor().getDeviceCount(); }
    std::shared_ptr<ShellDevice> device(int64_t index) override {
        // The cast turns a negative index into a huge one, -1 into 4294967295, so keeping the
        // index in range is the caller's part.
        auto device = qor().getDevice(static_cast<uint32_t>(index));
        return device ? wrap(device) : nullptr;
    }
    void refreshNetworksList() override { qor().refreshNetworksList(); }
    bool isLanAvailable() override { return qor().isLanAvailable(); }
    int64_t lastError() override { return qor().getLastError(); }
    std::string lastErrorDescription() override { return qor().getLastErrorDescription(); }
    std::string versionName() override { return Qorvane::Qor::getVersionName(); }

    std::vector<std::shared_ptr<ShellDevice>> listedDevices() override {
        std::vector<std::shared_ptr<ShellDevice>> list;
        // The list follows the link's order, and linked devices of another kind than
        // QorLinkedDevice are skipped.
        for (const auto& linked : m_link.devices())
            if (auto* qorDevice = dynamic_cast<QorLinkedDevice*>(linked.get()))
                list.push_back(wrap(qorDevice->device()));
        return list;
    }
    void listDevice(const std::shared_ptr<ShellDevice>& device) override {
        const auto& qorDevice = unwrap(device);
        if (!qorDevice) return;
        m_link.addDevice(qorDevice);
        // Removing before adding keeps a device that is listed again from being given the same
        // listener a second time.
        qorDevice->removeDeviceStateChangeListener(m_link.deviceStateListener());
        qorDevice->addDeviceStateChangeListener(m_link.deviceStateListener());
    }
    void unregisterLink(const std::shared_ptr<ShellDevice>& device) override {
        if (const auto& qorDevice = unwrap(device))
            qorDevice->removeDeviceStateChangeListener(m_link.deviceStateListener());
    }
    void setCurrentDevice(const std::shared_ptr<ShellDevice>& device) override {
        // A null device, or one that is not a QorShellDevice, reaches the link as null.
        m_link.setCurrentDevice(unwrap(device));
    }
    std::shared_ptr<ShellDevice> currentDevice() override {
        auto device = m_link.currentDevice();
        return device ? wrap(device) : nullptr;
    }
    bool startEnumeration() override { return m_link.startEnumeration(); }
    OutputNoticeSlot& outputNotices() override { return m_notices; }

private:
    static Qorvane::Qor& qor() { return Qorvane::Qor::libQRV(); }
    // Returns a reference into the wrapper, valid while the caller holds the device; the static
    // null gives the failed cast something lasting to refer to.
    static const std::shared_ptr<Qorvane::Qor_Device>& unwrap(
        const std::shared_ptr<ShellDevice>& device) {
        static const std::shared_ptr<Qorvane::Qor_Device> none;
        auto* shell = dynamic_cast<QorShellDevice*>(device.get());
        return shell ? shell->device() : none;
    }
    // One wrapper per library device, so the menu can compare devices by pointer.
    std::shared_ptr<ShellDevice> wrap(const std::shared_ptr<Qorvane::Qor_Device>& device) {
        // One lock covers lookup and creation, so two threads meeting a new device at once get the
        // same wrapper. Each wrapper owns its device, so an address used as a key cannot pass to
        // another device while its entry stands.
        std::lock_guard<std::mutex> lock(m_mutex);
        auto& slot = m_wrappers[device.get()];
        if (!slot || slot->device() != device) slot = std::make_shared<QorShellDevice>(device);
        return slot;
    }

    QorManager& m_link;
    OutputNoticeSlot& m_notices;
    std::mutex m_mutex;
    std::map<const void*, std::shared_ptr<QorShellDevice>> m_wrappers;
};

}  // namespace

// Both arguments are kept by reference and must outlive the returned library.
std::shared_ptr<ShellLibrary> makeQorShellLibrary(QorManager& link, OutputNoticeSlot& notices) {
    return std::make_shared<QorShellLibrary>(link, notices);
}

}  // namespace Plendra
