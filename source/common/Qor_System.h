#pragma once

#include <cstdint>

// System services. The library clock counts from library load and is never reset.
class Qor_System {
public:
    static uint64_t getElapsedMicroSeconds();
    static uint64_t getElapsedMilliSeconds();
    static uint64_t getElapsedSeconds();
};
