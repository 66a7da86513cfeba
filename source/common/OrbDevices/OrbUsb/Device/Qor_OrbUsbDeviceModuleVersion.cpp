#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {
constexpr uint8_t RequestModuleVersion = 0x67;
}  // namespace

Qor_Version Qor_OrbUsbDevice::askModuleVersion(uint8_t module) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return Qor_Version(0);
    if (!isModuleVersionSupported(module)) {
        QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
        return Qor_Version(0);
    }
    uint32_t packed = 0;
    uint32_t count = 0;
    if (!readVendorRequest(RequestModuleVersion, 0, module, reinterpret_cast<uint8_t*>(&packed),
                           sizeof packed, &count, RequestTimeoutMs)) {
        pCatchQueryError();
        return Qor_Version(0);
    }
    if (count < sizeof packed) {
        QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, std::string());
        return Qor_Version(0);
    }
    return Qor_Version(packed);
}
