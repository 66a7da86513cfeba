/*
 * Opens, reads, writes and removes files and directories on a mounted FAT volume. Path calls
 * resolve their name with walkPath and then work on the directory entry inside the volume's single
 * sector window, so an entry pointer lasts only until another sector is loaded there. An open file
 * copies its entry's start cluster and size, moves data through its own one-sector buffer or
 * straight to the disk, and finds its place through locate. New sizes and start clusters reach the
 * entry in f_sync, which f_close runs for files opened with FA_WRITE.
 */
#include <cstring>

#include "Qor_FatFsCore.h"
#include "Qor_FatFsDiskIo.h"

using namespace QorFat;

namespace {

// Widened to 64 bits before multiplying, so positions are divided and reduced in 64-bit
// arithmetic.
uint64_t clusterBytes(const Qor_FatVolume* fs) {
    return uint64_t(fs->sectorSize) * fs->sectorsPerCluster;
}

// Must run before the buffer is given to another sector, or unsaved bytes are lost. On a failed
// write the buffer stays dirty, so a later flush tries again.
Qor_FatResult flushBuffer(Qor_FatFile* fp) {
    if (!fp->bufferDirty) return FR_OK;
    if (disk_write(fp->fs->drive, fp->buffer, fp->bufferSector, 1) != RES_OK) return FR_DISK_ERR;
    fp->bufferDirty = false;
    return FR_OK;
}

// The cluster that holds the byte at the position. Writing grows the chain; 0 with
// FR_OK means the volume is full.
Qor_FatResult clusterAtPosition(Qor_FatFile* fp, bool grow, uint32_t* cluster) {
    // Between calls fp->cluster is the cluster of the byte before the position, not of the next
    // byte. With 4096-byte clusters, position 4096 still carries the first cluster, and the step
    // to the second happens here. f_read, f_write and f_lseek all leave the pair in that state.
    Qor_FatVolume* fs = fp->fs;
    uint32_t found = 0;
    if (fp->position == 0) {
        found = fp->startCluster;
        if (found == 0 && grow) {
            found = createChain(fs, 0);
            // An empty file has start cluster 0 and gets its first cluster here. The entry on disk
            // learns of it in f_sync.
            if (found >= 2 && found != 0xFFFFFFFF) fp->startCluster = found;
        }
    } else if (fp->position % clusterBytes(fs) == 0) {
        if (grow) {
            // Overwriting across a cluster boundary inside the file takes this path too, so it
            // relies on createChain returning an existing link instead of replacing it.
            found = createChain(fs, fp->cluster);
        } else {
            const Qor_FatResult result = nextCluster(fs, fp->cluster, &found);
            if (result != FR_OK) return result;
        }
    } else {
        found = fp->cluster;
    }
    if (found == 0xFFFFFFFF) return FR_DISK_ERR;
    // When reading, 0 means the chain ends before the file size does, so the volume's records
    // disagree. When growing, 0 passes through as the sign of a full volume.
    if (found == 1 || (found == 0 && !grow)) return FR_INT_ERR;
    *cluster = found;
    return FR_OK;
}

// Where the next byte lies: its cluster, its sector and the offsets in both.
struct Place {
    uint32_t cluster = 0;
    uint64_t sector = 0;
    uint32_t sectorInCluster = 0;
    uint32_t offset = 0;
    uint32_t sectorsLeft = 0;  // in the cluster, from the sector on
};

Qor_FatResult locate(Qor_FatFile* fp, bool grow, Place* place) {
    const Qor_FatResult result = clusterAtPosition(fp, grow, &place->cluster);
    // A full volume returns FR_OK with cluster 0 and the other fields unset, so a growing caller
    // must test the cluster before using the sector.
    if (result != FR_OK || place->cluster == 0) return result;
    const Qor_FatVolume* fs = fp->fs;
    // With 512-byte sectors, 8 per cluster, position 5000 lies 904 bytes into its cluster: sector
    // 1 of the cluster, offset 392, with 7 sectors left.
    place->sectorInCluster = uint32_t((fp->position % clusterBytes(fs)) / fs->sectorSize);
    place->sector = clusterToSector(fs, place->cluster) + place->sectorInCluster;
    place->offset = uint32_t(fp->position % fs->sectorSize);
    place->sectorsLeft = fs->sectorsPerCluster - place->sectorInCluster;
    return FR_OK;
}

// Run first by the calls on an open file; checkObject compares the mount number stored at open
// with the volume.
Qor_FatResult openFileVolume(Qor_FatFile* fp) {
    if (!fp) return FR_INVALID_OBJECT;
    return checkObject(fp->fs, fp->mountId);
}

// The FAT32 root is recorded as 0, as on FAT12 and FAT16 where it has no cluster. Parent links and
// currentDir use this form, so both sides of a comparison must go through it: with root cluster 2,
// 2 becomes 0 and 5 stays 5.
uint32_t normalisedDir(const Qor_FatVolume* fs, uint32_t cluster) {
    return (fs->fatType == Qor_Fat32 && cluster == fs->rootCluster) ? 0 : cluster;
}

}  // namespace

