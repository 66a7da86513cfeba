#pragma once

#include <cstdint>

// The library's own FAT12/FAT16/FAT32 module. Volumes are named by a decimal drive
// number of up to three digits and a colon ("3:/Show1/conf.ini"); a path without a
// drive is on drive 0 and a path without a leading separator is relative to the
// volume's current directory. Both "/" and "\" separate names; long names are
// UTF-8. Sectors of 512 to 4096 bytes. Physical sectors move through the disk glue
// (Qor_FatFsDiskIo.h), whose drive number is the volume number.
//
// Not re-entrant: the operations on one volume run one at a time.

// Results; the library error of result r is 122 + r.
enum Qor_FatResult : int {
    FR_OK = 0,
    FR_DISK_ERR = 1,
    FR_INT_ERR = 2,
    FR_NOT_READY = 3,
    FR_NO_FILE = 4,
    FR_NO_PATH = 5,
    FR_INVALID_NAME = 6,
    FR_DENIED = 7,
    FR_EXIST = 8,
    FR_INVALID_OBJECT = 9,
    FR_WRITE_PROTECTED = 10,
    FR_INVALID_DRIVE = 11,
    FR_NOT_ENABLED = 12,
    FR_NO_FILESYSTEM = 13,
    FR_MKFS_ABORTED = 14,
    FR_TIMEOUT = 15,
    FR_LOCKED = 16,
    FR_NOT_ENOUGH_CORE = 17,
    FR_TOO_MANY_OPEN_FILES = 18,
    FR_INVALID_PARAMETER = 19
};

// Open modes.
constexpr uint8_t FA_READ = 0x01;
constexpr uint8_t FA_WRITE = 0x02;
constexpr uint8_t FA_OPEN_EXISTING = 0x00;
constexpr uint8_t FA_CREATE_NEW = 0x04;
constexpr uint8_t FA_CREATE_ALWAYS = 0x08;
constexpr uint8_t FA_OPEN_ALWAYS = 0x10;
constexpr uint8_t FA_OPEN_APPEND = 0x30;

// Entry attributes.
constexpr uint8_t AM_RDO = 0x01;
constexpr uint8_t AM_HID = 0x02;
constexpr uint8_t AM_SYS = 0x04;
constexpr uint8_t AM_VOL = 0x08;
constexpr uint8_t AM_DIR = 0x10;
constexpr uint8_t AM_ARC = 0x20;

// Format options; without FM_SFD the volume gets a partition table.
constexpr uint8_t FM_FAT = 0x01;
constexpr uint8_t FM_FAT32 = 0x02;
constexpr uint8_t FM_ANY = 0x07;
constexpr uint8_t FM_SFD = 0x08;

constexpr uint32_t QOR_FAT_MAX_SECTOR = 4096;
constexpr uint32_t QOR_FAT_VOLUMES = 255;
// Longest name in UTF-16 units and the UTF-8 buffer that holds it.
constexpr uint32_t QOR_FAT_MAX_LFN = 255;
constexpr uint32_t QOR_FAT_NAME_BYTES = QOR_FAT_MAX_LFN * 3 + 1;

enum Qor_FatType : uint8_t { Qor_FatNone = 0, Qor_Fat12 = 1, Qor_Fat16 = 2, Qor_Fat32 = 3 };

// Volume work area, owned by the caller and registered with f_mount.
struct Qor_FatVolume {
    Qor_FatType fatType = Qor_FatNone;  // none: not mounted (yet)
    uint8_t drive = 0;
    uint8_t fatCount = 0;
    bool windowDirty = false;
    bool fsInfoDirty = false;
    uint16_t mountId = 0;
    uint16_t rootEntryCount = 0;  // FAT12/16 fixed root directory
    uint32_t sectorSize = 0;      // bytes per sector
    uint32_t sectorsPerCluster = 0;
    uint32_t fatEntryCount = 0;          // clusters + 2
    uint32_t lastCluster = 0;            // allocation hint
    uint32_t freeClusters = 0xFFFFFFFF;  // unknown until counted
    uint32_t currentDir = 0;             // cluster of the current directory, 0 the root
    uint32_t rootCluster = 0;            // FAT32
    uint64_t volumeBase = 0;             // first sector of the volume
    uint64_t fsInfoSector = 0;           // FAT32, 0 when absent
    uint64_t fatBase = 0;
    uint64_t fatSectors = 0;   // sectors of one FAT
    uint64_t rootDirBase = 0;  // first sector of the root directory
    uint64_t dataBase = 0;     // first sector of cluster 2
    uint64_t windowSector = ~0ull;
    uint8_t window[QOR_FAT_MAX_SECTOR];
};

