// Builds a signed resource container ("images.xrc" and the like) for the
// library's resource store. The key is read from the environment variable
// QOR_RESOURCE_KEY (hexadecimal) so that it never shows on a command line.
//
//   QOR_RESOURCE_KEY=<hex> qor-sign-resources out.xrc name=path [name=path ...]

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Cryptography/Qor_HmacSha256.h"
#include "Runtime/Qor_String.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Writes the lowest byte first whatever the host's byte order: 472 (0x1D8) becomes D8 01 and six
// zeros. The caller makes sure that `out` already holds `at + 8` bytes.
void putLittleEndian64(Bytes& out, size_t at, unsigned long long value) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}

// False means the file could not be opened; an empty file gives true and no bytes.
bool readFile(const std::string& path, Bytes& bytes) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return false;
    bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: QOR_RESOURCE_KEY=<hex> %s out.xrc name=path ...\n", argv[0]);
        return 2;
    }
    // An unset variable gives a null pointer, turned here into an empty key, which warns but does
    // not stop the build.
    const char* keyText = std::getenv("QOR_RESOURCE_KEY");
    const Bytes key = keyText ? Qor_String_HexTo(keyText) : Bytes();
    if (key.empty()) std::fprintf(stderr, "warning: QOR_RESOURCE_KEY is empty\n");

    std::vector<std::pair<std::string, Bytes>> items;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        const size_t equals = argument.find('=');
        // The first '=' splits, so a path may contain more of them. 127 bytes leave a zero after
        // the name in its 128-byte field.
        if (equals == std::string::npos || equals == 0 || equals > 127) {
            std::fprintf(stderr, "bad item '%s': expected name=path, name of 1 to 127 bytes\n",
                         argv[i]);
            return 2;
        }
        Bytes data;
        if (!readFile(argument.substr(equals + 1), data)) {
            std::fprintf(stderr, "cannot read %s\n", argument.substr(equals + 1).c_str());
            return 1;
        }
        items.emplace_back(argument.substr(0, equals), std::move(data));
    }

    // 40 bytes of header, then 144 per item and one record left all zero after the last. Two items
    // give 40 + 3 * 144 = 472, where the first data starts.
    Bytes out(40 + (items.size() + 1) * 144, 0);
    putLittleEndian64(out, 0, 1);
    size_t record = 40;
    for (const auto& [name, data] : items) {
        std::copy(name.begin(), name.end(), out.begin() + static_cast<long>(record));
        // The offset is the size before the insert below appends the data, so this order matters.
        putLittleEndian64(out, record + 128, out.size());
        putLittleEndian64(out, record + 136, data.size());
        out.insert(out.end(), data.begin(), data.end());
        record += 144;
    }
    // Runs once the table and data are final, since it covers everything from byte 40; the result
    // fills bytes 8 to 39.
    hmac_sha256(key.data(), key.size(), out.data() + 40, out.size() - 40, out.data() + 8, 32);

    // Opened only now, so a bad item or unreadable input leaves an existing container untouched.
    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