Qor_FatResult f_open(Qor_FatFile* fp, const char* path, uint8_t mode) {
    if (!fp || !path) return FR_INVALID_OBJECT;
    // Cleared first, so a failed open does not leave the handle tied to an earlier volume.
    fp->fs = nullptr;
    mode &= 0x3F;
    // Any bit besides FA_READ counts as writing, so creating a file asks walkPath for write access
    // even without FA_WRITE.
    const bool write = (mode & ~FA_READ) != 0;
    Qor_FatDir dir;
    Name name;
    Qor_FatResult result = walkPath(&path, &dir, &name, write);
    if (result == FR_OK && (name.flags & NameNone)) result = FR_INVALID_NAME;
    Qor_FatVolume* fs = dir.fs;
    uint8_t* entry = nullptr;
    bool modified = false;
    if (mode & (FA_CREATE_ALWAYS | FA_OPEN_ALWAYS | FA_CREATE_NEW)) {
        if (result == FR_NO_FILE) {
            if ((result = dirRegister(&dir, &name)) == FR_OK &&
                (result = dirEntry(&dir, &entry)) == FR_OK) {
                entry[DirAttr] = AM_ARC;
                stampEntry(entry, true);
                // The entry was changed in the window only; without this flag the change would be
                // dropped when another sector is loaded.
                fs->windowDirty = true;
                modified = true;
            }
        } else if (result == FR_OK) {
            if ((result = dirEntry(&dir, &entry)) == FR_OK) {
                if (entry[DirAttr] & (AM_RDO | AM_DIR))
                    result = FR_DENIED;
                else if (mode & FA_CREATE_NEW)
                    result = FR_EXIST;
            }
            // FA_OPEN_ALWAYS on an existing file skips this step and keeps its contents.
            if (result == FR_OK && (mode & FA_CREATE_ALWAYS)) {
                const uint32_t old = loadCluster(fs, entry);
                // The entry lets go of the chain before the chain is freed, so a failure in
                // removeChain can leave clusters without an owner but not an entry that points at
                // free clusters.
                storeCluster(fs, entry, 0);
                st32(entry + DirFileSize, 0);
                entry[DirAttr] = AM_ARC;
                stampEntry(entry, false);
                fs->windowDirty = true;
                modified = true;
                if (old && (result = removeChain(fs, old, 0)) == FR_OK) fs->lastCluster = old - 1;
                // Freeing the chain works on FAT sectors and may have replaced the window, so the
                // entry pointer has to be fetched again before the fields below are read from it.
                if (result == FR_OK) result = dirEntry(&dir, &entry);
            }
        }
    } else if (result == FR_OK) {
        if ((result = dirEntry(&dir, &entry)) == FR_OK) {
            if (entry[DirAttr] & AM_DIR)
                result = FR_NO_FILE;
            else if ((mode & FA_WRITE) && (entry[DirAttr] & AM_RDO))
                result = FR_DENIED;
        }
    }
    if (result != FR_OK) return result;
    fp->fs = fs;
    fp->mountId = fs->mountId;
    fp->mode = mode;
    // A created or truncated file counts as modified, so closing it with FA_WRITE writes the entry
    // even if no byte was written.
    fp->modified = modified;
    fp->bufferDirty = false;
    fp->attributes = entry[DirAttr];
    fp->startCluster = loadCluster(fs, entry);
    fp->size = ld32(entry + DirFileSize);
    fp->cluster = 0;
    fp->position = 0;
    // Sector 0 cannot hold file data, so this value marks the buffer as empty.
    fp->bufferSector = 0;
    fp->entrySector = dir.sector;
    // Together with entrySector this lets f_sync find the entry without the path. With 32-byte
    // entries and 512-byte sectors, index 20 is byte 640, which is offset 128 in its sector.
    fp->entryOffset = (dir.index * EntrySize) % fs->sectorSize;
    // All bits of FA_OPEN_APPEND must be set; a mode that shares only some of them starts at
    // position 0.
    if ((mode & FA_OPEN_APPEND) == FA_OPEN_APPEND) return f_lseek(fp, fp->size);
    return FR_OK;
}

