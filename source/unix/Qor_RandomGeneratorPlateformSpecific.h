#pragma once

#include <cstdint>
#include <string>

// The open random device of a Qor_RandomGenerator.
class Qor_RandomGeneratorPlateformSpecific {
public:
    // Opens the device read-only; on failure records the system error and keeps -1.
    explicit Qor_RandomGeneratorPlateformSpecific(const std::string& devicePath);
    ~Qor_RandomGeneratorPlateformSpecific();
    Qor_RandomGeneratorPlateformSpecific(const Qor_RandomGeneratorPlateformSpecific&) = delete;
    Qor_RandomGeneratorPlateformSpecific& operator=(const Qor_RandomGeneratorPlateformSpecific&) =
        delete;

    bool read(uint8_t* buffer, uint64_t length);

private:
    int _fd = -1;
};
