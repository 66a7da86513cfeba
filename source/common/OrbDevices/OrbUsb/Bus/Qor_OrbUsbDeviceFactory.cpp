/*
 * Chooses and calls the function that builds the device object for a USB connection. Models
 * register a creator under a product id and variant; create checks the vendor and product ids,
 * reads the serial number or release where the id alone does not settle the matter, then looks up
 * the creator. A null result comes with no explanation of its own, so callers consult the last
 * error.
 */
#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <utility>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbBus.h"
#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfert.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "Runtime/Qor_Debug.h"

namespace {

// An id must be listed here as well as registered: create and getSupportOfDevice both turn away
// ids outside this table, whatever the registry holds.
constexpr uint16_t TablePids[] = {
    0x101, 0x201, 0x301, 0x302, 0x303, 0x400, 0x401, 0x410, 0x411, 0x420, 0x421,
    0x430, 0x431, 0x440, 0x441, 0x450, 0x451, 0x460, 0x461, 0x470, 0x471, 0x480,
    0x481, 0x500, 0x501, 0x510, 0x511, 0x520, 0x521, 0x530, 0x531, 0x540, 0x541,
    0x570, 0x571, 0x580, 0x581, 0x590, 0x591, 0x600, 0x601, 0x610, 0x611, 0x620,
    0x621, 0x630, 0x631, 0x640, 0x641, 0x643, 0x650, 0x651, 0x653, 0x670, 0x671};

struct Registry {
    std::mutex lock;
    std::map<std::pair<uint16_t, int>, Qor_OrbUsbDeviceFactory::Creator> creators;
};

// The instance is built on first use, so models can register from static initialisers of other
// files in any order.
Registry& registry() {
    static Registry instance;
    return instance;
}

// Copies the creator out under the lock and leaves the call to create, so a creator may use the
// registry itself without blocking on the mutex.
Qor_OrbUsbDeviceFactory::Creator creatorFor(uint16_t pid, int variant) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    auto it = r.creators.find({pid, variant});
    return it == r.creators.end() ? nullptr : it->second;
}

void pLog(const Qor_OrbUsbBus* bus, const std::string& text) {
    Qor_Debug::writeErrorLine(bus, "Qor_OrbUsbBus::factoryUsbDevice", text);
}

}  // namespace

void Qor_OrbUsbDeviceFactory::registerModel(uint16_t pid, Creator creator, Variant variant) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    // Registering the same product id and variant again replaces the earlier creator.
    r.creators[{pid, variant}] = creator;
}

void Qor_OrbUsbDeviceFactory::unregisterModel(uint16_t pid, Variant variant) {
    Registry& r = registry();
    std::lock_guard<std::mutex> guard(r.lock);
    r.creators.erase({pid, variant});
}

bool Qor_OrbUsbDeviceFactory::isTablePid(unsigned pid) {
    return std::find(std::begin(TablePids), std::end(TablePids), pid) != std::end(TablePids);
}

bool Qor_OrbUsbDeviceFactory::isIgnoredPid(unsigned pid) {
    return pid == 0x550 || pid == 0x551 || pid == 0x561;
}

Qor_Device* Qor_OrbUsbDeviceFactory::create(const std::shared_ptr<Qor_UsbTransfert>& transfer,
                                            Qor_OrbUsbBus* bus) {
    if (!transfer) return nullptr;
    const unsigned vid = transfer->getVid();
    if (vid != Qor_OrbUsbConstantes::ORB_USB_VENDOR_ID) {
        pLog(bus,
             " try to create a USB device with a wrong VID: return Null " + std::to_string(vid));
        return nullptr;
    }
    const unsigned pid = transfer->getPid();
    // Returns without setting an error or writing to the log, unlike an unknown id.
    if (isIgnoredPid(pid)) return nullptr;
    if (!isTablePid(pid)) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalError, "unknown PID:VID");
        pLog(bus, " try to create a USB device with a wrong PID:VID:, return Null, Pid = " +
                      std::to_string(pid) + ", Vid= " + std::to_string(vid));
        return nullptr;
    }
    int variant = Variant_Main;
    if (pid == 0x401) {
        std::string serial;
        {
            // The block ends the look before the creator runs, so the connection is no longer held
            // open by this check.
            Qor_UsbTransfert::Look look(*transfer);
            if (!look.isOpen()) return nullptr;
            serial = transfer->getSerialNumber();
        }
        if (serial.empty()) return nullptr;
        bool ok = false;
        const unsigned value = Qor_UsbTransfert::readHexSerial(serial, &ok);
        if (!ok) return nullptr;
        // A value of 999 is refused as not supported, while 1000 goes on to the main variant.
        if (value < 1000) {
            QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
            return nullptr;
        }
    } else if (pid == 0x541) {
        uint16_t release = 0;
        {
            Qor_UsbTransfert::Look look(*transfer);
            if (!look.isOpen()) return nullptr;
            release = transfer->getBcdReleaseNumber();
        }
        // Release 0x8F selects the transition variant, 0x90 and above the main one.
        if (release < 0x90) variant = Variant_Transition;
    }
    // The cast loses nothing, because the id has already been matched against the 16-bit table.
    Creator creator = creatorFor(static_cast<uint16_t>(pid), variant);
    if (!creator) {
        // The model of this row is not part of this build.
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return nullptr;
    }
    return creator(transfer, bus);
}
