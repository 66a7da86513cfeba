#pragma once

#include <cstdint>
#include <string>

class Qor_IoDiskInterface;
struct tm;

// The process-wide drive registry: every disk object holds a drive number from the
// time it is built until it is destroyed; the FAT module reaches the disk by it.
class Qor_FatFsWrapper {
public:
    Qor_FatFsWrapper() = delete;

    // The disk's number when it has one, else the smallest free number.
    static uint32_t registerInterface(Qor_IoDiskInterface* disk);
    static bool unregisterInterface(uint32_t driveNumber);
    static bool unregisterInterface(Qor_IoDiskInterface* disk);
    static Qor_IoDiskInterface* interfaceFromId(uint32_t driveNumber);
    // "3:" followed by the path.
    static std::string convertFileName(const std::string& path, uint32_t driveNumber);
    // A local time packed as FAT time stamps are (the value of get_fattime).
    static uint32_t packTime(const struct tm& local);
};
