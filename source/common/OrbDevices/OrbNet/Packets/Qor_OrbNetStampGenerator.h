#pragma once

#include <cstdint>

#include "Runtime/Qor_Mutex.h"

// Stamps of OrbNet requests: milliseconds of the library clock, never the
// same twice from one generator (a stamp taken in the same millisecond as the
// last, or before it, is the last + 1), so replies match their request.
class Qor_OrbNetStampGenerator {
public:
    Qor_OrbNetStampGenerator() = default;
    Qor_OrbNetStampGenerator(const Qor_OrbNetStampGenerator&) = delete;
    Qor_OrbNetStampGenerator& operator=(const Qor_OrbNetStampGenerator&) = delete;

    uint64_t getStamp();
    // The same with the clock value given.
    uint64_t getStamp(uint64_t nowMs);

private:
    Qor_Mutex _mutex{Qor_Mutex::Plain};
    uint64_t _last = 0;
    bool _issued = false;
};
