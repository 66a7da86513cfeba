#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Qor_Device;
class Qor_DmxComputedStandAloneInterface;
class Qor_FileManagerInterface;

// What the writers of shows kept as files share: the device's default file manager, the
// show folder's erase, reads, and keeping the folder's "conf.ini" across the erase of the
// previous show. The bytes are held
// from their read until they are back on the card: when the erase or every restore attempt
// fails they stay here by their path, and the next keep into a folder without the file, or
// restorePending, writes them back.
class Qor_FileManagedShowStore {
public:
    static constexpr int RestoreAttempts = 3;

    // Saves, erases through the owner's eraseShow and restores, with the owner's progress
    // notices; the log texts follow the stamp, "[Erro][" and the thread name "]". A missing
    // file (33, 126, 127) is nothing to keep; any other read failure fails.
    bool keepAcrossErase(Qor_DmxComputedStandAloneInterface& owner, const Qor_Device* device,
                         Qor_FileManagerInterface& store, const std::string& directory,
                         const char* eraseLog, const char* restoreLog);

    const std::map<std::string, std::vector<unsigned char>>& pending() const { return _pending; }
    // True when nothing is left pending; a failure keeps the file manager's error.
    bool restorePending(Qor_FileManagerInterface& store);

    static std::string join(const std::string& directory, const std::string& name);
    // The device's default file manager, or null.
    static Qor_FileManagerInterface* defaultStore(Qor_Device* device);
    // Removes "Show1" and all it holds; a missing folder is created instead. 19 without a
    // FAT store.
    static bool eraseShowFatFs(Qor_Device* device);
    // 19 without a store.
    static bool readProjectFile(Qor_Device* device, const std::string& fileName,
                                std::vector<unsigned char>& content, const std::string& directory);
    // Always the map of "Show1", whatever folder the show was written to, by the name the
    // writer gives it ("Show1\\show_map.xml", the slash form when that is missing); 19
    // without a store.
    static bool readShowMap(Qor_Device* device, std::vector<unsigned char>& content);
    // 54 without a store.
    static uint64_t getHwMemorySize(Qor_Device* device);

private:
    bool pRestore(Qor_FileManagerInterface& store, const std::string& path);

    std::map<std::string, std::vector<unsigned char>> _pending;
};
