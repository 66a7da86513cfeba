#include <atomic>
#include <cstring>

#include "Qor_FatFsCore.h"
#include "Qor_FatFsDiskIo.h"

namespace QorFat {
namespace {

Qor_FatVolume* g_volumes[QOR_FAT_VOLUMES] = {};
// Shared by every volume: devices mount from their own threads.
std::atomic<uint16_t> g_mountId{0};

// Never 0, which no mounted volume carries.
uint16_t nextMountId() {
    uint16_t id = 0;
    while (id == 0) id = uint16_t(g_mountId.fetch_add(1, std::memory_order_relaxed) + 1);
    return id;
}

bool isPowerOfTwo(uint32_t v) { return v && !(v & (v - 1)); }

// 0: a FAT boot sector; 1: signed but not a boot sector; 2: neither; 3: disk error.
int checkBootSector(Qor_FatVolume* fs, uint64_t sector) {
    fs->windowDirty = false;
    fs->windowSector = ~0ull;
    if (moveWindow(fs, sector) != FR_OK) return 3;
    const uint8_t* w = fs->window;
    const bool signed55 = ld16(w + 510) == 0xAA55;
    const bool jump = w[0] == 0xEB || w[0] == 0xE9 || w[0] == 0xE8;
    if (jump && ld16(w + 11) == fs->sectorSize && isPowerOfTwo(w[13]) && ld16(w + 14) != 0 &&
        (w[16] == 1 || w[16] == 2))
        return 0;
    return signed55 ? 1 : 2;
}

Qor_FatResult readBootParameters(Qor_FatVolume* fs, uint64_t base) {
    const uint8_t* w = fs->window;
    const uint32_t ss = fs->sectorSize;
    const uint32_t spc = w[13];
    const uint32_t reserved = ld16(w + 14);
    const uint32_t fats = w[16];
    const uint32_t rootEntries = ld16(w + 17);
    const uint64_t total = ld16(w + 19) ? ld16(w + 19) : ld32(w + 32);
    const bool fat32Layout = ld16(w + 22) == 0;
    const uint64_t fatSize = fat32Layout ? ld32(w + 36) : ld16(w + 22);
    if (fatSize == 0) return FR_NO_FILESYSTEM;
    if (fat32Layout && (rootEntries != 0 || ld16(w + 42) != 0)) return FR_NO_FILESYSTEM;
    if (!fat32Layout && (rootEntries == 0 || rootEntries % (ss / EntrySize) != 0))
        return FR_NO_FILESYSTEM;
    const uint64_t rootSectors = (uint64_t(rootEntries) * EntrySize + ss - 1) / ss;
    const uint64_t system = reserved + fatSize * fats + rootSectors;
    if (total <= system) return FR_NO_FILESYSTEM;
    const uint64_t clusters = (total - system) / spc;
    if (clusters == 0 || clusters > 0x0FFFFFF5) return FR_NO_FILESYSTEM;
    Qor_FatType type;
    uint64_t fatBytes;
    if (fat32Layout) {
        type = Qor_Fat32;
        fatBytes = (clusters + 2) * 4;
    } else if (clusters <= 4084) {
        type = Qor_Fat12;
        fatBytes = ((clusters + 2) * 3 + 1) / 2;
    } else if (clusters <= 65524) {
        type = Qor_Fat16;
        fatBytes = (clusters + 2) * 2;
    } else {
        return FR_NO_FILESYSTEM;
    }
    if (fatSize * ss < fatBytes) return FR_NO_FILESYSTEM;

    fs->sectorsPerCluster = spc;
    fs->fatCount = uint8_t(fats);
    fs->rootEntryCount = uint16_t(rootEntries);
    fs->fatEntryCount = uint32_t(clusters + 2);
    fs->volumeBase = base;
    fs->fatBase = base + reserved;
    fs->fatSectors = fatSize;
    fs->fsInfoSector = 0;
    fs->freeClusters = 0xFFFFFFFF;
    fs->lastCluster = 1;
    if (type == Qor_Fat32) {
        fs->dataBase = fs->fatBase + fatSize * fats;
        fs->rootCluster = ld32(w + 44);
        if (fs->rootCluster < 2 || fs->rootCluster >= fs->fatEntryCount) return FR_NO_FILESYSTEM;
        fs->rootDirBase = fs->dataBase + uint64_t(fs->rootCluster - 2) * spc;
        const uint32_t info = ld16(w + 48);
        if (info >= 1 && info < reserved) {
            const uint64_t infoSector = base + info;
            if (moveWindow(fs, infoSector) != FR_OK) return FR_DISK_ERR;
            if (ld32(fs->window) == 0x41615252 && ld32(fs->window + 484) == 0x61417272 &&
                ld32(fs->window + 508) == 0xAA550000) {
                fs->fsInfoSector = infoSector;
                const uint32_t hint = ld32(fs->window + 492);
                if (hint >= 2 && hint < fs->fatEntryCount) fs->lastCluster = hint;
            }
        }
    } else {
        fs->rootCluster = 0;
        fs->rootDirBase = fs->fatBase + fatSize * fats;
        fs->dataBase = fs->rootDirBase + rootSectors;
    }
    fs->fatType = type;
    return FR_OK;
}

Qor_FatResult mountVolume(Qor_FatVolume* fs) {
    uint16_t ss = 0;
    if (disk_ioctl(fs->drive, GET_SECTOR_SIZE, &ss) != RES_OK) return FR_DISK_ERR;
    if (ss < 512 || ss > QOR_FAT_MAX_SECTOR || !isPowerOfTwo(ss)) return FR_DISK_ERR;
    fs->sectorSize = ss;
    uint64_t base = 0;
    int found = checkBootSector(fs, 0);
    if (found == 1) {
        uint64_t starts[4];
        for (int i = 0; i < 4; ++i) {
            const uint8_t* entry = fs->window + 446 + 16 * i;
            starts[i] = entry[4] ? ld32(entry + 8) : 0;
        }
        for (int i = 0; i < 4 && found != 0; ++i) {
            if (!starts[i]) continue;
            const int at = checkBootSector(fs, starts[i]);
            if (at == 3) return FR_DISK_ERR;
            if (at == 0) {
                base = starts[i];
                found = 0;
            }
        }
    }
    if (found == 3) return FR_DISK_ERR;
    if (found != 0) return FR_NO_FILESYSTEM;
    const Qor_FatResult result = readBootParameters(fs, base);
    if (result != FR_OK) {
        fs->fatType = Qor_FatNone;
        return result;
    }
    fs->currentDir = 0;
    fs->fsInfoDirty = false;
    fs->mountId = nextMountId();
    return FR_OK;
}

uint32_t endMark(const Qor_FatVolume* fs) {
    return fs->fatType == Qor_Fat12 ? 0xFFF : fs->fatType == Qor_Fat16 ? 0xFFFF : 0x0FFFFFFF;
}

}  // namespace

// "N:" in front of the path, one to three digits; no colon before the first separator
// means drive 0.
Qor_FatResult parseDrive(const char** path, uint8_t* drive) {
    const char* p = *path;
    const char* colon = nullptr;
    for (const char* q = p; *q && *q != '/' && *q != '\\'; ++q) {
        if (*q == ':') {
            colon = q;
            break;
        }
    }
    if (!colon) {
        *drive = 0;
        return FR_OK;
    }
    const long digits = colon - p;
    if (digits < 1 || digits > 3) return FR_INVALID_DRIVE;
    unsigned value = 0;
    for (const char* q = p; q < colon; ++q) {
        if (*q < '0' || *q > '9') return FR_INVALID_DRIVE;
        value = value * 10 + unsigned(*q - '0');
    }
    if (value >= QOR_FAT_VOLUMES) return FR_INVALID_DRIVE;
    *drive = uint8_t(value);
    *path = colon + 1;
    return FR_OK;
}

Qor_FatResult resolveVolume(const char** path, Qor_FatVolume** out, bool write) {
    uint8_t drive = 0;
    const Qor_FatResult parsed = parseDrive(path, &drive);
    if (parsed != FR_OK) return parsed;
    Qor_FatVolume* fs = g_volumes[drive];
    *out = fs;
    if (!fs) return FR_NOT_ENABLED;
    if (fs->fatType != Qor_FatNone) {
        const uint8_t status = disk_status(drive);
        if (!(status & (STA_NOINIT | STA_NODISK))) {
            if (write && (status & STA_PROTECT)) return FR_WRITE_PROTECTED;
            return FR_OK;
        }
    }
    fs->fatType = Qor_FatNone;
    const uint8_t status = disk_initialize(drive);
    if (status & (STA_NOINIT | STA_NODISK)) return FR_NOT_READY;
    if (write && (status & STA_PROTECT)) return FR_WRITE_PROTECTED;
    return mountVolume(fs);
}

Qor_FatResult checkObject(Qor_FatVolume* fs, uint16_t mountId) {
    if (!fs || fs->fatType == Qor_FatNone || fs->mountId != mountId) return FR_INVALID_OBJECT;
    if (disk_status(fs->drive) & (STA_NOINIT | STA_NODISK)) return FR_NOT_READY;
    return FR_OK;
}

void forgetVolumesOfDrive(uint8_t drive) {
    if (g_volumes[drive]) g_volumes[drive]->fatType = Qor_FatNone;
}

Qor_FatResult syncWindow(Qor_FatVolume* fs) {
    if (!fs->windowDirty) return FR_OK;
    const uint64_t sector = fs->windowSector;
    if (disk_write(fs->drive, fs->window, sector, 1) != RES_OK) return FR_DISK_ERR;
    // FAT sectors go to every copy of the FAT.
    if (sector >= fs->fatBase && sector < fs->fatBase + fs->fatSectors) {
        for (uint32_t copy = 1; copy < fs->fatCount; ++copy) {
            if (disk_write(fs->drive, fs->window, sector + copy * fs->fatSectors, 1) != RES_OK)
                return FR_DISK_ERR;
        }
    }
    fs->windowDirty = false;
    return FR_OK;
}

Qor_FatResult moveWindow(Qor_FatVolume* fs, uint64_t sector) {
    if (sector == fs->windowSector) return FR_OK;
    const Qor_FatResult synced = syncWindow(fs);
    if (synced != FR_OK) return synced;
    if (disk_read(fs->drive, fs->window, sector, 1) != RES_OK) {
        fs->windowSector = ~0ull;
        return FR_DISK_ERR;
    }
    fs->windowSector = sector;
    return FR_OK;
}

Qor_FatResult syncVolume(Qor_FatVolume* fs) {
    Qor_FatResult result = syncWindow(fs);
    if (result != FR_OK) return result;
    if (fs->fatType == Qor_Fat32 && fs->fsInfoDirty && fs->fsInfoSector) {
        std::memset(fs->window, 0, fs->sectorSize);
        st32(fs->window, 0x41615252);
        st32(fs->window + 484, 0x61417272);
        st32(fs->window + 488, fs->freeClusters);
        st32(fs->window + 492, fs->lastCluster);
        st32(fs->window + 508, 0xAA550000);
        fs->windowSector = fs->fsInfoSector;
        if (disk_write(fs->drive, fs->window, fs->fsInfoSector, 1) != RES_OK) {
            fs->windowSector = ~0ull;
            return FR_DISK_ERR;
        }
        fs->fsInfoDirty = false;
    }
    if (disk_ioctl(fs->drive, CTRL_SYNC, nullptr) != RES_OK) return FR_DISK_ERR;
    return FR_OK;
}

uint64_t clusterToSector(const Qor_FatVolume* fs, uint32_t cluster) {
    if (cluster < 2 || cluster >= fs->fatEntryCount) return 0;
    return fs->dataBase + uint64_t(cluster - 2) * fs->sectorsPerCluster;
}

bool isEndOfChain(const Qor_FatVolume* fs, uint32_t value) { return value >= endMark(fs) - 7; }

uint32_t getFat(Qor_FatVolume* fs, uint32_t cluster) {
    if (cluster < 2 || cluster >= fs->fatEntryCount) return 1;
    const uint32_t ss = fs->sectorSize;
    switch (fs->fatType) {
        case Qor_Fat12: {
            uint64_t offset = cluster + cluster / 2;
            if (moveWindow(fs, fs->fatBase + offset / ss) != FR_OK) return 0xFFFFFFFF;
            const uint32_t low = fs->window[offset % ss];
            ++offset;
            if (moveWindow(fs, fs->fatBase + offset / ss) != FR_OK) return 0xFFFFFFFF;
            const uint32_t word = low | uint32_t(fs->window[offset % ss]) << 8;
            return (cluster & 1) ? word >> 4 : word & 0xFFF;
        }
        case Qor_Fat16: {
            const uint64_t offset = uint64_t(cluster) * 2;
            if (moveWindow(fs, fs->fatBase + offset / ss) != FR_OK) return 0xFFFFFFFF;
            return ld16(fs->window + offset % ss);
        }
        case Qor_Fat32: {
            const uint64_t offset = uint64_t(cluster) * 4;
            if (moveWindow(fs, fs->fatBase + offset / ss) != FR_OK) return 0xFFFFFFFF;
            return ld32(fs->window + offset % ss) & 0x0FFFFFFF;
        }
        default:
            return 1;
    }
}

Qor_FatResult putFat(Qor_FatVolume* fs, uint32_t cluster, uint32_t value) {
    if (cluster < 2 || cluster >= fs->fatEntryCount) return FR_INT_ERR;
    const uint32_t ss = fs->sectorSize;
    Qor_FatResult result = FR_OK;
    switch (fs->fatType) {
        case Qor_Fat12: {
            uint64_t offset = cluster + cluster / 2;
            if ((result = moveWindow(fs, fs->fatBase + offset / ss)) != FR_OK) return result;
            uint8_t* p = fs->window + offset % ss;
            *p = (cluster & 1) ? uint8_t((*p & 0x0F) | (value << 4)) : uint8_t(value);
            fs->windowDirty = true;
            ++offset;
            if ((result = moveWindow(fs, fs->fatBase + offset / ss)) != FR_OK) return result;
            p = fs->window + offset % ss;
            *p = (cluster & 1) ? uint8_t(value >> 4) : uint8_t((*p & 0xF0) | ((value >> 8) & 0x0F));
            break;
        }
        case Qor_Fat16: {
            const uint64_t offset = uint64_t(cluster) * 2;
            if ((result = moveWindow(fs, fs->fatBase + offset / ss)) != FR_OK) return result;
            st16(fs->window + offset % ss, uint16_t(value));
            break;
        }
        case Qor_Fat32: {
            const uint64_t offset = uint64_t(cluster) * 4;
            if ((result = moveWindow(fs, fs->fatBase + offset / ss)) != FR_OK) return result;
            uint8_t* p = fs->window + offset % ss;
            st32(p, (value & 0x0FFFFFFF) | (ld32(p) & 0xF0000000));
            break;
        }
        default:
            return FR_INT_ERR;
    }
    fs->windowDirty = true;
    return FR_OK;
}

Qor_FatResult nextCluster(Qor_FatVolume* fs, uint32_t cluster, uint32_t* next) {
    const uint32_t value = getFat(fs, cluster);
    if (value == 0xFFFFFFFF) return FR_DISK_ERR;
    if (isEndOfChain(fs, value)) {
        *next = 0;
        return FR_OK;
    }
    if (value < 2 || value >= fs->fatEntryCount) return FR_INT_ERR;
    *next = value;
    return FR_OK;
}

uint32_t createChain(Qor_FatVolume* fs, uint32_t cluster) {
    if (cluster) {
        const uint32_t value = getFat(fs, cluster);
        if (value == 0xFFFFFFFF || value < 2) return value < 2 ? 1 : value;
        if (!isEndOfChain(fs, value)) return value < fs->fatEntryCount ? value : 1;
    }
    if (fs->freeClusters == 0) return 0;
    uint32_t start = cluster ? cluster : fs->lastCluster;
    if (start < 2 || start >= fs->fatEntryCount) start = 1;
    uint32_t candidate = start;
    uint32_t scanned = 0;
    const uint32_t clusters = fs->fatEntryCount - 2;
    for (;;) {
        if (++candidate >= fs->fatEntryCount) candidate = 2;
        const uint32_t value = getFat(fs, candidate);
        if (value == 0) break;
        if (value == 0xFFFFFFFF) return value;
        if (++scanned >= clusters) return 0;
    }
    if (putFat(fs, candidate, endMark(fs)) != FR_OK) return 0xFFFFFFFF;
    if (cluster && putFat(fs, cluster, candidate) != FR_OK) return 0xFFFFFFFF;
    fs->lastCluster = candidate;
    if (fs->freeClusters != 0xFFFFFFFF && fs->freeClusters > 0) --fs->freeClusters;
    fs->fsInfoDirty = true;
    return candidate;
}

Qor_FatResult removeChain(Qor_FatVolume* fs, uint32_t cluster, uint32_t previous) {
    if (cluster < 2 || cluster >= fs->fatEntryCount) return FR_INT_ERR;
    Qor_FatResult result = FR_OK;
    if (previous && (result = putFat(fs, previous, endMark(fs))) != FR_OK) return result;
    uint32_t guard = fs->fatEntryCount;
    while (cluster && guard--) {
        uint32_t next = 0;
        if ((result = nextCluster(fs, cluster, &next)) != FR_OK) return result;
        if ((result = putFat(fs, cluster, 0)) != FR_OK) return result;
        if (fs->freeClusters < fs->fatEntryCount - 2) ++fs->freeClusters;
        fs->fsInfoDirty = true;
        cluster = next;
    }
    return cluster ? FR_INT_ERR : FR_OK;
}

Qor_FatResult clearCluster(Qor_FatVolume* fs, uint32_t cluster) {
    const uint64_t first = clusterToSector(fs, cluster);
    if (!first) return FR_INT_ERR;
    const Qor_FatResult synced = syncWindow(fs);
    if (synced != FR_OK) return synced;
    std::memset(fs->window, 0, fs->sectorSize);
    fs->windowSector = first;
    for (uint32_t i = 0; i < fs->sectorsPerCluster; ++i) {
        if (disk_write(fs->drive, fs->window, first + i, 1) != RES_OK) return FR_DISK_ERR;
    }
    return FR_OK;
}

Qor_FatResult countFree(Qor_FatVolume* fs, uint32_t* freeClusters) {
    if (fs->freeClusters <= fs->fatEntryCount - 2) {
        *freeClusters = fs->freeClusters;
        return FR_OK;
    }
    uint32_t count = 0;
    for (uint32_t cluster = 2; cluster < fs->fatEntryCount; ++cluster) {
        const uint32_t value = getFat(fs, cluster);
        if (value == 0xFFFFFFFF) return FR_DISK_ERR;
        if (value == 0) ++count;
    }
    fs->freeClusters = count;
    *freeClusters = count;
    return FR_OK;
}

}  // namespace QorFat