Qor_FatResult f_read(Qor_FatFile* fp, void* buffer, uint32_t count, uint32_t* read) {
    if (read) *read = 0;
    Qor_FatResult result = openFileVolume(fp);
    if (result != FR_OK) return result;
    if (!(fp->mode & FA_READ)) return FR_DENIED;
    Qor_FatVolume* fs = fp->fs;
    const uint32_t ss = fs->sectorSize;
    // Cannot wrap below zero: f_lseek stops at the size and f_write raises the size with the
    // position. At the end of the file the loop is skipped and the result is FR_OK with 0 bytes
    // read.
    const uint64_t remaining = fp->size - fp->position;
    if (count > remaining) count = uint32_t(remaining);
    uint8_t* out = static_cast<uint8_t*>(buffer);
    while (count > 0) {
        Place at;
        if ((result = locate(fp, false, &at)) != FR_OK) return result;
        const uint64_t sector = at.sector;
        uint32_t step;
        // Whole sectors go straight to the caller's memory; a partial sector at either end goes
        // through the file's buffer.
        if (at.offset == 0 && count >= ss) {
            // A run stops at the end of the cluster because the next cluster may lie elsewhere.
            // For 10000 bytes with 512-byte sectors and 5 left in the cluster, min(19, 5) gives 5
            // sectors, or 2560 bytes, and the loop goes on from there.
            const uint32_t sectors = count / ss < at.sectorsLeft ? count / ss : at.sectorsLeft;
            if (disk_read(fs->drive, out, sector, sectors) != RES_OK) return FR_DISK_ERR;
            // The file's own buffer may hold newer bytes than the disk.
            if (fp->bufferDirty && fp->bufferSector >= sector &&
                fp->bufferSector < sector + sectors)
                std::memcpy(out + (fp->bufferSector - sector) * ss, fp->buffer, ss);
            step = sectors * ss;
        } else {
            if (fp->bufferSector != sector) {
                if ((result = flushBuffer(fp)) != FR_OK) return result;
                if (disk_read(fs->drive, fp->buffer, sector, 1) != RES_OK) return FR_DISK_ERR;
                fp->bufferSector = sector;
            }
            step = ss - at.offset;
            if (step > count) step = count;
            std::memcpy(out, fp->buffer + at.offset, step);
        }
        out += step;
        count -= step;
        fp->position += step;
        // The position has just moved past bytes of this cluster, which keeps the pairing
        // clusterAtPosition expects.
        fp->cluster = at.cluster;
        if (read) *read += step;
    }
    return FR_OK;
}

