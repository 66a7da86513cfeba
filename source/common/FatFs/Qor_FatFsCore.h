#pragma once

#include <cstdint>

#include "Qor_FatFs.h"

// Shared steps of the FAT module's sources; not for callers of the module.
namespace QorFat {

constexpr uint32_t EntrySize = 32;
constexpr uint8_t AttrLongName = 0x0F;
constexpr uint8_t Deleted = 0xE5;
constexpr uint32_t MaxDirEntries = 65536;  // a directory never holds more

// Entry offsets.
constexpr uint32_t DirName = 0;
constexpr uint32_t DirAttr = 11;
constexpr uint32_t DirNtCase = 12;
constexpr uint32_t DirCreateTime = 14;
constexpr uint32_t DirCreateDate = 16;
constexpr uint32_t DirAccessDate = 18;
constexpr uint32_t DirClusterHigh = 20;
constexpr uint32_t DirWriteTime = 22;
constexpr uint32_t DirWriteDate = 24;
constexpr uint32_t DirClusterLow = 26;
constexpr uint32_t DirFileSize = 28;

// Case flags of a short entry (lower-case body, lower-case extension).
constexpr uint8_t NtLowerBody = 0x08;
constexpr uint8_t NtLowerExt = 0x10;

// Name flags.
constexpr uint8_t NameLossy = 0x01;  // the short name is not the name: needs a numeric tail
constexpr uint8_t NameLong = 0x02;   // needs long-name entries
constexpr uint8_t NameDot = 0x20;    // "." or ".."
constexpr uint8_t NameNone = 0x80;   // the path ends at a directory, no last name

inline uint16_t ld16(const uint8_t* p) { return uint16_t(p[0] | (p[1] << 8)); }
inline uint32_t ld32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
inline void st16(uint8_t* p, uint16_t v) {
    p[0] = uint8_t(v);
    p[1] = uint8_t(v >> 8);
}
inline void st32(uint8_t* p, uint32_t v) {
    st16(p, uint16_t(v));
    st16(p + 2, uint16_t(v >> 16));
}

// One name of a path, as its long form and its short form.
struct Name {
    uint16_t lfn[QOR_FAT_MAX_LFN + 1];
    uint32_t length = 0;
    uint8_t sfn[11];
    uint8_t flags = 0;
    uint8_t ntCase = 0;
};

// Volume steps (Qor_FatFsVolume.cpp).
// Takes the "N:" prefix off the path (none: drive 0).
Qor_FatResult parseDrive(const char** path, uint8_t* drive);
Qor_FatResult resolveVolume(const char** path, Qor_FatVolume** fs, bool write);
Qor_FatResult checkObject(Qor_FatVolume* fs, uint16_t mountId);
Qor_FatResult moveWindow(Qor_FatVolume* fs, uint64_t sector);
Qor_FatResult syncWindow(Qor_FatVolume* fs);
Qor_FatResult syncVolume(Qor_FatVolume* fs);
uint64_t clusterToSector(const Qor_FatVolume* fs, uint32_t cluster);
bool isEndOfChain(const Qor_FatVolume* fs, uint32_t value);
// 1: broken chain or bad argument; 0xFFFFFFFF: disk error.
uint32_t getFat(Qor_FatVolume* fs, uint32_t cluster);
Qor_FatResult putFat(Qor_FatVolume* fs, uint32_t cluster, uint32_t value);
// Appends a cluster to the chain ending at `cluster` (0: a new chain). 0: volume full;
// 1: broken chain; 0xFFFFFFFF: disk error.
uint32_t createChain(Qor_FatVolume* fs, uint32_t cluster);
// Frees the chain from `cluster`; a non-zero `previous` becomes the chain's end.
Qor_FatResult removeChain(Qor_FatVolume* fs, uint32_t cluster, uint32_t previous);
Qor_FatResult clearCluster(Qor_FatVolume* fs, uint32_t cluster);
// The next cluster of a chain, with errors as results (0 at the chain's end).
Qor_FatResult nextCluster(Qor_FatVolume* fs, uint32_t cluster, uint32_t* next);
Qor_FatResult countFree(Qor_FatVolume* fs, uint32_t* freeClusters);
void forgetVolumesOfDrive(uint8_t drive);

// Directory steps (Qor_FatFsDirectory.cpp).
uint32_t loadCluster(const Qor_FatVolume* fs, const uint8_t* entry);
void storeCluster(const Qor_FatVolume* fs, uint8_t* entry, uint32_t cluster);
Qor_FatResult dirSeek(Qor_FatDir* dp, uint32_t startCluster, uint32_t index);
// FR_NO_FILE at the end; with stretch a cluster directory grows by a cleared cluster.
Qor_FatResult dirNext(Qor_FatDir* dp, bool stretch);
// The current entry in the volume window (moves the window).
Qor_FatResult dirEntry(Qor_FatDir* dp, uint8_t** entry);
// Walks the path to its last name: dp at its entry when found (FR_OK), FR_NO_FILE when
// only the last name is missing (dp in its directory), FR_NO_PATH when a directory is.
Qor_FatResult followPath(Qor_FatDir* dp, const char* path, Name* name);
// Resolves the volume of the path and walks to its last name, as followPath.
Qor_FatResult walkPath(const char** path, Qor_FatDir* dp, Name* name, bool write);
Qor_FatResult dirRegister(Qor_FatDir* dp, Name* name);
Qor_FatResult dirRemove(Qor_FatDir* dp);
// The next visible entry (no dot entries, labels or deleted ones) with its name.
// `unnamed`, when given, is set on passing an entry no path can name (it is not listed).
Qor_FatResult dirReadVisible(Qor_FatDir* dp, Qor_FatFileInfo* fno, bool* unnamed = nullptr);
void entryInfo(const uint8_t* entry, Qor_FatFileInfo* fno);
void stampEntry(uint8_t* entry, bool created);

}  // namespace QorFat
