#pragma once

#include <cstdint>
#include <string>

// Disk images made and checked with dosfstools, mtools and sfdisk.
namespace Qor_FatImage {

// mkfs.fat, fsck.fat, mtools and sfdisk are all installed.
bool toolsPresent();
// A sparse image of `mebibytes` made by mkfs.fat -F bits -S sectorSize (and -s when
// sectorsPerCluster is not 0); false when the tool refused.
bool make(const std::string& path, uint32_t mebibytes, int fatBits, uint32_t sectorSize,
          uint32_t sectorsPerCluster = 0);
// An image of zeros (no file system).
bool blank(const std::string& path, uint32_t mebibytes);
// fsck.fat -n: true when it reports the volume clean; its output in `report`.
bool clean(const std::string& path, std::string* report = nullptr, uint64_t offset = 0);
// An mtools command ("mdir", "mtype", "mcopy", "minfo"...) on the image, at the byte
// offset of the volume; `arguments` follow "-i image@@offset".
std::string mtools(const std::string& command, const std::string& image,
                   const std::string& arguments, bool* ok = nullptr, uint64_t offset = 0);
// Damages a volume made by make (no partition table) as a card can be damaged: the
// folder entry with the 11-byte short name `folder` ("SUB        ") is pointed at the
// folder named `target`, or at the root when `target` is empty. The entries must lie in
// the image's first 2 MiB.
bool pointFolderAt(const std::string& path, const std::string& folder, const std::string& target);
// Shell-quoted argument.
std::string quote(const std::string& text);

}  // namespace Qor_FatImage
