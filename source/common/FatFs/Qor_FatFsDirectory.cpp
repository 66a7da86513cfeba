#include <cstdio>
#include <cstring>
#include <string>
#include <unordered_set>

#include "Qor_FatFsCore.h"
#include "Qor_FatFsDiskIo.h"
#include "Qor_FatNameCase.h"

namespace QorFat {
namespace {

// Where the 13 UTF-16 units of a long-name entry lie.
constexpr uint8_t LfnOffsets[13] = {1, 3, 5, 7, 9, 14, 16, 18, 20, 22, 24, 28, 30};

bool isSeparator(char c) { return c == '/' || c == '\\'; }

uint8_t shortChecksum(const uint8_t* sfn) {
    uint8_t sum = 0;
    for (int i = 0; i < 11; ++i) sum = uint8_t(((sum & 1) << 7) + (sum >> 1) + sfn[i]);
    return sum;
}

void appendUtf8(std::string& out, uint32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xF0 | (c >> 18));
        out += char(0x80 | ((c >> 12) & 0x3F));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

std::string utf16ToUtf8(const uint16_t* units, uint32_t length) {
    std::string out;
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t c = units[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < length && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        }
        appendUtf8(out, c);
    }
    return out;
}

// The short name in the form "NAME.EXT", lower-cased where the case flags say so.
std::string shortToText(const uint8_t* entry, bool applyCase) {
    std::string out;
    const uint8_t nt = applyCase ? entry[DirNtCase] : 0;
    for (int i = 0; i < 8 && entry[i] != ' '; ++i) {
        uint8_t c = (i == 0 && entry[0] == 0x05) ? 0xE5 : entry[i];
        if ((nt & NtLowerBody) && c >= 'A' && c <= 'Z') c = uint8_t(c + 32);
        appendUtf8(out, c);
    }
    if (entry[8] != ' ') {
        out += '.';
        for (int i = 8; i < 11 && entry[i] != ' '; ++i) {
            uint8_t c = entry[i];
            if ((nt & NtLowerExt) && c >= 'A' && c <= 'Z') c = uint8_t(c + 32);
            appendUtf8(out, c);
        }
    }
    return out;
}

namespace {

// A name the card holds that a path cannot carry: it would name another entry ("..", ".") or
// cross folders in every path built from a listing. Read up to a NUL, as the listing will be.
bool isPlainEntryName(const std::string& text) {
    const std::string name = text.substr(0, text.find('\0'));
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of("/\\") == std::string::npos;
}

}  // namespace

void copyText(char* target, size_t size, const std::string& text) {
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(target, text.data(), n);
    target[n] = 0;
}

// One short-name part (body or extension) from the long name's units.
void shortPart(const uint16_t* units, uint32_t from, uint32_t to, uint8_t* out, uint32_t room,
               uint8_t* flags, bool* lower, bool* upper) {
    uint32_t used = 0;
    for (uint32_t i = from; i < to; ++i) {
        uint16_t c = units[i];
        if (c == ' ' || c == '.') {
            *flags |= NameLossy;
            continue;
        }
        if (used == room) {
            *flags |= NameLossy;
            break;
        }
        if (c >= 0x80 || std::strchr("+,;=[]", char(c))) {
            c = '_';
            *flags |= NameLossy;
        } else if (c >= 'a' && c <= 'z') {
            *lower = true;
            c = uint16_t(c - 32);
        } else if (c >= 'A' && c <= 'Z') {
            *upper = true;
        }
        out[used++] = uint8_t(c);
    }
}

void makeShortName(Name* name) {
    std::memset(name->sfn, ' ', 11);
    name->flags = 0;
    name->ntCase = 0;
    const uint32_t n = name->length;
    uint32_t dot = n;
    while (dot > 0 && name->lfn[dot - 1] != '.') --dot;
    const uint32_t bodyEnd = dot > 0 ? dot - 1 : n;
    const uint32_t extStart = dot > 0 ? dot : n;
    bool lower = false, upper = false;
    shortPart(name->lfn, 0, bodyEnd, name->sfn, 8, &name->flags, &lower, &upper);
    shortPart(name->lfn, extStart, n, name->sfn + 8, 3, &name->flags, &lower, &upper);
    if (name->sfn[0] == ' ') {
        // Nothing usable in the body (".profile"): the short name is a tail alone.
        name->sfn[0] = '_';
        name->flags |= NameLossy;
    }
    if (name->sfn[0] == Deleted) name->sfn[0] = 0x05;
    if (name->flags & NameLossy) name->flags |= NameLong;
    if (lower) name->flags |= NameLong;
    (void)upper;
}

// Reads one name from the path and steps over the separators after it.
Qor_FatResult createName(const char** path, Name* name) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*path);
    name->length = 0;
    while (*p && !isSeparator(char(*p))) {
        const uint32_t c = Qor_FatNameCase::decodeUtf8(&p);
        if (c == 0 || c < 0x20 || c == 0x7F || (c < 0x80 && std::strchr("\"*:<>?|", int(c))))
            return FR_INVALID_NAME;
        if (c >= 0x10000) {
            if (name->length + 2 > QOR_FAT_MAX_LFN) return FR_INVALID_NAME;
            name->lfn[name->length++] = uint16_t(0xD800 + ((c - 0x10000) >> 10));
            name->lfn[name->length++] = uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            if (name->length + 1 > QOR_FAT_MAX_LFN) return FR_INVALID_NAME;
            name->lfn[name->length++] = uint16_t(c);
        }
    }
    while (*p && isSeparator(char(*p))) ++p;
    *path = reinterpret_cast<const char*>(p);
    const uint32_t n = name->length;
    if ((n == 1 && name->lfn[0] == '.') || (n == 2 && name->lfn[0] == '.' && name->lfn[1] == '.')) {
        std::memset(name->sfn, ' ', 11);
        std::memset(name->sfn, '.', n);
        name->flags = NameDot;
        return FR_OK;
    }
    while (name->length > 0 &&
           (name->lfn[name->length - 1] == ' ' || name->lfn[name->length - 1] == '.'))
        --name->length;
    if (name->length == 0) return FR_INVALID_NAME;
    makeShortName(name);
    return FR_OK;
}

