#pragma once

#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "support/Nsa/NsaShowDecoder.h"
#include "support/Qor_FatImage.h"
#include "support/ToolRun.h"

// A card's show folder as mtools copies it off the image, apart from the library's reader,
// and whether it is one given show whole.
namespace ShowFolderCheck {

using Bytes = std::vector<unsigned char>;
using Files = std::map<std::string, Bytes>;

// The files of the folder by name; empty when there is no folder. `scratch` is an empty
// folder of the test's.
inline Files read(const std::string& image, const std::string& folder, const std::string& scratch) {
    runTool("rm -rf " + Qor_FatImage::quote(scratch) + " && mkdir -p " +
            Qor_FatImage::quote(scratch));
    bool ok = false;
    Qor_FatImage::mtools("mcopy -s -n", image,
                         Qor_FatImage::quote("::/" + folder) + " " + Qor_FatImage::quote(scratch),
                         &ok);
    Files files;
    const std::filesystem::path copied = std::filesystem::path(scratch) / folder;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(copied, ec)) {
        Bytes bytes;
        NsaShowDecoder::readFile(entry.path(), bytes);
        files[entry.path().filename().string()] = bytes;
    }
    return files;
}

// The show map with its time stamp, which every write takes anew, blanked.
inline std::string comparableMap(const Bytes& map) {
    static const std::regex stamp("<timestamp>[0-9]+</timestamp>");
    return std::regex_replace(std::string(map.begin(), map.end()), stamp, "<timestamp/>");
}

// Empty when the card's folder holds exactly the files of `show`, byte for byte (but for
// the time stamps a write takes anew), and its NSA scene files decode; else what differs.
inline std::string differences(const Files& card, const Files& show) {
    std::string found;
    for (const auto& [name, bytes] : show) {
        const auto it = card.find(name);
        if (it == card.end())
            found += name + " missing; ";
        else if (name == "timestamp.sdp2")
            continue;  // the time of the write, nothing more
        else if (name == "show_map.xml" ? comparableMap(it->second) != comparableMap(bytes)
                                        : it->second != bytes)
            found += name + " differs; ";
    }
    for (const auto& [name, bytes] : card)
        if (!show.count(name)) found += name + " extra; ";
    for (const auto& [name, bytes] : card) {
        NsaShowDecoder::Scene scene;
        std::string error;
        if (NsaShowDecoder::sceneNumber(name) >= 0 &&
            !NsaShowDecoder::decodeScene(bytes, scene, error))
            found += name + ": " + error + "; ";
    }
    return found;
}

// fsck.fat finds nothing wrong but, at most, clusters that no file uses (what any FAT write
// cut short may leave).
inline bool sound(const std::string& image, std::string* report) {
    if (Qor_FatImage::clean(image, report)) return true;
    static const std::regex findings(
        "\n(Reclaimed [0-9]+ unused clusters? \\([0-9]+ bytes\\)\\.\n)");
    std::string rest = std::regex_replace(*report, findings, "\n");
    const size_t from = rest.find("Checking for unused clusters.");
    const size_t to = rest.find("Leaving filesystem unchanged.");
    if (from == std::string::npos || to == std::string::npos || to < from) return false;
    const std::string between = rest.substr(from + 29, to - from - 29);
    return between.find_first_not_of("\n ") == std::string::npos;
}

}  // namespace ShowFolderCheck
