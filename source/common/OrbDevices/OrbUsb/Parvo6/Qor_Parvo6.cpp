/*
 * Implements the shared part of the Parvo 6 devices: reading identity and show memory through
 * vendor requests, start-up, and an output-only universe. initialize loads the identity once
 * through isConfigUpToDate, then runs the base class's part and, when full, selects the DMX mode.
 * Operations these devices do not have end in one helper that sets the error. Device calls that
 * touch the hardware or the cached record take the device lock first.
 */
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6.h"

#include <cstring>
#include <new>

#include "Ressources/Qor_Ressources.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
// Returns false so that a refusing method can set the error and return in one statement.
bool notSupported() {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
}  // namespace

Qor_Parvo6::Qor_Parvo6(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_OrbUsbDevice(std::move(transfer), bus) {}

Qor_Parvo6::~Qor_Parvo6() = default;

// The return type is deduced, so this definition has to stand before any use of the function.
const auto& Qor_Parvo6::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::fromBase(Qor_InterfaceType_DmxIo),
        Table::fromBase(Qor_InterfaceType_OrbSettings, &Table::never),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo6, Qor_OrbUsbDevice, get);

// The address only selects a request code and is not sent: 0x3FC0 becomes 0x3F and 0x2300 becomes
// 0x23. The match is exact, so 0x2301 is refused, and a read cannot start in the middle of an
// area.
bool Qor_Parvo6::ReadFlash(uint32_t address, uint32_t length, uint8_t* buffer) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    uint8_t request = 0;
    if (address == IdentityAddress)
        request = RequestIdentity;
    else if (address == ShowAddress)
        request = RequestShowRead;
    else
        return false;
    uint32_t count = 0;
    if (!readVendorRequest(request, 0, 0, buffer, length, &count, RequestTimeoutMs)) return false;
    // The bytes after a short read are not the flash's.
    if (count < length) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short flash read");
        return false;
    }
    return true;
}

bool Qor_Parvo6::ReadSerialAndProduct() {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    uint8_t block[IdentitySize] = {};
    if (!ReadFlash(IdentityAddress, IdentitySize, block)) return false;
    // The two numbers have opposite byte orders. The product code has its lowest byte first: 01 02
    // 00 00 gives 0x201. The serial at offset 32 has its highest byte first: 00 01 E2 40 gives
    // 0x1E240, or 123456.
    pSetHwProductCode(static_cast<uint32_t>(block[0]) | static_cast<uint32_t>(block[1]) << 8 |
                      static_cast<uint32_t>(block[2]) << 16 |
                      static_cast<uint32_t>(block[3]) << 24);
    pSetSerialNumber(static_cast<uint32_t>(block[32]) << 24 |
                     static_cast<uint32_t>(block[33]) << 16 |
                     static_cast<uint32_t>(block[34]) << 8 | block[35]);
    return true;
}

bool Qor_Parvo6::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    // Once loaded, the record is not read again, whatever the reload argument says. A failed load
    // leaves the flag false, so the next call tries again.
    if (_configUpToDate) return true;
    if (!Qor_Device::isCommunicationOpen() || !ReadSerialAndProduct()) return false;
    // The identity block supplies no name or password here, so both are blanked rather than left
    // with old content.
    std::memset(_name, 0, sizeof _name);
    std::memset(_password, 0, sizeof _password);
    _configUpToDate = true;
    return true;
}

bool Qor_Parvo6::initialize(bool full) {
    if (!isConfigUpToDate(full)) return false;
    if (!Qor_OrbUsbDevice::initialize(full)) return false;
    return full ? setDmxIoMode() : true;
}

uint16_t Qor_Parvo6::getDeviceFirmwareVersion() const {
    const uint32_t number = Qor_OrbDevice::getDeviceFirmwareVersion();
    // Packs the last three decimal digits into four bits each, so the result compares with
    // constants such as 0x114. Higher digits are dropped: 1234 gives 0x234.
    return static_cast<uint16_t>((number / 100 % 10) << 8 | (number / 10 % 10) << 4 |
                                 (number % 10));
}

std::string Qor_Parvo6::getSVG() const {
    static const std::string picture = [] {
        Qor_Ressources* store = Qor_Ressources::getInstance();
        return store ? store->readStringRessource("images.xrc", "B2.svg") : std::string();
    }();
    return picture;
}

bool Qor_Parvo6::updateFirmware(Qor_FirmwareChannel) { return notSupported(); }
bool Qor_Parvo6::getRawConfiguration(std::vector<uint8_t>&) { return notSupported(); }
bool Qor_Parvo6::storeSettings(bool) { return notSupported(); }
bool Qor_Parvo6::restoreDefaultSettings(bool) { return notSupported(); }
bool Qor_Parvo6::pGetHardwareUID(uint32_t[4]) { return notSupported(); }
int64_t Qor_Parvo6::getLibraryFirmwareDate(Qor_FirmwareChannel) const {
    // The 0 returned goes with the error set here.
    notSupported();
    return 0;
}

using Universe = Qor_Parvo6::Qor_Parvo6DmxUniverse;

// The window starts closed: the first 25 ms after construction hold frames back too.
Universe::Qor_Parvo6DmxUniverse(Qor_Parvo6* device, const DongleInfo& info)
    : Qor_UsbPacedDmxUniverse(info, device, 0, OutEndpoint,
                              "[Qor_Parvo6::Qor_Parvo6DmxUniverse::sendDmx]syncBulkTransfer failed",
                              true) {}

Universe::~Qor_Parvo6DmxUniverse() = default;

bool Universe::setIoMode(Qor_IoMode mode) {
    Qor_MutexLocker locker(pDeviceMutex());
    if (!getUsbDevice()->checkAll(false, false)) return false;
    // The universe may change direction only while the device is in DMX mode; in another mode this
    // is a usage error.
    if (getUsbDevice()->getMode() != Qor_OrbDevice::Mode_DmxInOut) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    // Tested before the support check, so repeating the current mode succeeds with no further
    // work.
    if (getIoMode() == mode) return true;
    if (!isIoModeSupported(mode)) return notSupported();
    return Qor_UsbPacedDmxUniverse::setIoMode(mode);
}

bool Universe::receiveDmx(Qor_DmxSecuredBuffer&) { return notSupported(); }

Qor_DmxUniverse* Qor_Parvo6::getDmxUniverse(uint32_t index) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    return Qor_OrbUsbDevice::getDmxUniverse(index);
}
