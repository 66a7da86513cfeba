#include "Qorvane/Interfaces/Qor_DmxSecurisedBuffer.h"

#include "Qorvane/Interfaces/Qor_CHandle.h"
#include "Wrapper/C/Qor_C_wrapper.h"
#include "Wrapper/C/Qor_C_wrapperDmxBatch.h"

namespace Qorvane {

namespace {
constexpr bool fits(int64_t value) { return value >= 0 && value <= int64_t{UINT32_MAX}; }
}  // namespace

// The library refuses the largest size with error 23, as it does every size too big.
Qor_DmxSecurisedBuffer::Qor_DmxSecurisedBuffer(int64_t size)
    : handle(Qor_DmxSecuredBuffer_init(fits(size) ? static_cast<uint32_t>(size) : UINT32_MAX)) {}

Qor_DmxSecurisedBuffer::~Qor_DmxSecurisedBuffer() { Qor_CHandle::release(handle); }

void Qor_DmxSecurisedBuffer::setSize(int64_t size) {
    if (fits(size)) Qor_DmxSecuredBuffer_setSize(handle, static_cast<uint32_t>(size));
}

int64_t Qor_DmxSecurisedBuffer::getSize() const { return Qor_DmxSecuredBuffer_getSize(handle); }

void Qor_DmxSecurisedBuffer::copyFrom(int64_t count) {
    if (!fits(count)) return;
    // The block is the caller's: freed here, never shown.
    Qor_releaseCharBuffer(reinterpret_cast<char*>(
        Qor_DmxSecuredBuffer_copyFrom(handle, static_cast<uint32_t>(count))));
}

uint8_t Qor_DmxSecurisedBuffer::getValue(int64_t index) const {
    return fits(index) ? Qor_DmxSecuredBuffer_getValue(handle, static_cast<uint32_t>(index)) : 0;
}

void Qor_DmxSecurisedBuffer::setValue(int64_t index, uint8_t value) {
    if (fits(index)) Qor_DmxSecuredBuffer_setValue(handle, static_cast<uint32_t>(index), value);
}

void Qor_DmxSecurisedBuffer::setValues(int64_t startChannel, std::span<const uint8_t> values) {
    if (!fits(startChannel) || values.size() > UINT32_MAX) return;
    Qor_DmxSecuredBuffer_setValues(handle, static_cast<uint32_t>(startChannel), values.data(),
                                   static_cast<uint32_t>(values.size()));
}

}  // namespace Qorvane
