#include "Qor_FatFsWrapper.h"

#include <algorithm>
#include <ctime>
#include <map>

#include "Qor_IoDiskInterface.h"
#include "Runtime/Qor_Mutex.h"
#include "Runtime/Qor_MutexLocker.h"

namespace {

// Never destroyed: disks may be deleted during exit-time destruction.
std::map<uint32_t, Qor_IoDiskInterface*>& registry() {
    static auto* disks = new std::map<uint32_t, Qor_IoDiskInterface*>();
    return *disks;
}

Qor_Mutex& registryLock() {
    static auto* lock = new Qor_Mutex(Qor_Mutex::Recursive);
    return *lock;
}

}  // namespace

uint32_t Qor_FatFsWrapper::registerInterface(Qor_IoDiskInterface* disk) {
    Qor_MutexLocker locker(registryLock());
    auto& disks = registry();
    const int32_t current = disk->interfaceId();
    if (current != -1) {
        auto it = disks.find(uint32_t(current));
        if (it != disks.end() && it->second == disk) return uint32_t(current);
    }
    for (const auto& [number, registered] : disks) {
        if (registered == disk) return number;
    }
    uint32_t number = 0;
    for (auto it = disks.begin(); it != disks.end() && it->first == number; ++it) ++number;
    disks[number] = disk;
    return number;
}

bool Qor_FatFsWrapper::unregisterInterface(uint32_t driveNumber) {
    Qor_MutexLocker locker(registryLock());
    return registry().erase(driveNumber) != 0;
}

bool Qor_FatFsWrapper::unregisterInterface(Qor_IoDiskInterface* disk) {
    if (!disk || disk->interfaceId() < 0) return false;
    Qor_MutexLocker locker(registryLock());
    auto& disks = registry();
    auto it = disks.find(uint32_t(disk->interfaceId()));
    if (it == disks.end() || it->second != disk) return false;
    disks.erase(it);
    return true;
}

Qor_IoDiskInterface* Qor_FatFsWrapper::interfaceFromId(uint32_t driveNumber) {
    Qor_MutexLocker locker(registryLock());
    auto it = registry().find(driveNumber);
    return it == registry().end() ? nullptr : it->second;
}

std::string Qor_FatFsWrapper::convertFileName(const std::string& path, uint32_t driveNumber) {
    return std::to_string(driveNumber) + ":" + path;
}

uint32_t Qor_FatFsWrapper::packTime(const struct tm& local) {
    // Seven bits of years from 1980: a time outside them is stamped with the first or the
    // last moment they hold, not wrapped to another year. A leap second is the minute's last.
    const long long year = static_cast<long long>(local.tm_year) + 1900;
    if (year < 1980) return 1u << 21 | 1u << 16;
    if (year > 2107) return 127u << 25 | 12u << 21 | 31u << 16 | 23u << 11 | 59u << 5 | 29u;
    return uint32_t(year - 1980) << 25 | uint32_t(local.tm_mon + 1) << 21 |
           uint32_t(local.tm_mday) << 16 | uint32_t(local.tm_hour) << 11 |
           uint32_t(local.tm_min) << 5 | uint32_t(std::min(local.tm_sec, 59) / 2);
}
