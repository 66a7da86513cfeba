#include <algorithm>
#include <vector>

#include "Qor_FatFsCore.h"

using namespace QorFat;

namespace {

constexpr unsigned MaxTreeDepth = 128;

// One mark a cluster of the volume; the whole volume's marks take a bit a cluster.
class ClusterMarks {
public:
    explicit ClusterMarks(const Qor_FatVolume* fs) : _marks(fs->fatEntryCount, false) {}
    // False when the cluster was marked already or lies outside the volume.
    bool mark(uint32_t cluster) {
        if (cluster >= _marks.size() || _marks[cluster]) return false;
        _marks[cluster] = true;
        return true;
    }
    bool marked(uint32_t cluster) const { return cluster < _marks.size() && _marks[cluster]; }
    bool meets(const ClusterMarks& other) const {
        for (size_t c = 0; c < _marks.size() && c < other._marks.size(); ++c)
            if (_marks[c] && other._marks[c]) return true;
        return false;
    }
    size_t size() const { return _marks.size(); }

private:
    std::vector<bool> _marks;
};

// Marks every cluster of the chain; a chain that meets a cluster already marked (a loop or a
// cross-link) or leaves the volume is an error.
Qor_FatResult collectChain(Qor_FatVolume* fs, uint32_t cluster, ClusterMarks& into) {
    for (uint32_t guard = fs->fatEntryCount; cluster; --guard) {
        if (guard == 0 || !into.mark(cluster)) return FR_INT_ERR;
        const Qor_FatResult result = nextCluster(fs, cluster, &cluster);
        if (result != FR_OK) return result;
    }
    return FR_OK;
}

// Every cluster of a folder's tree: its own chain (none for the fixed root, 0), its files'
// and its folders'. An entry leading back to a folder already taken (a damaged card) adds
// nothing.
Qor_FatResult collectTree(Qor_FatVolume* fs, uint32_t folder, unsigned depth, ClusterMarks& into) {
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
            if (!into.marked(cluster)) result = collectTree(fs, cluster, depth + 1, into);
        } else if (object) {
            result = collectChain(fs, cluster, into);
        }
        if (result != FR_OK) return result;
        result = dirNext(&dir, false);
        if (result == FR_NO_FILE) return FR_OK;
        if (result != FR_OK) return result;
    }
}

// The first failed write of the allocation table ends the freeing with its result: what is
// left allocated then belongs to no entry, which a reclaim frees later.
Qor_FatResult freeClusters(Qor_FatVolume* fs, const ClusterMarks& clusters) {
    uint32_t lowest = 0;
    for (uint32_t cluster = 2; cluster < clusters.size(); ++cluster) {
        if (!clusters.marked(cluster)) continue;
        const Qor_FatResult result = putFat(fs, cluster, 0);
        if (result != FR_OK) return result;
        if (fs->freeClusters < fs->fatEntryCount - 2) ++fs->freeClusters;
        fs->fsInfoDirty = true;
        if (!lowest) lowest = cluster;
    }
    if (lowest && lowest - 1 < fs->lastCluster) fs->lastCluster = lowest - 1;
    return FR_OK;
}

// The entry of the path (a folder, or with `file` a file), its cluster and, for a missing last
// name, FR_NO_FILE. A folder always has a cluster; an empty file has none.
Qor_FatResult findObject(const char* path, bool file, Qor_FatDir* dir, Name* name,
                         uint32_t* cluster) {
    Qor_FatResult result = walkPath(&path, dir, name, true);
    if (result == FR_OK && (name->flags & NameNone)) result = FR_INVALID_NAME;
    if (result != FR_OK) return result;
    uint8_t* entry = nullptr;
    if ((result = dirEntry(dir, &entry)) != FR_OK) return result;
    if (bool(entry[DirAttr] & AM_DIR) == file || (entry[DirAttr] & AM_RDO)) return FR_DENIED;
    *cluster = loadCluster(dir->fs, entry);
    return *cluster || file ? FR_OK : FR_INT_ERR;
}

uint32_t badMark(const Qor_FatVolume* fs) {
    switch (fs->fatType) {
        case Qor_Fat12:
            return 0xFF7;
        case Qor_Fat16:
            return 0xFFF7;
        default:
            return 0x0FFFFFF7;
    }
}

}  // namespace

