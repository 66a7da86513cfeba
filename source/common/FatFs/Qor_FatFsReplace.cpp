#include <algorithm>
#include <iterator>
#include <set>

#include "Qor_FatFsCore.h"

using namespace QorFat;

namespace {

constexpr unsigned MaxTreeDepth = 128;

// Adds every cluster of the chain; a chain that meets a cluster already taken (a loop or a
// cross-link) or leaves the volume is an error.
Qor_FatResult collectChain(Qor_FatVolume* fs, uint32_t cluster, std::set<uint32_t>& into) {
    for (uint32_t guard = fs->fatEntryCount; cluster; --guard) {
        if (guard == 0 || !into.insert(cluster).second) return FR_INT_ERR;
        const Qor_FatResult result = nextCluster(fs, cluster, &cluster);
        if (result != FR_OK) return result;
    }
    return FR_OK;
}

// Every cluster of a folder's tree: its own chain, its files' and its folders'. An entry
// leading back to a folder already taken (a damaged card) adds nothing.
Qor_FatResult collectTree(Qor_FatVolume* fs, uint32_t folder, unsigned depth,
                          std::set<uint32_t>& into) {
    if (depth > MaxTreeDepth) return FR_INT_ERR;
    Qor_FatResult result = collectChain(fs, folder, into);
    if (result != FR_OK) return result;
    Qor_FatDir dir;
    dir.fs = fs;
    if ((result = dirSeek(&dir, folder, 0)) != FR_OK) return result;
    for (;;) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(&dir, &entry)) != FR_OK) return result;
        if (entry[0] == 0) return FR_OK;
        // The window moves below: what the entry says is copied first.
        const uint8_t attr = entry[DirAttr];
        const uint32_t cluster = loadCluster(fs, entry);
        const bool object = entry[0] != Deleted && entry[0] != '.' &&
                            (attr & 0x3F) != AttrLongName && !(attr & AM_VOL) && cluster != 0;
        if (object && (attr & AM_DIR)) {
            if (!into.count(cluster)) result = collectTree(fs, cluster, depth + 1, into);
        } else if (object) {
            result = collectChain(fs, cluster, into);
        }
        if (result != FR_OK) return result;
        result = dirNext(&dir, false);
        if (result == FR_NO_FILE) return FR_OK;
        if (result != FR_OK) return result;
    }
}

void freeClusters(Qor_FatVolume* fs, const std::set<uint32_t>& clusters) {
    for (const uint32_t cluster : clusters) {
        if (putFat(fs, cluster, 0) != FR_OK) return;
        if (fs->freeClusters < fs->fatEntryCount - 2) ++fs->freeClusters;
        fs->fsInfoDirty = true;
    }
    if (!clusters.empty() && *clusters.begin() - 1 < fs->lastCluster)
        fs->lastCluster = *clusters.begin() - 1;
}

// The folder entry of the path, its cluster and, for a missing last name, FR_NO_FILE.
Qor_FatResult findFolder(const char* path, Qor_FatDir* dir, Name* name, uint32_t* cluster) {
    Qor_FatResult result = walkPath(&path, dir, name, true);
    if (result == FR_OK && (name->flags & NameNone)) result = FR_INVALID_NAME;
    if (result != FR_OK) return result;
    uint8_t* entry = nullptr;
    if ((result = dirEntry(dir, &entry)) != FR_OK) return result;
    if (!(entry[DirAttr] & AM_DIR) || (entry[DirAttr] & AM_RDO)) return FR_DENIED;
    *cluster = loadCluster(dir->fs, entry);
    return *cluster ? FR_OK : FR_INT_ERR;
}

}  // namespace

Qor_FatResult f_replacedir(const char* target, const char* source) {
    if (!target || !source) return FR_INVALID_NAME;
    Qor_FatDir from, to;
    Name fromName, toName;
    uint32_t content = 0, old = 0;
    Qor_FatResult result = findFolder(source, &from, &fromName, &content);
    if (result != FR_OK) return result == FR_NO_FILE ? FR_NO_PATH : result;
    result = findFolder(target, &to, &toName, &old);
    const bool present = result == FR_OK;
    if (!present && result != FR_NO_FILE) return result;
    Qor_FatVolume* fs = from.fs;
    if (to.fs != fs || to.startCluster != from.startCluster) return FR_INVALID_NAME;
    if (present && (old == content || old == fs->currentDir)) return FR_DENIED;
    std::set<uint32_t> fresh;
    if ((result = collectTree(fs, content, 0, fresh)) != FR_OK) return result;

    // The source's entry goes first: until the switch its content belongs to no entry, and
    // the target keeps what it holds.
    if ((result = dirRemove(&from)) != FR_OK) return result;
    uint8_t* entry = nullptr;
    if (present) {
        result = dirEntry(&to, &entry);
    } else if ((result = dirRegister(&to, &toName)) == FR_OK &&
               (result = dirEntry(&to, &entry)) == FR_OK) {
        entry[DirAttr] = AM_DIR;
        stampEntry(entry, true);
    }
    if (result != FR_OK) return result;
    // The switch: one entry, one sector write.
    storeCluster(fs, entry, content);
    stampEntry(entry, false);
    fs->windowDirty = true;
    if ((result = syncWindow(fs)) != FR_OK) return result;

    // The old content now belongs to no entry. A tree that shares clusters with the new one
    // (a damaged card) is not freed: lost clusters rather than a broken show.
    std::set<uint32_t> stale;
    if (present && collectTree(fs, old, 0, stale) == FR_OK) {
        std::set<uint32_t> shared;
        std::set_intersection(stale.begin(), stale.end(), fresh.begin(), fresh.end(),
                              std::inserter(shared, shared.begin()));
        if (shared.empty()) freeClusters(fs, stale);
    }
    // The switch is on the disk: a failure from here on leaves unreachable clusters only.
    (void)syncVolume(fs);
    return FR_OK;
}
