/*
 * Creates an empty FAT volume on a drive. f_mkfs checks the drive and finds its size, lets
 * chooseLayout pick the FAT type and cluster size by trying plan with different values, and then
 * writes through one Writer. Sectors are built one at a time in the caller's work memory, so a
 * sector has to be written out before the next is prepared. The reserved area, FATs and root
 * directory come first, then the boot sector, and the partition table last.
 */
#include <cstring>

#include "Qor_FatFsCore.h"
#include "Qor_FatFsDiskIo.h"

using namespace QorFat;

namespace {

struct Layout {
    Qor_FatType type = Qor_FatNone;
    uint32_t sectorsPerCluster = 0;
    uint32_t reserved = 0;
    uint32_t rootEntries = 0;
    uint32_t rootSectors = 0;
    uint64_t fatSectors = 0;
    uint64_t clusters = 0;
};

// Counts kept clear of the type limits so that every reader agrees on the type.
constexpr uint64_t MaxFat12 = 4084 - 16;
// The gap between the FAT12 and FAT16 limits is deliberate: counts of 4069 to 4100 fit neither,
// and chooseLayout tries another cluster size.
constexpr uint64_t MinFat16 = 4085 + 16;
constexpr uint64_t MaxFat16 = 65524 - 16;
constexpr uint64_t MinFat32 = 65525 + 16;

// Computes the areas for one type and cluster size; returns false and leaves out untouched if not
// even one cluster fits. spc must not be 0.
bool plan(Qor_FatType type, uint64_t sectors, uint32_t ss, uint32_t spc, Layout* out) {
    Layout l;
    l.type = type;
    l.sectorsPerCluster = spc;
    l.reserved = type == Qor_Fat32 ? 32 : 1;
    l.rootEntries = type == Qor_Fat32 ? 0 : 512;
    l.rootSectors = l.rootEntries * EntrySize / ss;
    const uint64_t overhead = l.reserved + l.rootSectors;
    if (sectors <= overhead + 2) return false;
    // Ignores the space the FATs take, so the count is slightly high and the FAT can be too large
    // but not too small. For FAT16 with 65536 sectors of 512 bytes and spc 2, most is 32751, each
    // FAT takes 128 sectors, and 32623 clusters remain.
    const uint64_t most = (sectors - overhead) / spc;
    // The two extra entries are the reserved ones before cluster 2. FAT12 packs two entries into
    // three bytes, so an odd count is rounded up.
    const uint64_t fatBytes = type == Qor_Fat12   ? ((most + 2) * 3 + 1) / 2
                              : type == Qor_Fat16 ? (most + 2) * 2
                                                  : (most + 2) * 4;
    l.fatSectors = (fatBytes + ss - 1) / ss;
    if (sectors <= overhead + 2 * l.fatSectors + spc) return false;
    l.clusters = (sectors - overhead - 2 * l.fatSectors) / spc;
    *out = l;
    return true;
}

bool chooseLayout(uint8_t opt, uint64_t sectors, uint32_t ss, uint32_t au, Layout* out) {
    const uint64_t bytes = sectors * ss;
    const bool allowFat = opt & FM_FAT;
    const bool allowFat32 = opt & FM_FAT32;
    uint32_t fixed = 0;
    if (au) {
        fixed = au / ss;
        // The cluster size must be a power of two in sectors, and 128 is the largest that fits the
        // boot sector's single byte. With 512-byte sectors, 4096 gives 8 and passes; 3072 gives 6,
        // and 6 & 5 is not 0, so it fails.
        if (au % ss || fixed == 0 || (fixed & (fixed - 1)) || fixed > 128) return false;
    }
    // When both kinds are allowed, volumes under 64 MiB go on to FAT16 and FAT12.
    if (allowFat32 && (bytes >= (64ull << 20) || !allowFat)) {
        uint64_t clusterBytes = bytes <= (260ull << 20)  ? 512
                                : bytes <= (8ull << 30)  ? 4096
                                : bytes <= (16ull << 30) ? 8192
                                : bytes <= (32ull << 30) ? 16384
                                                         : 32768;
        // A 1 GiB volume with 512-byte sectors gets 4096 / 512 = 8 sectors per cluster. The lower
        // bound of 1 covers sectors larger than the wanted cluster.
        uint32_t spc = fixed ? fixed : uint32_t(clusterBytes > ss ? clusterBytes / ss : 1);
        Layout l;
        if (plan(Qor_Fat32, sectors, ss, spc, &l) &&
            (l.clusters >= MinFat32 || (!allowFat && l.clusters >= 1)) &&
            l.clusters <= 0x0FFFFFF5) {
            *out = l;
            return true;
        }
        if (!allowFat) return false;
    }
    if (!allowFat) return false;
    // Doubles the cluster until the count fits. At 100 MiB with 512-byte sectors, spc 1 gives
    // 203167 clusters and 2 gives 101983, both too many; 4 gives 51091 and is taken.
    for (uint32_t spc = fixed ? fixed : 1; spc <= 128; spc *= 2) {
        Layout l;
        if (!plan(Qor_Fat16, sectors, ss, spc, &l)) break;
        if (l.clusters <= MaxFat16) {
            // Larger clusters would only lower the count further, so FAT12 is tried instead.
            if (l.clusters < MinFat16) break;
            *out = l;
            return true;
        }
        // A cluster size given by the caller is tried once and not doubled.
        if (fixed) break;
    }
    for (uint32_t spc = fixed ? fixed : 1; spc <= 128; spc *= 2) {
        Layout l;
        if (!plan(Qor_Fat12, sectors, ss, spc, &l)) return false;
        if (l.clusters <= MaxFat12) {
            *out = l;
            return true;
        }
        if (fixed) break;
    }
    return false;
}

// Writes single sectors from borrowed memory that must hold at least one sector. put leaves the
// contents in place, so the same sector can be written to several places; zeros wipes them.
class Writer {
public:
    Writer(uint8_t drive, uint8_t* work, uint32_t ss) : _drive(drive), _work(work), _ss(ss) {}
    uint8_t* clear() {
        std::memset(_work, 0, _ss);
        return _work;
    }
    bool put(uint64_t sector) { return disk_write(_drive, _work, sector, 1) == RES_OK; }
    bool zeros(uint64_t first, uint64_t count) {
        clear();
        for (uint64_t i = 0; i < count; ++i) {
            if (!put(first + i)) return false;
        }
        return true;
    }

private:
    uint8_t _drive;
    uint8_t* _work;
    uint32_t _ss;
};

void chs(uint8_t* out, uint64_t lba) {
    const uint64_t cylinder = lba / (255 * 63);
    // The packed form has 10 bits for the cylinder, so anything beyond 1023 gets one fixed value.
    if (cylinder > 1023) {
        out[0] = 0xFE;
        out[1] = 0xFF;
        out[2] = 0xFF;
        return;
    }
    const uint32_t head = uint32_t((lba / 63) % 255);
    // Sectors count from 1, heads and cylinders from 0. LBA 2048 gives cylinder 0, head 32, sector
    // 33.
    const uint32_t sector = uint32_t(lba % 63) + 1;
    out[0] = uint8_t(head);
    // Cylinder bits 8 and 9 share this byte with the sector: cylinder 1000 (0x3E8) adds 0xC0 here
    // and leaves 0xE8 for the last byte.
    out[1] = uint8_t(sector | ((cylinder >> 2) & 0xC0));
    out[2] = uint8_t(cylinder);
}

// Expects a zeroed sector, because fields that do not apply are left unwritten.
void bootSector(uint8_t* w, const Layout& l, uint32_t ss, uint64_t base, uint64_t sectors) {
    const bool fat32 = l.type == Qor_Fat32;
    w[0] = 0xEB;
    w[1] = fat32 ? 0x58 : 0x3C;
    w[2] = 0x90;
    std::memcpy(w + 3, "QORVANE ", 8);
    st16(w + 11, uint16_t(ss));
    w[13] = uint8_t(l.sectorsPerCluster);
    st16(w + 14, uint16_t(l.reserved));
    w[16] = 2;
    st16(w + 17, uint16_t(l.rootEntries));
    // Just one of the two count fields is filled, and the zero in the other tells readers which to
    // use. FAT32 uses the 32-bit field at any size.
    if (sectors < 0x10000 && !fat32)
        st16(w + 19, uint16_t(sectors));
    else
        st32(w + 32, uint32_t(sectors));
    w[21] = 0xF8;
    if (!fat32) st16(w + 22, uint16_t(l.fatSectors));
    st16(w + 24, 63);
    st16(w + 26, 255);
    st32(w + 28, uint32_t(base));
    // FAT32 puts its own fields at offset 36, which moves the common tail to 64.
    uint8_t* ext = w + 36;
    if (fat32) {
        st32(w + 36, uint32_t(l.fatSectors));
        st32(w + 44, 2);
        // These two numbers must match the sectors f_mkfs writes at base + 1 and base + 6.
        st16(w + 48, 1);
        st16(w + 50, 6);
        ext = w + 64;
    }
    ext[0] = 0x80;
    ext[2] = 0x29;
    st32(ext + 3, get_fattime());
    std::memcpy(ext + 7, "NO NAME    ", 11);
    std::memcpy(ext + 18,
                l.type == Qor_Fat12   ? "FAT12   "
                : l.type == Qor_Fat16 ? "FAT16   "
                                      : "FAT32   ",
                8);
    st16(w + 510, 0xAA55);
}

void partitionTable(uint8_t* w, const Layout& l, uint64_t base, uint64_t sectors) {
    uint8_t* entry = w + 446;
    chs(entry + 1, base);
    entry[4] = l.type == Qor_Fat12   ? 0x01
               : l.type == Qor_Fat16 ? (sectors < 0x10000 ? 0x04 : 0x06)
                                     : 0x0C;
    // The last sector is included, hence the minus one.
    chs(entry + 5, base + sectors - 1);
    st32(entry + 8, uint32_t(base));
    st32(entry + 12, uint32_t(sectors));
    st16(w + 510, 0xAA55);
}

}  // namespace

