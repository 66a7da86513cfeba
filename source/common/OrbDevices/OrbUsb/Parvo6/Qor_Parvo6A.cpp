/*
 * Adds a stored show to the Parvo 6 base and registers two Parvo 6 models with the device factory.
 * A write sends a start request and then the whole show area in fixed-size bulk packets; a read
 * fetches the same area with one vendor request through ReadFlash. Both hold the device lock from
 * start to end, so other calls that need it wait for the full transfer.
 */
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6A.h"

#include <cstring>

#include "OrbDevices/OrbUsb/Bus/Qor_OrbUsbDeviceFactory.h"
#include "OrbDevices/OrbUsb/Parvo6/Qor_Parvo6C.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Thread.h"

namespace {

// The initialiser runs while the library loads, which is what registers the models; the constant's
// value is not used.
[[maybe_unused]] const bool kRegistered = [] {
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo6A::Pid, &Qor_Parvo6A::create);
    Qor_OrbUsbDeviceFactory::registerModel(Qor_Parvo6C::Pid, &Qor_Parvo6C::create);
    return true;
}();

const Qor_WString& writingText() {
    static const Qor_WString text(L"Writing Flash");
    return text;
}

}  // namespace

Qor_Parvo6A::Qor_Parvo6A(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus)
    : Qor_Object("Qor_Parvo6A"),
      Qor_XsaDevice<Qor_DmxComputedStandAloneInterface>(this),
      Qor_Parvo6(std::move(transfer), bus),
      Qor_UsbCsaDevice(this),
      Qor_CsaSpecificationTemplateDevice<Qor_Parvo6A>(this) {}

// The universes refer to this device, so they are deleted before its base classes are destroyed.
Qor_Parvo6A::~Qor_Parvo6A() { deleteDmxUniverses(); }

Qor_Device* Qor_Parvo6A::create(std::shared_ptr<Qor_UsbTransfert> transfer, Qor_OrbUsbBus* bus) {
    return new (std::nothrow) Qor_Parvo6A(std::move(transfer), bus);
}

const auto& Qor_Parvo6A::interfaceRows() {
    static constexpr Table::Row rows[] = {
        Table::as<Qor_DmxComputedStandAloneInterface>(Qor_InterfaceType_DmxComputedStandAlone),
    };
    return rows;
}

QOR_INTERFACE_LOOKUP(Qor_Parvo6A, Qor_Parvo6, get);

bool Qor_Parvo6A::writeFlashShow(uint32_t size, const uint8_t* bytes) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    // A null pointer is accepted only with size 0, which writes an area of zeros.
    if (size > ShowSize || (size != 0 && !bytes)) {
        QOR_SET_ERROR(Qor_Error_Qor_ShowSizeTooBig, std::string());
        return false;
    }
    emitWritingProgress(this, 0, 0, writingText());
    // The start request opens the memory for the new show; the whole area follows it.
    noteShowMemoryReached();
    if (!writeVendorRequest(RequestShowStart, 0, 0, nullptr, 0, nullptr, RequestTimeoutMs)) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    // The area is zero-filled, so a short show also overwrites the remains of a longer one. The
    // copy is skipped for size 0 because memcpy must not be given a null pointer.
    uint8_t area[ShowSize] = {};
    if (size != 0) std::memcpy(area, bytes, size);
    const auto transfer = getUsbTransfert();
    constexpr uint32_t packets = ShowSize / ShowPacket;
    for (uint32_t i = 0; i < packets; ++i) {
        // Reports the packets already sent, so the last report is one below the total.
        emitWritingProgress(this, i, packets, writingText());
        int moved = 0;
        if (!transfer || !transfer->syncBulkTransfer(OutEndpoint, area + i * ShowPacket, ShowPacket,
                                                     &moved, RequestTimeoutMs)) {
            // Stops at the first failed packet. The start request has already gone out by then, so
            // the device may hold part of the new show.
            catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        Qor_Thread::msleep(PacketPauseMs);
    }
    return true;
}

bool Qor_Parvo6A::readBinaryShow(std::vector<unsigned char>& image) {
    Qor_MutexLocker locker(static_cast<Qor_Device&>(*this));
    if (!checkAll(false, false)) return false;
    // Reads into a separate buffer, so the caller's image changes only when the whole area has
    // arrived.
    std::vector<unsigned char> area(ShowSize, 0);
    if (!ReadFlash(ShowAddress, ShowSize, area.data())) {
        catchUsbError(Qor_Error_NotSet, false);
        return false;
    }
    image = std::move(area);
    return true;
}

// Reading from a chosen address is refused, as ReadFlash reaches the show only from its first
// byte.
bool Qor_Parvo6A::readBinaryShow(uint64_t, void*, size_t) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, std::string());
    return false;
}
