#pragma once

// A reader of the NSA device files written from their byte tables alone, apart from the
// library's reader: "Show.nsa" (its fixed head and names) and the scene files
// "sNNNNNNN.nsa" with every step's channel values. Header-only so that test programs and
// tools can use it without the test support library. Every length and offset is checked
// against the bytes; a file that disagrees gives an error text, never a read past its end.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace NsaShowDecoder {

using Bytes = std::vector<uint8_t>;

struct Step {
    uint32_t fadeMs = 0;
    uint32_t waitMs = 0;
    Bytes values;  // channels first .. first + values.size() - 1
};

struct Scene {
    std::string name;
    uint8_t flags = 0;
    uint16_t loops = 0;
    uint16_t zone = 0xFFFF;
    uint32_t fadeInMs = 0;
    uint16_t firstChannel = 0xFFFF;  // 0xFFFF: no affected channel
    uint32_t cycleMs = 0;
    std::vector<Step> steps;
};

struct Show {
    std::string name;
    uint16_t channels = 0;
    uint16_t zones = 0;
    uint16_t scenes = 0;
    std::vector<uint16_t> sceneZones;
    std::map<unsigned, Scene> sceneFiles;  // by the number in the file name
};

namespace detail {

struct Reader {
    const Bytes& b;
    std::string& error;
    bool need(size_t at, size_t size, const char* what) {
        if (at <= b.size() && size <= b.size() - at) return true;
        if (error.empty()) error = std::string(what) + " past the end";
        return false;
    }
    uint32_t le(size_t at, size_t size) const {
        uint32_t v = 0;
        for (size_t i = size; i-- > 0;) v = v << 8 | b[at + i];
        return v;
    }
    // A name of `length` bytes followed by a zero byte.
    bool name(size_t& at, size_t length, std::string* out, const char* what) {
        if (!need(at, length + 1, what)) return false;
        if (b[at + length] != 0) {
            error = std::string(what) + " is not followed by a zero byte";
            return false;
        }
        if (out) out->assign(b.begin() + long(at), b.begin() + long(at + length));
        at += length + 1;
        return true;
    }
};

}  // namespace detail

// One scene file; an empty error on success.
inline bool decodeScene(const Bytes& b, Scene& scene, std::string& error) {
    detail::Reader r{b, error};
    if (!r.need(0, 50, "scene header")) return false;
    if (r.le(0, 2) != 48 || r.le(2, 2) != 1) {
        error = "scene file does not start with 48, 1";
        return false;
    }
    scene.flags = b[4];
    scene.loops = uint16_t(r.le(6, 2));
    scene.zone = uint16_t(r.le(8, 2));
    const uint32_t steps = r.le(10, 4);
    scene.fadeInMs = r.le(14, 4);
    scene.firstChannel = uint16_t(r.le(20, 2));
    const uint32_t range = scene.firstChannel == 0xFFFF ? 0 : r.le(22, 2);
    scene.cycleMs = r.le(24, 4);
    const uint32_t perEntry = r.le(28, 2), table = r.le(30, 4), first = r.le(34, 4);
    const size_t latin = b[46], words = b[47], utf8 = r.le(48, 2);
    if (perEntry != 64) {
        error = "step table interval is not 64";
        return false;
    }
    size_t at = 50;
    if (!r.name(at, latin, nullptr, "scene Latin-1 name")) return false;
    at += 2 * words;
    if (!r.name(at, utf8, &scene.name, "scene UTF-8 name")) return false;
    at += at % 2;
    const size_t entries = steps / 64;
    if (table != (entries ? at : 0)) {
        error =
            "step time table offset " + std::to_string(table) + ", expected " + std::to_string(at);
        return false;
    }
    if (!r.need(at, 4 * entries, "step time table")) return false;
    at += 4 * entries;
    if (first != at) {
        error =
            "first step record at " + std::to_string(at) + ", header says " + std::to_string(first);
        return false;
    }
    // Bounded by the bytes present before anything is kept.
    if (!r.need(at, size_t(steps) * (6 + range), "step records")) return false;
    uint32_t total = 0;
    scene.steps.clear();
    scene.steps.reserve(steps);
    for (uint32_t k = 0; k < steps; ++k) {
        Step step;
        step.fadeMs = r.le(at, 3);
        step.waitMs = r.le(at + 3, 3);
        step.values.assign(b.begin() + long(at + 6), b.begin() + long(at + 6 + range));
        at += 6 + range;
        total += step.fadeMs + step.waitMs;
        if (k % 64 == 63 && r.le(table + 4 * (k / 64), 4) != total) {
            error = "step time table disagrees with step " + std::to_string(k);
            return false;
        }
        scene.steps.push_back(std::move(step));
    }
    if (at != b.size()) {
        error = "scene file has " + std::to_string(b.size() - at) + " trailing bytes";
        return false;
    }
    if (scene.cycleMs != total) {
        error = "cycle " + std::to_string(scene.cycleMs) + " ms, steps last " +
                std::to_string(total) + " ms";
        return false;
    }
    return true;
}

