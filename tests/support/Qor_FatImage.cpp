/*
 * Makes, checks and damages FAT images for tests. Most functions build a shell command, quote the
 * paths in it and hand it to runTool, whose flag becomes their result. pointFolderAt uses no tool:
 * it edits one directory entry in the raw bytes, to create a folder loop or cross link that the
 * tools would not make.
 */
#include "support/Qor_FatImage.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "support/ToolRun.h"

namespace Qor_FatImage {

// Single quotes stop the shell from expanding anything inside. A quote in the text closes the
// string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string quote(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

bool toolsPresent() {
    return toolAvailable("mkfs.fat") && toolAvailable("fsck.fat") && toolAvailable("mcopy") &&
           toolAvailable("sfdisk");
}

bool blank(const std::string& path, uint32_t mebibytes) {
    bool ok = false;
    // The old file is removed first because truncate keeps the bytes of an existing one, and the
    // image must read as zeros.
    runTool("rm -f " + quote(path) + " && truncate -s " + std::to_string(mebibytes) + "M " +
                quote(path) + " 2>&1",
            &ok);
    return ok;
}

bool make(const std::string& path, uint32_t mebibytes, int fatBits, uint32_t sectorSize,
          uint32_t sectorsPerCluster) {
    if (!blank(path, mebibytes)) return false;
    std::string command =
        "mkfs.fat -F " + std::to_string(fatBits) + " -S " + std::to_string(sectorSize);
    if (sectorsPerCluster) command += " -s " + std::to_string(sectorsPerCluster);
    bool ok = false;
    runTool(command + " " + quote(path) + " >/dev/null 2>&1", &ok);
    return ok;
}

// `offset` has to be a multiple of 512, as dd skips whole sectors: 1048576 becomes skip=2048. The
// copy runs from there to the end of the image. When the copy fails, `report` is left untouched.
bool clean(const std::string& path, std::string* report, uint64_t offset) {
    std::string target = path;
    std::string prefix;
    if (offset) {
        // fsck.fat reads a whole device: give it the volume through a loop-free copy.
        target = path + ".volume";
        bool copied = false;
        runTool("dd if=" + quote(path) + " of=" + quote(target) +
                    " bs=512 skip=" + std::to_string(offset / 512) + " status=none 2>&1",
                &copied);
        if (!copied) return false;
    }
    bool ok = false;
    // With -n fsck.fat changes nothing, so a check leaves the damage in place for later steps.
    const std::string output = runTool("fsck.fat -n -v " + quote(target) + " 2>&1", &ok);
    if (offset) runTool("rm -f " + quote(target));
    if (report) *report = output;
    return ok;
}

namespace {

// Directory entries are 32 bytes long and aligned to that size: the name in bytes 0 to 10, the
// attributes in byte 11, where 0x10 marks a folder. The scan covers the whole buffer without
// following directories and takes the first match, so the name should occur once in that range.
std::vector<uint8_t>::iterator folderEntry(std::vector<uint8_t>& raw, const std::string& name) {
    for (auto at = raw.begin(); at + 32 <= raw.end(); at += 32) {
        if (std::equal(name.begin(), name.end(), at) && (at[11] & 0x10)) return at;
    }
    return raw.end();
}

}  // namespace

bool pointFolderAt(const std::string& path, const std::string& folder, const std::string& target) {
    if (folder.size() != 11 || (!target.empty() && target.size() != 11)) return false;
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    std::vector<uint8_t> raw(2u << 20);
    // Needs the full 2 MiB, so a smaller image is refused.
    if (!file.read(reinterpret_cast<char*>(raw.data()), std::streamsize(raw.size()))) return false;
    // FAT32 keeps no root entry count and its root in a cluster of its own.
    const bool fat32 = (raw[17] | raw[18] << 8) == 0;
    // The root is the default target: FAT32 stores its first cluster in bytes 44 to 47, low byte
    // first, while on FAT12 and FAT16 an entry refers to the root as 0.
    uint32_t cluster =
        fat32 ? uint32_t(raw[44] | raw[45] << 8 | raw[46] << 16) | uint32_t(raw[47]) << 24 : 0;
    if (!target.empty()) {
        const auto found = folderEntry(raw, target);
        if (found == raw.end()) return false;
        cluster = uint32_t(found[26] | found[27] << 8) | uint32_t(found[20] | found[21] << 8) << 16;
    }
    const auto entry = folderEntry(raw, folder);
    if (entry == raw.end()) return false;
    // The cluster number is split over the entry: 0x00012345 puts 0x45 and 0x23 in bytes 26 and
    // 27, then 0x01 and 0x00 in bytes 20 and 21. The upper half is written for FAT32 alone.
    entry[26] = uint8_t(cluster);
    entry[27] = uint8_t(cluster >> 8);
    if (fat32) {
        entry[20] = uint8_t(cluster >> 16);
        entry[21] = uint8_t(cluster >> 24);
    }
    file.seekp(entry - raw.begin());
    // Only this entry goes back to the file; the allocation table still holds the folder's old
    // cluster chain.
    return bool(file.write(reinterpret_cast<const char*>(&*entry), 32));
}

// `arguments` goes to the shell as it stands, so callers quote the paths in it. An offset of
// 1048576 makes the target image@@1048576.
std::string mtools(const std::string& command, const std::string& image,
                   const std::string& arguments, bool* ok, uint64_t offset) {
    std::string target = image;
    if (offset) target += "@@" + std::to_string(offset);
    return runTool("MTOOLS_SKIP_CHECK=1 MTOOLS_LOWER_CASE=0 " + command + " -i " + quote(target) +
                       " " + arguments + " 2>&1",
                   ok);
}

}  // namespace Qor_FatImage
