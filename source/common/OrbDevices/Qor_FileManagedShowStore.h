#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_NsaInterface.h"

class Qor_Device;
class Qor_DmxComputedStandAloneInterface;
class Qor_FileManagerInterface;
class Qor_OrbFatFsFileManagerInterface;
class Qor_Writer;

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

    // The folder a show is written into before it takes the place of the player's folder.
    static constexpr const char* StagingDirectory = "SHOW1NEW";
    // The FAT store on which a keepConf write of the folder goes beside the previous show,
    // or null: the player's folder on a FAT volume.
    static Qor_OrbFatFsFileManagerInterface* besideStore(Qor_FileManagerInterface& store,
                                                         const std::string& directory);
    // As keepAcrossErase, but nothing of the previous show goes before the new one is
    // whole: the owner's eraseShow runs with the show folder kept, the configuration and
    // the show (`write` into the folder it is given) go into StagingDirectory, which then
    // takes the folder's place. A failure leaves the previous show as it was.
    bool writeBeside(Qor_DmxComputedStandAloneInterface& owner, Qor_Device* device,
                     Qor_OrbFatFsFileManagerInterface& store, const std::string& directory,
                     const char* eraseLog, const char* restoreLog,
                     const std::function<bool(const std::string& folder)>& write);

    // A show's files as a writer of it takes them: `count` through the writer given (to
    // weigh them), `write` into the folder given, `done` the closing notice.
    struct ShowFiles {
        std::function<bool(Qor_Writer& writer)> count;
        std::function<bool(const std::string& folder)> write;
        std::function<void()> done;
    };
    // How a write would take its place: without keepConf over the folder's files; beside the
    // previous show, which stays until the new one is whole; or only once the previous show
    // is erased, when a cut write leaves the device without a show.
    enum class Room { InPlace, Beside, OnlyOnceErased };
    // Weighs the show against the store without touching it: what an interrupted write left
    // (StagingDirectory, clusters no entry reaches) counts as free. A show that fits neither
    // beside the previous one nor in its place fails with error 149 and the sizes.
    bool weigh(Qor_FileManagerInterface& store, const std::string& directory, bool keepConf,
               const ShowFiles& files, Room& room);
    // A whole write: weigh, then, once what an interrupted write left is cleared, the show
    // goes beside the previous one (writeBeside) or after keepAcrossErase; then `done`. A
    // write that would erase first while that is not allowed fails with error 149 before
    // anything is touched.
    bool writeShow(Qor_DmxComputedStandAloneInterface& owner, Qor_Device* device,
                   Qor_FileManagerInterface& store, const std::string& directory, bool keepConf,
                   const char* eraseLog, const char* restoreLog, const ShowFiles& files);
    // Whether a write may erase the previous show before the new one is whole (the default).
    void setEraseFirstAllowed(bool allowed) { _eraseFirstAllowed = allowed; }
    bool eraseFirstAllowed() const { return _eraseFirstAllowed; }
    // What the last writeShow left on the device, failed or not.
    enum class WriteLeft { Unknown, PreviousShow, NewShow, EitherShow, NoShow };
    WriteLeft left() const { return _left; }
    // The same in the NSA interface's terms.
    Qor_NsaInterface::WriteLeft toldLeft() const;
    // A write begins: until it reaches the card, the previous show is there as it was.
    void beginWrite() { _left = WriteLeft::PreviousShow; }

    // The unit the store allocates in (a FAT volume's cluster, else one byte).
    static uint64_t allocationUnit(Qor_FileManagerInterface& store);
    // False, with error 149 and "the show needs N KB, the device holds M KB", when `needed`
    // bytes exceed the store's memory size; a store that tells no size is not judged.
    static bool fits(Qor_FileManagerInterface& store, uint64_t needed);

    // While one lives, eraseShowFatFs of the device on this thread keeps the show folder:
    // the device's own erase still runs, the card's show stays until the new one is whole.
    class ShowFolderKept {
    public:
        explicit ShowFolderKept(const Qor_Device* device);
        ~ShowFolderKept();
        ShowFolderKept(const ShowFolderKept&) = delete;
        ShowFolderKept& operator=(const ShowFolderKept&) = delete;

    private:
        const Qor_Device* _previous;
    };

    const std::map<std::string, std::vector<unsigned char>>& pending() const { return _pending; }
    // True when nothing is left pending; a failure keeps the file manager's error.
    bool restorePending(Qor_FileManagerInterface& store);

    static std::string join(const std::string& directory, const std::string& name);
    // The device's default file manager, or null.
    static Qor_FileManagerInterface* defaultStore(Qor_Device* device);
    // The same for a write: null keeps the device's reason when it gave one (a card that
    // does not answer: 123), else 19.
    static Qor_FileManagerInterface* writeStore(Qor_Device* device);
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
    // Weighs `needed` bytes: `beside` when they are free beside the previous show; else true
    // when they fit once the previous show is erased, false with error 149 and the sizes in
    // KB when not even then.
    static bool pRoomFor(Qor_OrbFatFsFileManagerInterface& store, const std::string& directory,
                         uint64_t needed, bool& beside);
    // Removes StagingDirectory and frees the clusters no entry reaches.
    static bool pClearLeftovers(Qor_OrbFatFsFileManagerInterface& store);
    bool pWrite(Qor_DmxComputedStandAloneInterface& owner, Qor_Device* device,
                Qor_FileManagerInterface& store, const std::string& directory, Room room,
                const char* eraseLog, const char* restoreLog, const ShowFiles& files);
    // Writes the pending bytes of `path` to `destination`, with retries; they stay pending.
    bool pRestore(Qor_FileManagerInterface& store, const std::string& path,
                  const std::string& destination);
    // The owner's eraseShow, then the pending bytes of confPath (none when it is empty)
    // written to destination, with the progress notices and log lines.
    bool pEraseAndRestore(Qor_DmxComputedStandAloneInterface& owner, const Qor_Device* device,
                          Qor_FileManagerInterface& store, const std::string& confPath,
                          const std::string& destination, const char* eraseLog,
                          const char* restoreLog);
    // Reads the configuration into the pending bytes; confRead tells whether there is one
    // to put back.
    bool pSaveConf(Qor_DmxComputedStandAloneInterface& owner, const Qor_Device* device,
                   Qor_FileManagerInterface& store, const std::string& confPath, bool& confRead);

    std::map<std::string, std::vector<unsigned char>> _pending;
    bool _eraseFirstAllowed = true;
    WriteLeft _left = WriteLeft::Unknown;
};
