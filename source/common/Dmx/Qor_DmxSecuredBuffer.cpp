#include "Dmx/Qor_DmxSecuredBuffer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/Qor_RandomGenerator.h"

namespace {

constexpr uint8_t kMask = Qor_SecuredUint8_t::Mask;

uint8_t* allocateZeroed(uint32_t size) {
    uint8_t* data = new uint8_t[size ? size : 1];
    std::memset(data, kMask, size);
    return data;
}

void appendValue(std::string& text, uint8_t value) {
    char digits[4];
    std::snprintf(digits, sizeof(digits), "%03u", static_cast<unsigned>(value));
    text.append(digits, 3);
}

void outOfBounds() { QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string()); }

}  // namespace

Qor_DmxSecuredBuffer::Qor_DmxSecuredBuffer(uint32_t size)
    : Qor_Object("Qor_DmxSecuredBuffer"), _data(allocateZeroed(size)), _size(size) {}

Qor_DmxSecuredBuffer::Qor_DmxSecuredBuffer(const Qor_DmxSecuredBuffer& other)
    : Qor_Object("Qor_DmxSecuredBuffer"), Qor_ApiObject(other) {
    pAssign(other);
}

Qor_DmxSecuredBuffer::Qor_DmxSecuredBuffer(uint8_t* maskedData, uint32_t size)
    : Qor_Object("Qor_DmxSecuredBuffer"), _data(maskedData), _size(size), _ownsData(false) {}

Qor_DmxSecuredBuffer& Qor_DmxSecuredBuffer::operator=(const Qor_DmxSecuredBuffer& other) {
    if (this == &other) return *this;
    pRelease();
    pAssign(other);
    return *this;
}

Qor_DmxSecuredBuffer::~Qor_DmxSecuredBuffer() { pRelease(); }

void Qor_DmxSecuredBuffer::pAssign(const Qor_DmxSecuredBuffer& other) {
    _size = other._size;
    _data = new uint8_t[_size ? _size : 1];
    std::memcpy(_data, other._data, _size);
    _ownsData = true;
}

void Qor_DmxSecuredBuffer::pRelease() {
    if (_ownsData) delete[] _data;
    _data = nullptr;
    _size = 0;
}

const Qor_DmxSecuredBuffer& Qor_DmxSecuredBuffer::blackOutDmxSecuredBuffer() {
    static const Qor_DmxSecuredBuffer blackOut(512);
    return blackOut;
}

Qor_DmxSecuredBuffer Qor_DmxSecuredBuffer::random(uint32_t size) {
    Qor_DmxSecuredBuffer buffer(size);
    Qor_RandomGenerator::FillBuffer(buffer._data, size);
    return buffer;
}

void Qor_DmxSecuredBuffer::setSize(uint32_t size) {
    if (size == _size) return;
    uint8_t* data = allocateZeroed(size);
    std::memcpy(data, _data, std::min(size, _size));
    if (_ownsData) delete[] _data;
    _data = data;
    _size = size;
    _ownsData = true;
}

bool Qor_DmxSecuredBuffer::pRangeOk(uint32_t offset, uint32_t length) const {
    // Widened so that a sum beyond 32 bits counts as too far.
    return static_cast<uint64_t>(offset) + length <= _size;
}

uint8_t Qor_DmxSecuredBuffer::getValue(uint32_t channel) const {
    if (channel >= _size) {
        outOfBounds();
        return 0;
    }
    return static_cast<uint8_t>(_data[channel] ^ kMask);
}

void Qor_DmxSecuredBuffer::setValue(uint32_t channel, uint32_t value) {
    if (channel >= _size) {
        outOfBounds();
        return;
    }
    _data[channel] = static_cast<uint8_t>(value ^ kMask);
}

void Qor_DmxSecuredBuffer::copyFrom(const uint8_t* bytes, uint32_t length) {
    copyFrom(0, bytes, length);
}

void Qor_DmxSecuredBuffer::copyFrom(uint32_t offset, const uint8_t* bytes, uint32_t length) {
    if (!pRangeOk(offset, length)) {
        outOfBounds();
        return;
    }
    uint8_t* target = _data + offset;
    for (uint32_t i = 0; i < length; ++i) target[i] = static_cast<uint8_t>(bytes[i] ^ kMask);
}