Qor_FatResult f_mount(Qor_FatVolume* fs, const char* path, uint8_t opt) {
    using namespace QorFat;
    const char* rest = path ? path : "";
    uint8_t drive = 0;
    const Qor_FatResult parsed = parseDrive(&rest, &drive);
    if (parsed != FR_OK) return parsed;
    if (g_volumes[drive]) g_volumes[drive]->fatType = Qor_FatNone;
    g_volumes[drive] = fs;
    if (!fs) return FR_OK;
    fs->fatType = Qor_FatNone;
    fs->drive = drive;
    fs->windowSector = ~0ull;
    fs->windowDirty = false;
    if (opt != 1) return FR_OK;
    Qor_FatVolume* mounted = nullptr;
    rest = path ? path : "";
    return resolveVolume(&rest, &mounted, false);
}

Qor_FatResult f_getfree(const char* path, uint32_t* freeClusters, Qor_FatVolume** out) {
    using namespace QorFat;
    Qor_FatVolume* fs = nullptr;
    const Qor_FatResult result = resolveVolume(&path, &fs, false);
    if (result != FR_OK) return result;
    if (out) *out = fs;
    uint32_t count = 0;
    const Qor_FatResult counted = countFree(fs, &count);
    if (counted == FR_OK && freeClusters) *freeClusters = count;
    return counted;
}