// Does the long-name entry hold units [first, first + 13) of the name, without case?
// `exact` is cleared where a unit differs in case only.
bool lfnPartMatches(const uint8_t* entry, uint32_t first, const Name& name, bool lastPart,
                    bool* exact) {
    for (int i = 0; i < 13; ++i) {
        const uint16_t unit = ld16(entry + LfnOffsets[i]);
        const uint32_t at = first + uint32_t(i);
        if (at < name.length) {
            if (unit == name.lfn[at]) continue;
            if (Qor_FatNameCase::upper(unit) != Qor_FatNameCase::upper(name.lfn[at])) return false;
            *exact = false;
        } else if (at == name.length && unit != 0) {
            return false;
        }
    }
    if (lastPart) {
        const uint32_t end = first + 13;
        if (name.length > end || name.length <= first) return false;
    }
    return true;
}

// Tracks a run of long-name entries up to the short entry it belongs to.
struct LongRun {
    bool active = false;
    uint8_t expect = 0;
    uint8_t sum = 0;
    uint32_t start = 0;
    bool matches = true;
    bool exact = true;  // matches in case too
    uint16_t units[260];
    uint32_t length = 0;

    void reset() { active = false; }

    void take(const uint8_t* entry, uint32_t index, const Name* name) {
        const uint8_t ord = entry[0];
        if (ord & 0x40) {
            const uint8_t seq = ord & 0x3F;
            if (seq < 1 || seq > 20) {
                active = false;
                return;
            }
            active = true;
            expect = seq;
            sum = entry[13];
            start = index;
            matches = name != nullptr;
            exact = true;
            length = seq * 13u;
        } else if (!active || ord != expect || entry[13] != sum) {
            active = false;
            return;
        }
        const uint32_t first = (expect - 1u) * 13u;
        for (int i = 0; i < 13; ++i) {
            const uint16_t unit = ld16(entry + LfnOffsets[i]);
            if (unit == 0 && first + uint32_t(i) < length) length = first + uint32_t(i);
            units[first + uint32_t(i)] = unit;
        }
        if (matches) matches = lfnPartMatches(entry, first, *name, (ord & 0x40) != 0, &exact);
        --expect;
    }

