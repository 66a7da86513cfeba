#include "support/Qor_FatImage.h"

#include "support/ToolRun.h"

namespace Qor_FatImage {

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
    const std::string output = runTool("fsck.fat -n -v " + quote(target) + " 2>&1", &ok);
    if (offset) runTool("rm -f " + quote(target));
    if (report) *report = output;
    return ok;
}

std::string mtools(const std::string& command, const std::string& image,
                   const std::string& arguments, bool* ok, uint64_t offset) {
    std::string target = image;
    if (offset) target += "@@" + std::to_string(offset);
    return runTool("MTOOLS_SKIP_CHECK=1 MTOOLS_LOWER_CASE=0 " + command + " -i " + quote(target) +
                       " " + arguments + " 2>&1",
                   ok);
}

}  // namespace Qor_FatImage