namespace {

// The switch both replaces share: the source's entry goes, then the target's entry takes the
// source's content (and a file's size) in one sector write, then the old content is freed.
Qor_FatResult replaceEntry(const char* target, const char* source, bool file,
                           Qor_FatSwitch* stage) {
    Qor_FatSwitch ignored = Qor_FatNotSwitched;
    Qor_FatSwitch& switched = stage ? *stage : ignored;
    switched = Qor_FatNotSwitched;
    if (!target || !source) return FR_INVALID_NAME;
    Qor_FatDir from, to;
    Name fromName, toName;
    uint32_t content = 0, old = 0;
    Qor_FatResult result = findObject(source, file, &from, &fromName, &content);
    if (result != FR_OK) return result == FR_NO_FILE ? FR_NO_PATH : result;
    uint8_t* entry = nullptr;
    if ((result = dirEntry(&from, &entry)) != FR_OK) return result;
    const uint32_t size = ld32(entry + DirFileSize);
    result = findObject(target, file, &to, &toName, &old);
    const bool present = result == FR_OK;
    if (!present && result != FR_NO_FILE) return result;
    Qor_FatVolume* fs = from.fs;
    if (to.fs != fs) return FR_INVALID_NAME;
    // A folder's ".." names its parent: it stays in the same one.
    if (!file && to.startCluster != from.startCluster) return FR_INVALID_NAME;
    if (present && to.startCluster == from.startCluster && to.index == from.index) return FR_DENIED;
    if (present && !file && (old == content || old == fs->currentDir)) return FR_DENIED;
    if (present && file && old && old == content) return FR_INT_ERR;
    ClusterMarks fresh(fs);
    result = file ? collectChain(fs, content, fresh) : collectTree(fs, content, 0, fresh);
    if (result != FR_OK) return result;

    // The source's entry goes first: until the switch its content belongs to no entry, and
    // the target keeps what it holds.
    if ((result = dirRemove(&from)) != FR_OK) return result;
    if (present) {
        result = dirEntry(&to, &entry);
    } else if ((result = dirRegister(&to, &toName)) == FR_OK &&
               (result = dirEntry(&to, &entry)) == FR_OK) {
        entry[DirAttr] = file ? AM_ARC : AM_DIR;
        stampEntry(entry, true);
    }
    if (result != FR_OK) {
        // No switch (a folder with no room left for the target's name): the source's content
        // belongs to no entry now, so its room goes back once the entry's removal is written.
        if (syncWindow(fs) == FR_OK && freeClusters(fs, fresh) == FR_OK) (void)syncVolume(fs);
        return result;
    }
    // The switch: one entry, one sector write. A write the disk did not confirm may still
    // have landed.
    storeCluster(fs, entry, content);
    if (file) {
        st32(entry + DirFileSize, size);
        entry[DirAttr] = AM_ARC;
    }
    stampEntry(entry, false);
    fs->windowDirty = true;
    if ((result = syncWindow(fs)) != FR_OK) {
        switched = Qor_FatMaybeSwitched;
        return result;
    }
    switched = Qor_FatSwitched;

    // The old content now belongs to no entry. Content that shares clusters with the new one
    // (a damaged card) is not freed: lost clusters rather than a broken show.
    if (present && old) {
        ClusterMarks stale(fs);
        result = file ? collectChain(fs, old, stale) : collectTree(fs, old, 0, stale);
        if (result != FR_OK) return result;
        if (!stale.meets(fresh) && (result = freeClusters(fs, stale)) != FR_OK) return result;
    }
    return syncVolume(fs);
}

}  // namespace

Qor_FatResult f_replacedir(const char* target, const char* source, Qor_FatSwitch* stage) {
    return replaceEntry(target, source, false, stage);
}

Qor_FatResult f_replacefile(const char* target, const char* source, Qor_FatSwitch* stage) {
    return replaceEntry(target, source, true, stage);
}

Qor_FatResult f_reclaim(const char* path, uint32_t* lost, bool free) {
    if (lost) *lost = 0;
    Qor_FatVolume* fs = nullptr;
    Qor_FatResult result = resolveVolume(&path, &fs, free);
    if (result != FR_OK) return result;
    ClusterMarks reached(fs);
    const uint32_t root = fs->fatType == Qor_Fat32 ? fs->rootCluster : 0;
    if ((result = collectTree(fs, root, 0, reached)) != FR_OK) return result;
    const uint32_t bad = badMark(fs);
    ClusterMarks stray(fs);
    uint32_t count = 0;
    for (uint32_t cluster = 2; cluster < fs->fatEntryCount; ++cluster) {
        const uint32_t value = getFat(fs, cluster);
        if (value == 0xFFFFFFFF) return FR_DISK_ERR;
        if (value == 0 || value == bad || reached.marked(cluster)) continue;
        stray.mark(cluster);
        ++count;
    }
    if (lost) *lost = count;
    if (!free || count == 0) return FR_OK;
    if ((result = freeClusters(fs, stray)) != FR_OK) return result;
    return syncVolume(fs);
}