// Position inside a directory.
struct Qor_FatDir {
    Qor_FatVolume* fs = nullptr;
    uint16_t mountId = 0;
    uint32_t startCluster = 0;  // 0: the fixed root of FAT12/16 (or the FAT32 root, resolved)
    uint32_t cluster = 0;       // cluster holding the current entry, 0 in a fixed root
    uint64_t sector = 0;        // sector holding the current entry, 0 at the end
    uint32_t index = 0;         // entry index in the directory
    uint32_t firstIndex = 0;    // first entry (long-name part) of the found object
    uint8_t shortName[12] = {};
    uint8_t nameFlags = 0;
};

struct Qor_FatFile {
    Qor_FatVolume* fs = nullptr;
    uint16_t mountId = 0;
    uint8_t mode = 0;
    bool modified = false;
    bool bufferDirty = false;
    uint8_t attributes = 0;
    uint32_t startCluster = 0;
    uint32_t cluster = 0;  // cluster of the position (last one at a cluster boundary)
    uint64_t position = 0;
    uint64_t size = 0;
    uint64_t bufferSector = 0;  // 0: buffer empty
    uint64_t entrySector = 0;   // sector and offset of the directory entry
    uint32_t entryOffset = 0;
    uint8_t buffer[QOR_FAT_MAX_SECTOR];
};

struct Qor_FatFileInfo {
    uint64_t fsize = 0;
    uint16_t fdate = 0;
    uint16_t ftime = 0;
    uint8_t fattrib = 0;
    char altname[13] = {};
    char fname[QOR_FAT_NAME_BYTES] = {};
};

// opt 1 mounts now and reports a missing or invalid volume; 0 only registers.
// A null volume unregisters the drive.
Qor_FatResult f_mount(Qor_FatVolume* fs, const char* path, uint8_t opt);
Qor_FatResult f_open(Qor_FatFile* fp, const char* path, uint8_t mode);
Qor_FatResult f_close(Qor_FatFile* fp);
Qor_FatResult f_read(Qor_FatFile* fp, void* buffer, uint32_t count, uint32_t* read);
Qor_FatResult f_write(Qor_FatFile* fp, const void* buffer, uint32_t count, uint32_t* written);
Qor_FatResult f_lseek(Qor_FatFile* fp, uint64_t offset);
Qor_FatResult f_sync(Qor_FatFile* fp);
Qor_FatResult f_mkdir(const char* path);
// Removes a file or an empty directory.
Qor_FatResult f_unlink(const char* path);
// Makes the folder `target` hold what the folder `source` holds and removes `source`; both
// lie in the same folder (a missing target is made). The disk first loses the source's
// entry, then the target's entry points at the new content in one sector write, then the
// old content is freed: cut anywhere, the target holds its old content or its new one.
// `stage`, when given, tells how far a failed replace went: a failure after the switch left
// the target with its new content (and clusters that nothing uses).
enum Qor_FatSwitch : uint8_t {
    Qor_FatNotSwitched = 0,    // the target holds its old content
    Qor_FatMaybeSwitched = 1,  // the switch's write was sent, not confirmed: either content
    Qor_FatSwitched = 2        // the target holds the new content
};
Qor_FatResult f_replacedir(const char* target, const char* source, Qor_FatSwitch* stage = nullptr);
// The same switch for files, which may lie in different folders of the volume: the file
// `target` (made when missing) takes the content and size of the file `source`, which is gone.
Qor_FatResult f_replacefile(const char* target, const char* source, Qor_FatSwitch* stage = nullptr);
// Counts into `lost` the clusters the allocation table gives out that no entry of the volume
// reaches (what a cut write leaves); with `free` they are freed. No file may be open on the
// volume. A damaged tree (a loop, a cross-link) is FR_INT_ERR and frees nothing.
Qor_FatResult f_reclaim(const char* path, uint32_t* lost, bool free);
Qor_FatResult f_opendir(Qor_FatDir* dp, const char* path);
// The next entry without the dot entries; an empty fname ends the listing. A null
// record rewinds.
Qor_FatResult f_readdir(Qor_FatDir* dp, Qor_FatFileInfo* fno);
Qor_FatResult f_closedir(Qor_FatDir* dp);
Qor_FatResult f_stat(const char* path, Qor_FatFileInfo* fno);
Qor_FatResult f_chdir(const char* path);
Qor_FatResult f_getfree(const char* path, uint32_t* freeClusters, Qor_FatVolume** fs);
// Makes a volume over the whole disk; au is the cluster size in bytes (0: default);
// work is a buffer of at least one sector.
Qor_FatResult f_mkfs(const char* path, uint8_t opt, uint32_t au, void* work, uint32_t length);

inline uint64_t f_size(const Qor_FatFile* fp) { return fp->size; }
inline uint64_t f_tell(const Qor_FatFile* fp) { return fp->position; }
