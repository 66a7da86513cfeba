#pragma once

#include <cstdint>

// A byte of a guarded buffer. While bound to a buffer byte the value lives there, stored as
// value XOR mask (one mask for the whole library, so every element reads what another wrote);
// unbound, it is held in the object. The destructor never touches the buffer.
class Qor_SecuredUint8_t {
public:
    static constexpr uint8_t Mask = 0xA5;

    constexpr Qor_SecuredUint8_t() = default;
    constexpr Qor_SecuredUint8_t(uint8_t value) : _value(value) {}
    // The buffer byte is taken as already masked: its content keeps its meaning.
    explicit Qor_SecuredUint8_t(uint8_t* bound)
        : _bound(bound), _value(bound ? static_cast<uint8_t>(*bound ^ Mask) : 0) {}
    Qor_SecuredUint8_t(const Qor_SecuredUint8_t& other)
        : _bound(other._bound), _value(other.read()) {}
    ~Qor_SecuredUint8_t() = default;

    Qor_SecuredUint8_t& operator=(uint8_t value) {
        if (_bound) *_bound = static_cast<uint8_t>(value ^ Mask);
        _value = value;
        return *this;
    }
    Qor_SecuredUint8_t& operator=(const Qor_SecuredUint8_t& other) { return *this = other.read(); }

    uint8_t read() const { return _bound ? static_cast<uint8_t>(*_bound ^ Mask) : _value; }
    operator unsigned char() const { return read(); }
    operator unsigned int() const { return read(); }
    bool isBound() const { return _bound != nullptr; }

    // Three-way order against any integer; negative numbers are below every byte.
    int compare(long long other) const {
        const long long mine = read();
        return mine < other ? -1 : mine > other ? 1 : 0;
    }

private:
    uint8_t* _bound = nullptr;
    uint8_t _value = 0;
};

#define QOR_SECURED_UINT8_COMPARISONS(Other, value)                                                \
    inline bool operator==(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) == 0; } \
    inline bool operator!=(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) != 0; } \
    inline bool operator>(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) > 0; }   \
    inline bool operator>=(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) >= 0; } \
    inline bool operator<(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) < 0; }   \
    inline bool operator<=(const Qor_SecuredUint8_t& a, Other b) { return a.compare(value) <= 0; }

QOR_SECURED_UINT8_COMPARISONS(unsigned char, b)
QOR_SECURED_UINT8_COMPARISONS(unsigned int, b)
QOR_SECURED_UINT8_COMPARISONS(int, b)
QOR_SECURED_UINT8_COMPARISONS(const Qor_SecuredUint8_t&, b.read())

#undef QOR_SECURED_UINT8_COMPARISONS