    // Takes one entry; true for a short entry to look at, which the run so far may name.
    bool step(const uint8_t* entry, uint32_t index, const Name* name, bool skipDots) {
        const uint8_t attr = entry[DirAttr] & 0x3F;
        if (attr == AttrLongName && entry[0] != Deleted) {
            take(entry, index, name);
            return false;
        }
        if (entry[0] == Deleted || (skipDots && entry[0] == '.') || (attr & AM_VOL)) {
            reset();
            return false;
        }
        return true;
    }

    bool completes(const uint8_t* shortEntry) const {
        return active && expect == 0 && sum == shortChecksum(shortEntry);
    }
};

// The first entry whose name folds to the name, unless one further on matches it in case
// too: a folder an older writer gave two such names keeps both files reachable.
Qor_FatResult dirFind(Qor_FatDir* dp, const Name* name) {
    Qor_FatResult result = dirSeek(dp, dp->startCluster, 0);
    if (result != FR_OK) return result;
    LongRun run;
    Qor_FatDir folded;
    bool found = false;
    for (;;) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        if (entry[0] == 0) break;
        if (run.step(entry, dp->index, name, false)) {
            const bool longName = run.completes(entry);
            const bool byLong = longName && run.matches;
            const bool byShort =
                !(name->flags & NameLossy) && std::memcmp(entry, name->sfn, 11) == 0;
            if (byLong || byShort) {
                dp->firstIndex = longName ? run.start : dp->index;
                if (longName ? run.exact : !(name->flags & NameLong)) return FR_OK;
                if (!found) folded = *dp;
                found = true;
            }
            run.reset();
        }
        if ((result = dirNext(dp, false)) == FR_NO_FILE) break;
        if (result != FR_OK) return result;
    }
    if (!found) return FR_NO_FILE;
    *dp = folded;
    return FR_OK;
}

// The short names of a directory, to find a free numeric tail.
Qor_FatResult collectShortNames(Qor_FatDir* dp, std::unordered_set<std::string>* names) {
    Qor_FatResult result = dirSeek(dp, dp->startCluster, 0);
    if (result != FR_OK) return result;
    for (;;) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        if (entry[0] == 0) return FR_OK;
        if (entry[0] != Deleted && (entry[DirAttr] & 0x3F) != AttrLongName)
            names->insert(std::string(reinterpret_cast<const char*>(entry), 11));
        result = dirNext(dp, false);
        if (result == FR_NO_FILE) return FR_OK;
        if (result != FR_OK) return result;
    }
}

uint16_t nameHash(const Name& name) {
    uint32_t hash = 0;
    for (uint32_t i = 0; i < name.length; ++i)
        hash = hash * 31 + Qor_FatNameCase::upper(name.lfn[i]);
    return uint16_t(hash ^ (hash >> 16));
}