Qor_FatResult f_write(Qor_FatFile* fp, const void* buffer, uint32_t count, uint32_t* written) {
    if (written) *written = 0;
    Qor_FatResult result = openFileVolume(fp);
    if (result != FR_OK) return result;
    if (!(fp->mode & FA_WRITE)) return FR_DENIED;
    Qor_FatVolume* fs = fp->fs;
    const uint32_t ss = fs->sectorSize;
    // A FAT file holds at most 4 GiB - 1 bytes.
    if (fp->position + count > 0xFFFFFFFFull) count = uint32_t(0xFFFFFFFFull - fp->position);
    const uint8_t* in = static_cast<const uint8_t*>(buffer);
    while (count > 0) {
        Place at;
        if ((result = locate(fp, true, &at)) != FR_OK) return result;
        // Also ends in FR_OK with a short count; bytes stored before the volume filled up stay in
        // the file.
        if (at.cluster == 0) break;  // volume full
        const uint64_t sector = at.sector;
        const uint32_t offset = at.offset;
        uint32_t step;
        if (offset == 0 && count >= ss) {
            const uint32_t sectors = count / ss < at.sectorsLeft ? count / ss : at.sectorsLeft;
            // The buffered sector lies inside the run about to be written. It takes the new bytes
            // and loses its dirty mark, otherwise a later flush would put old data over the new,
            // or a later read would return it.
            if (fp->bufferSector >= sector && fp->bufferSector < sector + sectors) {
                std::memcpy(fp->buffer, in + (fp->bufferSector - sector) * ss, ss);
                fp->bufferDirty = false;
            }
            if (disk_write(fs->drive, in, sector, sectors) != RES_OK) return FR_DISK_ERR;
            step = sectors * ss;
        } else {
            if (fp->bufferSector != sector) {
                if ((result = flushBuffer(fp)) != FR_OK) return result;
                // A sector that starts before the end of the file holds bytes to keep and is read
                // first. At size and position 700 with 512-byte sectors it starts at 512, so it is
                // read; at size and position 1024 the sector is new and starts as zeros, so no old
                // disk contents enter the file.
                if (fp->position - offset < fp->size) {
                    if (disk_read(fs->drive, fp->buffer, sector, 1) != RES_OK) return FR_DISK_ERR;
                } else {
                    std::memset(fp->buffer, 0, ss);
                }
                fp->bufferSector = sector;
            }
            step = ss - offset;
            if (step > count) step = count;
            std::memcpy(fp->buffer + offset, in, step);
            // The bytes wait in memory until another sector needs the buffer or f_sync runs.
            fp->bufferDirty = true;
        }
        in += step;
        count -= step;
        fp->position += step;
        fp->cluster = at.cluster;
        // Overwriting inside the file leaves the size alone; only passing the old end raises it.
        if (fp->position > fp->size) fp->size = fp->position;
        fp->modified = true;
        if (written) *written += step;
    }
    return FR_OK;
}

Qor_FatResult f_sync(Qor_FatFile* fp) {
    Qor_FatResult result = openFileVolume(fp);
    if (result != FR_OK) return result;
    // Data goes out before the entry, so a failed flush returns before the new size is recorded.
    if ((result = flushBuffer(fp)) != FR_OK) return result;
    if (!fp->modified) return FR_OK;
    Qor_FatVolume* fs = fp->fs;
    // The window is shared by the whole volume and may have moved since the file was opened, so
    // the entry's sector is loaded again.
    if ((result = moveWindow(fs, fp->entrySector)) != FR_OK) return result;
    uint8_t* entry = fs->window + fp->entryOffset;
    entry[DirAttr] |= AM_ARC;
    storeCluster(fs, entry, fp->startCluster);
    st32(entry + DirFileSize, uint32_t(fp->size));
    stampEntry(entry, false);
    fs->windowDirty = true;
    fp->modified = false;
    return syncVolume(fs);
}

Qor_FatResult f_close(Qor_FatFile* fp) {
    Qor_FatResult result = FR_OK;
    // Files opened without FA_WRITE skip the sync.
    if (fp && fp->fs && (fp->mode & FA_WRITE)) result = f_sync(fp);
    if (result == FR_OK) {
        result = openFileVolume(fp);
        // The handle is released only after the sync succeeded, so a failed close leaves it
        // attached and can be repeated.
        if (result == FR_OK) fp->fs = nullptr;
    }
    return result;
}

Qor_FatResult f_lseek(Qor_FatFile* fp, uint64_t offset) {
    Qor_FatResult result = openFileVolume(fp);
    if (result != FR_OK) return result;
    // Seeking past the end stops at the end; it does not grow the file.
    if (offset > fp->size) offset = fp->size;
    Qor_FatVolume* fs = fp->fs;
    uint32_t cluster = 0;
    if (offset > 0) {
        cluster = fp->startCluster;
        // Counts links to the cluster of the byte before the offset. With 4096-byte clusters,
        // offset 4096 takes no step and 4097 takes one. Chains link forward only, so the walk
        // starts at the first cluster even for a short move.
        for (uint64_t steps = (offset - 1) / clusterBytes(fs); steps > 0; --steps) {
            uint32_t next = 0;
            if ((result = nextCluster(fs, cluster, &next)) != FR_OK) return result;
            if (!next) return FR_INT_ERR;
            cluster = next;
        }
    }
    // Set only after the walk succeeded, so a failed seek keeps the old position. The buffer is
    // left as it is, since it is tied to its sector and not to the position.
    fp->position = offset;
    fp->cluster = cluster;
    return FR_OK;
}

