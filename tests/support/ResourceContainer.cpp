#include "support/ResourceContainer.h"

#include <nettle/hmac.h>

#include <cstring>
#include <fstream>

namespace testsupport {

namespace {
void putLittleEndian64(Bytes& out, size_t at, unsigned long long value) {
    for (int i = 0; i < 8; ++i) out[at + i] = static_cast<unsigned char>(value >> (8 * i));
}
}  // namespace

Bytes buildResourceContainer(const std::vector<std::pair<std::string, Bytes>>& items,
                             const Bytes& key, unsigned long long version) {
    const size_t tableSize = (items.size() + 1) * 144;
    Bytes out(40 + tableSize, 0);
    putLittleEndian64(out, 0, version);
    size_t record = 40;
    for (const auto& [name, data] : items) {
        std::memcpy(&out[record], name.data(), std::min<size_t>(name.size(), 127));
        putLittleEndian64(out, record + 128, out.size());
        putLittleEndian64(out, record + 136, data.size());
        out.insert(out.end(), data.begin(), data.end());
        record += 144;
    }
    signResourceContainer(out, key);
    return out;
}

void signResourceContainer(Bytes& container, const Bytes& key) {
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), key.data());
    hmac_sha256_update(&context, container.size() - 40, container.data() + 40);
    hmac_sha256_digest(&context, 32, container.data() + 8);
}

void writeFile(const std::string& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace testsupport