// The head of "Show.nsa": counts, the scenes' zones and the show's name.
inline bool decodeShowHead(const Bytes& b, Show& show, std::string& error) {
    detail::Reader r{b, error};
    if (!r.need(0, 24, "Show.nsa header")) return false;
    if (r.le(0, 2) != 22 || r.le(2, 2) != 4) {
        error = "Show.nsa does not start with 22, 4";
        return false;
    }
    show.channels = uint16_t(r.le(4, 2));
    show.zones = uint16_t(r.le(6, 2));
    show.scenes = uint16_t(r.le(8, 2));
    const size_t pairs = r.le(10, 2), latin = b[14], words = b[15], utf8 = r.le(16, 2);
    const size_t patches = r.le(19, 2);
    size_t at = 24 + 8 * size_t(show.channels) + 4 * pairs;
    if (!r.need(at, 2 * size_t(show.scenes), "scene zone words")) return false;
    show.sceneZones.clear();
    for (size_t i = 0; i < show.scenes; ++i) {
        const auto zone = uint16_t(r.le(at + 2 * i, 2));
        if (zone != 0xFFFF && zone >= show.zones) {
            error = "scene " + std::to_string(i) + " names zone " + std::to_string(zone);
            return false;
        }
        show.sceneZones.push_back(zone);
    }
    at += 2 * size_t(show.scenes) + 10 * patches;
    at += (4 - at % 4) % 4;
    if (!r.need(at, 4 * size_t(show.zones), "zone offset table")) return false;
    at += 4 * size_t(show.zones);
    if (!r.name(at, latin, nullptr, "show Latin-1 name")) return false;
    at += 2 * words;
    return r.name(at, utf8, &show.name, "show UTF-8 name");
}

inline bool readFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// Number of a scene file name "s" + at least seven digits + ".nsa"; -1 for other names.
inline long sceneNumber(const std::string& name) {
    if (name.size() < 12 || name[0] != 's' || name.compare(name.size() - 4, 4, ".nsa") != 0)
        return -1;
    long n = 0;
    for (size_t i = 1; i + 4 < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

// A folder of show files as copied off a card: "Show.nsa" and every scene file.
inline bool decodeFolder(const std::filesystem::path& folder, Show& show, std::string& error) {
    Bytes bytes;
    if (!readFile(folder / "Show.nsa", bytes)) {
        error = "no Show.nsa in " + folder.string();
        return false;
    }
    if (!decodeShowHead(bytes, show, error)) {
        error = "Show.nsa: " + error;
        return false;
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        const long number = sceneNumber(name);
        if (number < 0) continue;
        Scene scene;
        if (!readFile(entry.path(), bytes) || !decodeScene(bytes, scene, error)) {
            error = name + ": " + (error.empty() ? "unreadable" : error);
            return false;
        }
        show.sceneFiles[unsigned(number)] = std::move(scene);
    }
    return !ec;
}

}  // namespace NsaShowDecoder