Qor_FatResult f_mkfs(const char* path, uint8_t opt, uint32_t au, void* work, uint32_t length) {
    const char* rest = path ? path : "";
    uint8_t drive = 0;
    Qor_FatResult result = parseDrive(&rest, &drive);
    if (result != FR_OK) return result;
    // Done before the disk is touched, since mounted state for this drive would describe a volume
    // about to vanish.
    forgetVolumesOfDrive(drive);
    const uint8_t status = disk_initialize(drive);
    if (status & (STA_NOINIT | STA_NODISK)) return FR_NOT_READY;
    if (status & STA_PROTECT) return FR_WRITE_PROTECTED;
    uint16_t ss16 = 0;
    if (disk_ioctl(drive, GET_SECTOR_SIZE, &ss16) != RES_OK) return FR_DISK_ERR;
    const uint32_t ss = ss16;
    if (ss < 512 || ss > QOR_FAT_MAX_SECTOR || (ss & (ss - 1))) return FR_DISK_ERR;
    if (!work || length < ss) return FR_NOT_ENOUGH_CORE;
    uint64_t total = 0;
    if (disk_ioctl(drive, GET_SECTOR_COUNT, &total) != RES_OK) return FR_DISK_ERR;
    if ((opt & 0x07) == 0) opt |= FM_ANY;

    const bool partitioned = !(opt & FM_SFD);
    uint64_t base = 0;
    // The volume starts at 1 MiB on disks of 128 MiB and up, otherwise at 64 KiB: sector 2048 or
    // 128 with 512-byte sectors.
    if (partitioned) base = (total * ss >= (128ull << 20) ? (1u << 20) : (64u << 10)) / ss;
    if (total <= base + 64) return FR_MKFS_ABORTED;
    uint64_t sectors = total - base;
    // Sector counts on disk are 32-bit, so space beyond that stays unused.
    if (sectors > 0xFFFFFFFFull) sectors = 0xFFFFFFFFull;
    Layout l;
    if (!chooseLayout(opt, sectors, ss, au, &l)) return FR_MKFS_ABORTED;

    Writer out(drive, static_cast<uint8_t*>(work), ss);
    const uint64_t fatBase = base + l.reserved;
    // Reserved area, FATs and root directory start out zero.
    if (!out.zeros(base, l.reserved)) return FR_DISK_ERR;
    for (int copy = 0; copy < 2; ++copy) {
        const uint64_t first = fatBase + copy * l.fatSectors;
        uint8_t* w = out.clear();
        if (l.type == Qor_Fat32) {
            st32(w, 0x0FFFFFF8);
            st32(w + 4, 0x0FFFFFFF);
            st32(w + 8, 0x0FFFFFFF);  // the root directory's cluster
        } else if (l.type == Qor_Fat16) {
            st32(w, 0xFFFFFFF8);
        } else {
            w[0] = 0xF8;
            w[1] = 0xFF;
            w[2] = 0xFF;
        }
        // The first sector must go out before zeros, which clears the same memory. A FAT has at
        // least one sector, so the subtraction cannot wrap.
        if (!out.put(first) || !out.zeros(first + 1, l.fatSectors - 1)) return FR_DISK_ERR;
    }
    // On FAT32 the root directory is cluster 2, the first one after the FATs; the other types have
    // a fixed root area there.
    if (!out.zeros(fatBase + 2 * l.fatSectors,
                   l.type == Qor_Fat32 ? l.sectorsPerCluster : l.rootSectors))
        return FR_DISK_ERR;

    uint8_t* w = out.clear();
    bootSector(w, l, ss, base, sectors);
    if (!out.put(base)) return FR_DISK_ERR;
    if (l.type == Qor_Fat32) {
        // The memory still holds the boot sector, so this stores an identical copy.
        if (!out.put(base + 6)) return FR_DISK_ERR;
        w = out.clear();
        st32(w, 0x41615252);
        st32(w + 484, 0x61417272);
        // One cluster is already taken by the root directory.
        st32(w + 488, uint32_t(l.clusters - 1));
        st32(w + 492, 2);
        st32(w + 508, 0xAA550000);
        if (!out.put(base + 1) || !out.put(base + 7)) return FR_DISK_ERR;
    }
    if (partitioned) {
        w = out.clear();
        partitionTable(w, l, base, sectors);
        // The table has to be written before the gap up to the volume is zeroed, because zeros
        // reuses its memory.
        if (!out.put(0) || !out.zeros(1, base - 1)) return FR_DISK_ERR;
    }
    if (disk_ioctl(drive, CTRL_SYNC, nullptr) != RES_OK) return FR_DISK_ERR;
    return FR_OK;
}