// Candidate n of the short name: "BODY~n" for the first few, then two letters, four hex
// digits of a hash and "~1", so that many similar names need no long search.
void shortCandidate(const Name& name, uint32_t n, uint8_t* out) {
    std::memcpy(out, name.sfn, 11);
    char tail[12];
    uint32_t keep;
    if (n <= 4) {
        std::snprintf(tail, sizeof tail, "~%u", unsigned(n));
        keep = 8 - uint32_t(std::strlen(tail));
    } else {
        std::snprintf(tail, sizeof tail, "%04X~1", unsigned((nameHash(name) + n) & 0xFFFF));
        keep = 2;
    }
    uint32_t body = 0;
    while (body < keep && out[body] != ' ') ++body;
    const uint32_t tailLength = uint32_t(std::strlen(tail));
    for (uint32_t i = 0; i < tailLength; ++i) out[body + i] = uint8_t(tail[i]);
    for (uint32_t i = body + tailLength; i < 8; ++i) out[i] = ' ';
}

}  // namespace

uint32_t loadCluster(const Qor_FatVolume* fs, const uint8_t* entry) {
    uint32_t cluster = ld16(entry + DirClusterLow);
    if (fs->fatType == Qor_Fat32) cluster |= uint32_t(ld16(entry + DirClusterHigh)) << 16;
    return cluster;
}

void storeCluster(const Qor_FatVolume* fs, uint8_t* entry, uint32_t cluster) {
    st16(entry + DirClusterLow, uint16_t(cluster));
    if (fs->fatType == Qor_Fat32) st16(entry + DirClusterHigh, uint16_t(cluster >> 16));
}

Qor_FatResult dirSeek(Qor_FatDir* dp, uint32_t startCluster, uint32_t index) {
    Qor_FatVolume* fs = dp->fs;
    if (startCluster == 0 && fs->fatType == Qor_Fat32) startCluster = fs->rootCluster;
    dp->startCluster = startCluster;
    dp->index = index;
    const uint32_t perSector = fs->sectorSize / EntrySize;
    if (startCluster == 0) {
        if (index >= fs->rootEntryCount) return FR_INT_ERR;
        dp->cluster = 0;
        dp->sector = fs->rootDirBase + index / perSector;
        return FR_OK;
    }
    const uint32_t perCluster = perSector * fs->sectorsPerCluster;
    uint32_t cluster = startCluster;
    for (uint32_t skip = index / perCluster; skip > 0; --skip) {
        uint32_t next = 0;
        const Qor_FatResult result = nextCluster(fs, cluster, &next);
        if (result != FR_OK) return result;
        if (!next) return FR_INT_ERR;
        cluster = next;
    }
    const uint64_t sector = clusterToSector(fs, cluster);
    if (!sector) return FR_INT_ERR;
    dp->cluster = cluster;
    dp->sector = sector + (index % perCluster) / perSector;
    return FR_OK;
}

Qor_FatResult dirNext(Qor_FatDir* dp, bool stretch) {
    Qor_FatVolume* fs = dp->fs;
    const uint32_t index = dp->index + 1;
    if (dp->sector == 0 || index >= MaxDirEntries) {
        dp->sector = 0;
        return FR_NO_FILE;
    }
    const uint32_t perSector = fs->sectorSize / EntrySize;
    if (index % perSector == 0) {
        if (dp->cluster == 0) {
            if (index >= fs->rootEntryCount) {
                dp->sector = 0;
                return FR_NO_FILE;
            }
            ++dp->sector;
        } else if ((index / perSector) % fs->sectorsPerCluster == 0) {
            uint32_t next = 0;
            Qor_FatResult result = nextCluster(fs, dp->cluster, &next);
            if (result != FR_OK) return result;
            if (!next) {
                if (!stretch) {
                    dp->sector = 0;
                    return FR_NO_FILE;
                }
                next = createChain(fs, dp->cluster);
                if (next == 0) return FR_DENIED;
                if (next == 1) return FR_INT_ERR;
                if (next == 0xFFFFFFFF) return FR_DISK_ERR;
                if ((result = clearCluster(fs, next)) != FR_OK) return result;
            }
            dp->cluster = next;
            dp->sector = clusterToSector(fs, next);
        } else {
            ++dp->sector;
        }
    }
    dp->index = index;
    return FR_OK;
}