void Qor_DmxSecuredBuffer::copyFrom(const Qor_DmxSecuredBuffer& other) {
    if (_size < other._size) {
        outOfBounds();
        return;
    }
    // Both sides use the same mask: the stored bytes move as they are.
    std::memmove(_data, other._data, other._size);
}

void Qor_DmxSecuredBuffer::copyTo(uint8_t* bytes) const { copyTo(0, bytes, _size); }

void Qor_DmxSecuredBuffer::copyTo(uint32_t offset, uint8_t* bytes, uint32_t length) const {
    if (!pRangeOk(offset, length)) {
        outOfBounds();
        return;
    }
    const uint8_t* source = _data + offset;
    for (uint32_t i = 0; i < length; ++i) bytes[i] = static_cast<uint8_t>(source[i] ^ kMask);
}

void Qor_DmxSecuredBuffer::copyTo(uint8_t* bytes, uint32_t length) const {
    copyTo(0, bytes, length);
}

bool Qor_DmxSecuredBuffer::operator==(const Qor_DmxSecuredBuffer& other) const {
    return _size == other._size && std::memcmp(_data, other._data, _size) == 0;
}

bool Qor_DmxSecuredBuffer::isEqual(const Qor_DmxSecuredBuffer& other, uint8_t tolerance) const {
    if (_size != other._size) return false;
    for (uint32_t i = 0; i < _size; ++i) {
        const int a = _data[i] ^ kMask;
        const int b = other._data[i] ^ kMask;
        if (std::abs(a - b) > tolerance) return false;
    }
    return true;
}

Qor_DmxSecuredBuffer Qor_DmxSecuredBuffer::operator+(uint32_t offset) const {
    if (offset >= _size) {
        outOfBounds();
        return Qor_DmxSecuredBuffer(_data, _size);
    }
    return Qor_DmxSecuredBuffer(_data + offset, _size - offset);
}

Qor_DmxSecuredBuffer Qor_DmxSecuredBuffer::operator-(uint32_t count) const {
    return Qor_DmxSecuredBuffer(_data - count, _size + count);
}

std::string Qor_DmxSecuredBuffer::toString(uint32_t perLine) const {
    if (perLine == 0) perLine = std::max<uint32_t>(_size, 1);
    std::string text;
    text.reserve(static_cast<size_t>(_size) * 4);
    for (uint32_t channel = 0; channel < _size; ++channel) {
        if (channel != 0) text += (channel % perLine == 0) ? '\n' : ' ';
        appendValue(text, static_cast<uint8_t>(_data[channel] ^ kMask));
    }
    return text;
}

std::string Qor_DmxSecuredBuffer::toString(uint32_t firstStart, uint32_t firstCount,
                                           uint32_t secondStart, uint32_t secondCount) const {
    if (firstStart >= _size || !pRangeOk(firstStart, firstCount) || secondStart >= _size ||
        !pRangeOk(secondStart, secondCount)) {
        outOfBounds();
        return toString(32);
    }
    std::string text;
    for (uint32_t i = 0; i < firstCount; ++i) {
        appendValue(text, static_cast<uint8_t>(_data[firstStart + i] ^ kMask));
        text += ' ';
    }
    text += " ... ";
    for (uint32_t i = 0; i < secondCount; ++i) {
        appendValue(text, static_cast<uint8_t>(_data[secondStart + i] ^ kMask));
        text += ' ';
    }
    return text;
}

void memcopy(Qor_DmxSecuredBuffer& destination, const uint8_t* source, uint32_t length) {
    uint8_t* target = destination.maskedData();
    for (uint32_t i = 0; i < length; ++i) target[i] = static_cast<uint8_t>(source[i] ^ kMask);
}

void memcopy(uint8_t* destination, const Qor_DmxSecuredBuffer& source, uint32_t length) {
    const uint8_t* stored = source.maskedData();
    for (uint32_t i = 0; i < length; ++i) destination[i] = static_cast<uint8_t>(stored[i] ^ kMask);
}

void memcopy(Qor_DmxSecuredBuffer& destination, const Qor_DmxSecuredBuffer& source,
             uint32_t length) {
    std::memmove(destination.maskedData(), source.maskedData(), length);
}
