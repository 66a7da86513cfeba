#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_FileManagerInterface.h"
#include "Interfaces/Qor_MultiDriveInterface.h"
#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_WString.h"

// The table lookups both transports share: drive and button names within their tables (an
// index past them is refused with 23 and an empty name), and the default store: the SD card
// (the last drive) when present, else the first drive; none available is a disk error (123).
struct Qor_VarnDrives {
    static Qor_WString name(const wchar_t* const* names, uint32_t count, uint64_t index) {
        if (index >= count) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return Qor_WString();
        }
        return Qor_WString(names[index]);
    }
    static std::string buttonName(const char* const* names, uint32_t count, uint64_t index) {
        if (index >= count) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return std::string();
        }
        return names[index];
    }
    static Qor_FileManagerInterface* defaultManager(
        const Qor_MultiDriveInterface& drives, const std::vector<Qor_FileManagerInterface*>& list) {
        for (uint64_t drive : {uint64_t(1), uint64_t(0)}) {
            if (drive >= list.size()) continue;
            Qor_FileManagerInterface* store = drives.getDriveInterface(drive);
            bool available = false;
            if (store && store->isAvailable(available) && available) return list[drive];
        }
        QOR_SET_ERROR(Qor_Error_fatFS_DiskError, std::string());
        return nullptr;
    }
};