Qor_FatResult dirEntry(Qor_FatDir* dp, uint8_t** entry) {
    if (dp->sector == 0) return FR_INT_ERR;
    const Qor_FatResult result = moveWindow(dp->fs, dp->sector);
    if (result != FR_OK) return result;
    *entry = dp->fs->window + (dp->index * EntrySize) % dp->fs->sectorSize;
    return FR_OK;
}

Qor_FatResult followPath(Qor_FatDir* dp, const char* path, Name* name) {
    Qor_FatVolume* fs = dp->fs;
    uint32_t directory = fs->currentDir;
    if (isSeparator(*path)) {
        while (isSeparator(*path)) ++path;
        directory = 0;
    }
    Qor_FatResult result = dirSeek(dp, directory, 0);
    if (result != FR_OK) return result;
    if (*path == 0) {
        name->flags = NameNone;
        return FR_OK;
    }
    for (;;) {
        if ((result = createName(&path, name)) != FR_OK) return result;
        const bool last = *path == 0;
        if (name->flags & NameDot) {
            if (name->length == 2 && dp->startCluster != 0 &&
                !(fs->fatType == Qor_Fat32 && dp->startCluster == fs->rootCluster)) {
                if ((result = dirFind(dp, name)) != FR_OK)
                    return result == FR_NO_FILE ? FR_NO_PATH : result;
                uint8_t* entry = nullptr;
                if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
                if ((result = dirSeek(dp, loadCluster(fs, entry), 0)) != FR_OK) return result;
            } else if ((result = dirSeek(dp, dp->startCluster, 0)) != FR_OK) {
                return result;
            }
            if (last) {
                name->flags = NameNone;
                return FR_OK;
            }
            continue;
        }
        result = dirFind(dp, name);
        if (result == FR_NO_FILE) return last ? FR_NO_FILE : FR_NO_PATH;
        if (result != FR_OK || last) return result;
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        if (!(entry[DirAttr] & AM_DIR)) return FR_NO_PATH;
        if ((result = dirSeek(dp, loadCluster(fs, entry), 0)) != FR_OK) return result;
    }
}

Qor_FatResult walkPath(const char** path, Qor_FatDir* dp, Name* name, bool write) {
    Qor_FatVolume* fs = nullptr;
    const Qor_FatResult result = resolveVolume(path, &fs, write);
    if (result != FR_OK) return result;
    dp->fs = fs;
    dp->mountId = fs->mountId;
    return followPath(dp, *path, name);
}

Qor_FatResult dirRegister(Qor_FatDir* dp, Name* name) {
    Qor_FatResult result = FR_OK;
    if (name->flags & NameLossy) {
        std::unordered_set<std::string> taken;
        if ((result = collectShortNames(dp, &taken)) != FR_OK) return result;
        uint8_t candidate[11];
        uint32_t n = 1;
        for (; n < 4 + 0x10000; ++n) {
            shortCandidate(*name, n, candidate);
            if (!taken.count(std::string(reinterpret_cast<const char*>(candidate), 11))) break;
        }
        if (n >= 4 + 0x10000) return FR_DENIED;
        std::memcpy(name->sfn, candidate, 11);
    }
    const uint32_t longEntries = (name->flags & NameLong) ? (name->length + 12) / 13 : 0;
    const uint32_t needed = longEntries + 1;

    if ((result = dirSeek(dp, dp->startCluster, 0)) != FR_OK) return result;
    uint32_t run = 0, firstFree = 0;
    for (;;) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        if (entry[0] == 0 || entry[0] == Deleted) {
            if (run++ == 0) firstFree = dp->index;
            if (run == needed) break;
        } else {
            run = 0;
        }
        result = dirNext(dp, true);
        if (result == FR_NO_FILE) return FR_DENIED;
        if (result != FR_OK) return result;
    }

    if ((result = dirSeek(dp, dp->startCluster, firstFree)) != FR_OK) return result;
    const uint8_t sum = shortChecksum(name->sfn);
    for (uint32_t ord = longEntries; ord >= 1; --ord) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        std::memset(entry, 0, EntrySize);
        entry[0] = uint8_t(ord | (ord == longEntries ? 0x40 : 0));
        entry[DirAttr] = AttrLongName;
        entry[13] = sum;
        const uint32_t first = (ord - 1) * 13;
        for (uint32_t i = 0; i < 13; ++i) {
            const uint32_t at = first + i;
            const uint16_t unit =
                at < name->length ? name->lfn[at] : (at == name->length ? 0x0000 : 0xFFFF);
            st16(entry + LfnOffsets[i], unit);
        }
        dp->fs->windowDirty = true;
        if ((result = dirNext(dp, false)) != FR_OK)
            return result == FR_NO_FILE ? FR_INT_ERR : result;
    }
    uint8_t* entry = nullptr;
    if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
    std::memset(entry, 0, EntrySize);
    std::memcpy(entry, name->sfn, 11);
    entry[DirNtCase] = name->ntCase;
    dp->fs->windowDirty = true;
    dp->firstIndex = firstFree;
    return FR_OK;
}

