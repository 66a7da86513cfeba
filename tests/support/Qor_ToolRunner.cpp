/*
 * Converts bytes to and from hex, makes repeatable test data and passes files and scripts to
 * outside programs. Scripts go through writeFile into a directory the caller gives, usually a
 * scratch one, and then through runTool, which reports success by way of ok.
 */
#include "support/Qor_ToolRunner.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

namespace Qor_ToolRunner {

std::string toHex(const uint8_t* data, size_t size) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(size * 2);
    for (size_t i = 0; i < size; ++i) {
        text += digits[data[i] >> 4];
        text += digits[data[i] & 15];
    }
    return text;
}

// Characters that are not hex digits are skipped, so "de:ad" gives DE AD. A digit left without a
// partner is dropped: "abc" gives only AB. The 0 of a "0x" prefix would count as a digit.
Bytes fromHex(const std::string& text) {
    Bytes bytes;
    int high = -1;
    for (char c : text) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else
            continue;
        if (high < 0) {
            high = v;
        } else {
            bytes.push_back(uint8_t(high << 4 | v));
            high = -1;
        }
    }
    return bytes;
}

// The standard fixes the mt19937 sequence, so a seed gives the same bytes on every platform.
Bytes randomBytes(size_t count, uint32_t seed) {
    std::mt19937 generator(seed);
    Bytes bytes(count);
    for (auto& b : bytes) b = uint8_t(generator());
    return bytes;
}

bool havePythonModule(const std::string& module) {
    bool ok = false;
    runTool("python3 -c 'import " + module + "' >/dev/null 2>&1", &ok);
    return ok;
}

// The script goes through a file so that its quotes and line breaks never meet the shell. Each
// call overwrites check.py, so calls running at the same time need separate directories.
std::string runPython(const std::string& dir, const std::string& script, bool* ok) {
    std::string path = dir + "/check.py";
    writeFile(path, Bytes(script.begin(), script.end()));
    return runTool("python3 " + path, ok);
}

void writeFile(const std::string& path, const Bytes& data) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data.data()), std::streamsize(data.size()));
}

// A file that can't be opened reads as empty, the same as one without content.
Bytes readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TempDir::TempDir() : ScopedTempFolder("qor_test") {
    // With an empty path, later files such as "/check.py" would land in the root directory.
    if (path().empty()) throw std::runtime_error("mkdtemp failed");
}

}  // namespace Qor_ToolRunner
