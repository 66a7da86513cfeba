/*
 * Fetches one named secret through Qor_Secrets on the first get and serves later calls from
 * memory; the pointer it returns stays valid as long as the object.
 */
#include "Cryptography/Qor_SecretValue.h"

#include <algorithm>

#include "Cryptography/Qor_Secrets.h"
#include "Runtime/Qor_MutexLocker.h"
#include "Runtime/Qor_Object.h"

Qor_SecretValue::Qor_SecretValue(std::string name, size_t length, Form form)
    : _name(std::move(name)), _length(length), _form(form) {}

Qor_SecretValue::~Qor_SecretValue() { std::fill(_value.begin(), _value.end(), 0); }

const uint8_t* Qor_SecretValue::get() {
    if (_loaded.load(std::memory_order_acquire)) return _value.data();
    Qor_MutexLocker locker(&_mutex);
    // Another thread may have loaded the value while this one waited for the lock.
    if (_loaded.load(std::memory_order_relaxed)) return _value.data();
    std::vector<unsigned char> bytes;
    if (!Qor_Secrets::get(_name, bytes)) return nullptr;
    if (_form == Bytes ? bytes.size() != _length : bytes.size() > _length) {
        std::fill(bytes.begin(), bytes.end(), 0);
        Qor_Secrets::setError(Qor_Error_InvalidArgument, "Secret " + _name + " must have " +
                                                             (_form == Bytes ? "" : "at most ") +
                                                             std::to_string(_length) + " bytes");
        return nullptr;
    }
    // Zeros fill the high end of a short number: 01 02 with length 4 becomes 02 01 00 00.
    _value.assign(_length, 0);
    if (_form == Bytes)
        std::copy(bytes.begin(), bytes.end(), _value.begin());
    else
        std::copy(bytes.rbegin(), bytes.rend(), _value.begin());
    std::fill(bytes.begin(), bytes.end(), 0);
    // Must come last: whoever sees true reads _value without the lock.
    _loaded.store(true, std::memory_order_release);
    return _value.data();
}