Qor_FatResult dirRemove(Qor_FatDir* dp) {
    const uint32_t last = dp->index;
    Qor_FatResult result = dirSeek(dp, dp->startCluster, dp->firstIndex);
    if (result != FR_OK) return result;
    for (;;) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        entry[0] = Deleted;
        dp->fs->windowDirty = true;
        if (dp->index >= last) return FR_OK;
        if ((result = dirNext(dp, false)) != FR_OK)
            return result == FR_NO_FILE ? FR_INT_ERR : result;
    }
}

void entryInfo(const uint8_t* entry, Qor_FatFileInfo* fno) {
    fno->fattrib = entry[DirAttr];
    fno->fsize = ld32(entry + DirFileSize);
    fno->ftime = ld16(entry + DirWriteTime);
    fno->fdate = ld16(entry + DirWriteDate);
    copyText(fno->altname, sizeof fno->altname, shortToText(entry, false));
}

Qor_FatResult dirReadVisible(Qor_FatDir* dp, Qor_FatFileInfo* fno, bool* unnamed) {
    LongRun run;
    fno->fname[0] = 0;
    Qor_FatResult result = FR_OK;
    while (dp->sector != 0) {
        uint8_t* entry = nullptr;
        if ((result = dirEntry(dp, &entry)) != FR_OK) return result;
        const uint8_t first = entry[0];
        if (first == 0) {
            dp->sector = 0;
            return FR_OK;
        }
        bool found = false;
        if (run.step(entry, dp->index, nullptr, true)) {
            entryInfo(entry, fno);
            std::string text =
                run.completes(entry) ? utf16ToUtf8(run.units, run.length) : std::string();
            if (!isPlainEntryName(text)) text = shortToText(entry, true);
            // One that no path can name is left out of the listing; its clusters stay.
            if (isPlainEntryName(text)) {
                copyText(fno->fname, sizeof fno->fname, text);
                found = true;
            } else if (unnamed) {
                *unnamed = true;
            }
            run.reset();
        }
        result = dirNext(dp, false);
        if (result != FR_OK && result != FR_NO_FILE) return result;
        if (found) return FR_OK;
    }
    return FR_OK;
}

void stampEntry(uint8_t* entry, bool created) {
    const uint32_t now = get_fattime();
    st16(entry + DirWriteTime, uint16_t(now));
    st16(entry + DirWriteDate, uint16_t(now >> 16));
    st16(entry + DirAccessDate, uint16_t(now >> 16));
    if (created) {
        entry[13] = 0;
        st16(entry + DirCreateTime, uint16_t(now));
        st16(entry + DirCreateDate, uint16_t(now >> 16));
    }
}

}  // namespace QorFat
