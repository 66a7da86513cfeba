#pragma once

#include <cstdint>
#include <string>

#include "Dmx/Qor_SecuredUint8_t.h"
#include "Runtime/Qor_ApiObject.h"

// The channel values of one DMX frame. Bytes are stored XOR-ed with the library's one mask
// (Qor_SecuredUint8_t::Mask) so a frame never sits in memory in the clear; every access
// unmasks on the way. Value, copy, view and text operations check channels, offsets and
// lengths against the size and report a violation as error 23, leaving the buffer as it was;
// operator[], operator- and the memcopy functions leave that check to their callers.
// A buffer has no lock: its owner guards it.
class Qor_DmxSecuredBuffer : public Qor_ApiObject {
public:
    // Owned storage of that many channels, all 0.
    explicit Qor_DmxSecuredBuffer(uint32_t size = 0);
    Qor_DmxSecuredBuffer(const Qor_DmxSecuredBuffer& other);
    // A view over bytes that are already stored masked (inside another buffer); not owned.
    Qor_DmxSecuredBuffer(uint8_t* maskedData, uint32_t size);
    Qor_DmxSecuredBuffer& operator=(const Qor_DmxSecuredBuffer& other);
    ~Qor_DmxSecuredBuffer() override;

    // 512 zero channels, made once.
    static const Qor_DmxSecuredBuffer& blackOutDmxSecuredBuffer();
    // Stored bytes from the library's random generator.
    static Qor_DmxSecuredBuffer random(uint32_t size);

    uint32_t getSize() const { return _size; }
    // Keeps the first min(old, new) values and zeroes the rest; a resized view owns its copy.
    void setSize(uint32_t size);
    uint8_t getValue(uint32_t channel) const;
    // The low 8 bits of the value.
    void setValue(uint32_t channel, uint32_t value);
    Qor_SecuredUint8_t operator[](uint32_t channel) { return Qor_SecuredUint8_t(_data + channel); }
    Qor_SecuredUint8_t operator[](uint32_t channel) const {
        return Qor_SecuredUint8_t(const_cast<uint8_t*>(_data) + channel);
    }

    void copyFrom(const uint8_t* bytes, uint32_t length);
    void copyFrom(uint32_t offset, const uint8_t* bytes, uint32_t length);
    // Fills the first channels with the other's values; the channels behind keep theirs.
    void copyFrom(const Qor_DmxSecuredBuffer& other);
    // The whole buffer; the destination holds getSize() bytes.
    void copyTo(uint8_t* bytes) const;
    void copyTo(uint32_t offset, uint8_t* bytes, uint32_t length) const;
    void copyTo(uint8_t* bytes, uint32_t length) const;

    bool operator==(const Qor_DmxSecuredBuffer& other) const;
    bool operator!=(const Qor_DmxSecuredBuffer& other) const { return !(*this == other); }
    // Same size and every pair of values at most `tolerance` apart.
    bool isEqual(const Qor_DmxSecuredBuffer& other, uint8_t tolerance) const;

    // A view from that channel to the end; out of range: error 23 and a view of the whole.
    Qor_DmxSecuredBuffer operator+(uint32_t offset) const;
    // A view starting `count` bytes earlier; only for undoing operator+.
    Qor_DmxSecuredBuffer operator-(uint32_t count) const;

    // Three-digit values, `perLine` to a line (0: all on one line).
    std::string toString(uint32_t perLine) const;
    // Two ranges joined by " ... "; a range outside the buffer: error 23 and toString(32).
    std::string toString(uint32_t firstStart, uint32_t firstCount, uint32_t secondStart,
                         uint32_t secondCount) const;

    // The masked bytes, for whole-frame moves between secured buffers.
    const uint8_t* maskedData() const { return _data; }
    uint8_t* maskedData() { return _data; }
    bool ownsData() const { return _ownsData; }

private:
    bool pRangeOk(uint32_t offset, uint32_t length) const;
    void pAssign(const Qor_DmxSecuredBuffer& other);
    void pRelease();

    uint8_t* _data = nullptr;
    uint32_t _size = 0;
    bool _ownsData = true;
};

// Unchecked copies: the caller guarantees both sides hold `length` bytes.
void memcopy(Qor_DmxSecuredBuffer& destination, const uint8_t* source, uint32_t length);
void memcopy(uint8_t* destination, const Qor_DmxSecuredBuffer& source, uint32_t length);
void memcopy(Qor_DmxSecuredBuffer& destination, const Qor_DmxSecuredBuffer& source,
             uint32_t length);
