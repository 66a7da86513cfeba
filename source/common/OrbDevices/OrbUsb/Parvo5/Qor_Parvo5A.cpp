#include "OrbDevices/OrbUsb/Parvo5/Qor_Parvo5A.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Services/Qor_OrbUsbVrFileManagerInterface.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo5ATraits::Pid, &Qor_Parvo5A::create);
    return true;
}();

}  // namespace

Qor_Parvo5A::Qor_Parvo5A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object(Qor_Parvo5ATraits::Name),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo5Model(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_CsaSpecificationTemplateDevice<Qor_Parvo5A>(this) {}

Qor_Parvo5A::~Qor_Parvo5A() = default;

Qor_Device* Qor_Parvo5A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo5A(std::move(transfer), bus);
}

const auto& Qor_Parvo5A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo5A, Qor_Parvo5Model, get);

bool Qor_Parvo5A::storeSettings(bool) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

bool Qor_Parvo5A::isConfigUpToDate(bool) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (_configUpToDate) return true;
    if (!pLoadConfiguration()) return false;
    setDeviceMemorySize(readSizeOfMemory());
    return true;
}

uint64_t Qor_Parvo5A::readSizeOfMemory() {
    uint8_t top[ProbeLength] = {};
    uint8_t middle[ProbeLength] = {};
    // 0x20000 lands on word address 0: a 64 KiB part shows the same bytes at 0x10000.
    if (!readEeprom(0x20000, ProbeLength, top) || !readEeprom(0x10000, ProbeLength, middle))
        return 0;
    return std::memcmp(top, middle, ProbeLength) == 0 ? SmallMemory : LargeMemory;
}

uint64_t Qor_Parvo5A::getHwMemorySize() {
    if (!isConfigUpToDate(true)) return 0;
    if (getDeviceMemorySize() == 0) {
        QOR_SET_ERROR(Qor_Error_Qor_NullMemorySize, std::string());
        return 0;
    }
    return getDeviceMemorySize();
}

bool Qor_Parvo5A::writeFlashShow(uint32_t size, const uint8_t* bytes) {
    const uint64_t memory = getHwMemorySize();
    if (memory == 0) return false;
    if (size > memory) {
        QOR_SET_ERROR(Qor_Error_Qor_ShowSizeTooBig, std::string());
        return false;
    }
    if (size != 0) noteShowMemoryReached();
    return writeEeprom(ShowAddress, size, bytes);
}

bool Qor_Parvo5A::readBinaryShow(std::vector<unsigned char>& image) {
    if (!checkAll(false, false)) return false;
    uint8_t kib = 0;
    if (!readEeprom(ShowSizeByteAddress, 1, &kib)) return false;
    uint64_t length = (static_cast<uint64_t>(kib) + 1) * 1024;
    // A damaged size byte reads no further than the show area.
    if (const uint64_t memory = getDeviceMemorySize(); memory != 0)
        length = std::min(length, memory);
    image.assign(static_cast<size_t>(length), 0);
    return readEeprom(ShowAddress, static_cast<uint32_t>(length), image.data());
}

bool Qor_Parvo5A::readBinaryShow(uint64_t, void*, size_t) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}

std::vector<Qor_FileManagerInterface*> Qor_Parvo5A::pFileManagerInterfaceFactory() {
    if (!_files) _files.reset(new (std::nothrow) Qor_OrbUsbVrFileManagerInterface(true, this));
    if (!_files) return {};
    return {_files.get()};
}