Qor_FatResult f_mkdir(const char* path) {
    if (!path) return FR_INVALID_NAME;
    Qor_FatDir dir;
    Name name;
    Qor_FatResult result = walkPath(&path, &dir, &name, true);
    // Here a successful walk is the failure case, because the name is already taken; only
    // FR_NO_FILE, a missing last part, lets the call continue.
    if (result == FR_OK) return (name.flags & NameNone) ? FR_INVALID_NAME : FR_EXIST;
    if (result != FR_NO_FILE) return result;
    Qor_FatVolume* fs = dir.fs;
    // The new directory's cluster is allocated and filled before its name is registered, so the
    // name does not appear with unprepared contents behind it.
    const uint32_t cluster = createChain(fs, 0);
    if (cluster == 0) return FR_DENIED;
    if (cluster == 1) return FR_INT_ERR;
    if (cluster == 0xFFFFFFFF) return FR_DISK_ERR;
    if ((result = clearCluster(fs, cluster)) == FR_OK) {
        // Relies on clearCluster leaving the window on the first sector of the new cluster, where
        // the two dot entries belong.
        uint8_t* dot = fs->window;
        std::memset(dot, ' ', 11);
        dot[0] = '.';
        dot[DirAttr] = AM_DIR;
        stampEntry(dot, true);
        storeCluster(fs, dot, cluster);
        uint8_t* dotDot = fs->window + EntrySize;
        std::memcpy(dotDot, dot, EntrySize);
        dotDot[1] = '.';
        // The parent link is 0 when the parent is the root, on FAT32 as well.
        storeCluster(fs, dotDot, normalisedDir(fs, dir.startCluster));
        // Must be set before dirRegister, which moves the window to the parent directory.
        fs->windowDirty = true;
        result = dirRegister(&dir, &name);
    }
    uint8_t* entry = nullptr;
    if (result == FR_OK && (result = dirEntry(&dir, &entry)) == FR_OK) {
        entry[DirAttr] = AM_DIR;
        stampEntry(entry, true);
        storeCluster(fs, entry, cluster);
        fs->windowDirty = true;
        return syncVolume(fs);
    }
    // Reached when a step after the allocation failed; the cluster is given back, and the first
    // error is returned whatever the cleanup yields.
    removeChain(fs, cluster, 0);
    syncVolume(fs);
    return result;
}

Qor_FatResult f_unlink(const char* path) {
    if (!path) return FR_INVALID_NAME;
    Qor_FatDir dir;
    Name name;
    Qor_FatResult result = walkPath(&path, &dir, &name, true);
    if (result == FR_OK && (name.flags & NameNone)) result = FR_INVALID_NAME;
    if (result != FR_OK) return result;
    Qor_FatVolume* fs = dir.fs;
    uint8_t* entry = nullptr;
    if ((result = dirEntry(&dir, &entry)) != FR_OK) return result;
    const uint8_t attr = entry[DirAttr];
    if (attr & AM_RDO) return FR_DENIED;
    const uint32_t cluster = loadCluster(fs, entry);
    if (attr & AM_DIR) {
        // currentDir is kept in normalised form, so the cluster is normalised before comparing.
        // Removing the current directory would leave relative paths pointing at freed clusters.
        if (cluster == 0 || normalisedDir(fs, cluster) == fs->currentDir) return FR_DENIED;
        Qor_FatDir sub;
        sub.fs = fs;
        if ((result = dirSeek(&sub, cluster, 0)) != FR_OK) return result;
        Qor_FatFileInfo info;
        bool unnamed = false;  // a file no path names still holds its clusters
        if ((result = dirReadVisible(&sub, &info, &unnamed)) != FR_OK) return result;
        // An empty name means the listing found nothing. This depends on dirReadVisible passing
        // over the dot entries f_mkdir writes, or no directory could be removed.
        if (info.fname[0] || unnamed) return FR_DENIED;
    }
    // The name goes before the clusters, for the same reason as when f_open truncates.
    if ((result = dirRemove(&dir)) != FR_OK) return result;
    if (cluster && (result = removeChain(fs, cluster, 0)) != FR_OK) return result;
    // As a truncated file does: the next files fill the freed clusters, so a show erased and
    // written again lands where it was and the sector cache spares the unchanged sectors.
    if (cluster && cluster - 1 < fs->lastCluster) fs->lastCluster = cluster - 1;
    return syncVolume(fs);
}

