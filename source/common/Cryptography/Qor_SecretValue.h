#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_Mutex.h"

// One provisioned value of the secrets file (Qor_Secrets), loaded on first use
// and kept while the owner lives; a failed load is tried again next time.
class Qor_SecretValue {
public:
    enum Form {
        // The hex gives the bytes in order, exactly `length` of them.
        Bytes,
        // The hex is a big-endian number of at most `length` bytes, kept as
        // `length` little-endian bytes (the digit arrays of the big numbers).
        LittleEndianNumber
    };

    Qor_SecretValue(std::string name, size_t length, Form form = Bytes);
    ~Qor_SecretValue();
    Qor_SecretValue(const Qor_SecretValue&) = delete;
    Qor_SecretValue& operator=(const Qor_SecretValue&) = delete;

    // The value, or null with the last error saying what is missing.
    const uint8_t* get();
    const std::string& getName() const { return _name; }

private:
    std::string _name;
    size_t _length;
    Form _form;
    std::vector<uint8_t> _value;
    // Set once the value is in place, which never changes after: a loaded value is read
    // without the lock (every enciphered frame asks for it, from every sending thread).
    std::atomic<bool> _loaded{false};
    Qor_Mutex _mutex{Qor_Mutex::Plain};
};