Qor_FatResult f_opendir(Qor_FatDir* dp, const char* path) {
    if (!dp || !path) return FR_INVALID_OBJECT;
    Name name;
    Qor_FatResult result = walkPath(&path, dp, &name, false);
    if (result == FR_NO_FILE) result = FR_NO_PATH;
    // With NameNone the path has no last part to look up, and the directory walkPath stopped in is
    // the one to list.
    if (result == FR_OK && !(name.flags & NameNone)) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) == FR_OK) {
            if (entry[DirAttr] & AM_DIR)
                result = dirSeek(dp, loadCluster(dp->fs, entry), 0);
            else
                result = FR_NO_PATH;
        }
    }
    // Detaches the object walkPath may already have filled in, so a failed open is not usable for
    // reading.
    if (result != FR_OK) dp->fs = nullptr;
    return result;
}

Qor_FatResult f_readdir(Qor_FatDir* dp, Qor_FatFileInfo* fno) {
    if (!dp) return FR_INVALID_OBJECT;
    const Qor_FatResult result = checkObject(dp->fs, dp->mountId);
    if (result != FR_OK) return result;
    // A null info rewinds to the first entry instead of reading one.
    if (!fno) return dirSeek(dp, dp->startCluster, 0);
    return dirReadVisible(dp, fno);
}

Qor_FatResult f_closedir(Qor_FatDir* dp) {
    if (!dp) return FR_INVALID_OBJECT;
    const Qor_FatResult result = checkObject(dp->fs, dp->mountId);
    if (result == FR_OK) dp->fs = nullptr;
    return result;
}

Qor_FatResult f_stat(const char* path, Qor_FatFileInfo* fno) {
    if (!path) return FR_INVALID_NAME;
    Qor_FatDir dir;
    Name name;
    Qor_FatResult result = walkPath(&path, &dir, &name, false);
    if (result == FR_OK && (name.flags & NameNone)) result = FR_INVALID_NAME;
    if (result != FR_OK) return result;
    uint8_t* entry = nullptr;
    if ((result = dirEntry(&dir, &entry)) != FR_OK) return result;
    if (fno) {
        entryInfo(entry, fno);
        // The name is taken from the path as the caller typed it, replacing what entryInfo stored.
        // A separator starts a new part only if a name follows, so "a/b/" selects "b/" and the
        // loop below cuts it to "b". Names too long for the field are cut, leaving room for the
        // final zero.
        const char* last = path;
        for (const char* p = path; *p; ++p) {
            if ((*p == '/' || *p == '\\') && p[1] && p[1] != '/' && p[1] != '\\') last = p + 1;
        }
        size_t n = 0;
        while (last[n] && last[n] != '/' && last[n] != '\\' && n < sizeof fno->fname - 1) ++n;
        std::memcpy(fno->fname, last, n);
        fno->fname[n] = 0;
    }
    return FR_OK;
}

Qor_FatResult f_chdir(const char* path) {
    if (!path) return FR_INVALID_NAME;
    Qor_FatDir dir;
    Name name;
    Qor_FatResult result = walkPath(&path, &dir, &name, false);
    if (result == FR_NO_FILE) return FR_NO_PATH;
    if (result != FR_OK) return result;
    uint32_t cluster = dir.startCluster;
    if (!(name.flags & NameNone)) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(&dir, &entry)) != FR_OK) return result;
        if (!(entry[DirAttr] & AM_DIR)) return FR_NO_PATH;
        cluster = loadCluster(dir.fs, entry);
    }
    // The current directory belongs to the volume, so it affects the relative paths of all its
    // users.
    dir.fs->currentDir = normalisedDir(dir.fs, cluster);
    return FR_OK;
}
