#include "Tarnwick/Drune3Protocol.h"

#include <nettle/hmac.h>

#include <algorithm>
#include <cstring>

#include "OlderDeviceBytes.h"

namespace Tarnwick {

using namespace OlderDeviceBytes;

namespace {
std::atomic<float> g_firmwareVersionStatic{0.0f};
}

float Drune3Protocol::firmwareVersionStatic() { return g_firmwareVersionStatic.load(); }
void Drune3Protocol::setFirmwareVersionStatic(float version) {
    g_firmwareVersionStatic.store(version);
}

Drune3Protocol::Bytes Drune3Protocol::header(std::uint16_t opCode) {
    Bytes out(deviceId, deviceId + 8);
    appendLe(out, opCode, 2);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::enumerate() {
    Bytes out = header(opCodeEnumerate);
    appendLe(out, 0, 2);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::version() {
    Bytes out = header(opCodeStatusVersion);
    appendLe(out, STATUS_VERSION, 4);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::salt(std::uint64_t millisecondsSince1970) {
    Bytes out = header(opCodeGetSaltMessage);
    appendLe(out, millisecondsSince1970, 8);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::quit() { return header(opCodeQuit); }

Drune3Protocol::Bytes Drune3Protocol::simulation(std::uint8_t button, std::uint8_t event,
                                                 std::uint8_t value, bool wide) {
    Bytes out(deviceId, deviceId + 8);
    appendLe(out, opCodeSimulation, wide ? 2 : 1);
    out.push_back(button);
    out.push_back(event);
    out.push_back(value);
    if (wide) out.push_back(0);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::fileRequest(const Bytes& path, std::uint8_t numRead,
                                                  bool wide) {
    Bytes out(deviceId, deviceId + 8);
    appendLe(out, opCodeFileRead, wide ? 2 : 1);
    Bytes field(32, 0);
    std::copy_n(path.begin(), std::min<std::size_t>(path.size(), 32), field.begin());
    out.insert(out.end(), field.begin(), field.end());
    out.push_back(numRead);
    // The same five bytes in both forms: from 2.0 they put the chunk size 512 at 44.
    out.insert(out.end(), {0, 0, 2, 0, 0});
    out.insert(out.end(), 512, 0);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::trigger(std::uint16_t scene, std::uint8_t zone,
                                              std::uint8_t command, std::uint16_t dimmer,
                                              std::uint16_t speed, std::uint32_t color) {
    Bytes out = header(opCodeTriggering);
    appendLe(out, scene, 2);
    out.push_back(zone);
    out.push_back(command);
    appendLe(out, dimmer, 2);
    appendLe(out, speed, 2);
    appendLe(out, 0, 2);
    appendLe(out, color, 4);
    return out;
}

Drune3Protocol::Bytes Drune3Protocol::authentification(std::uint64_t timestamp, const Bytes& login,
                                                       const Bytes& loginValue, const Bytes& salt,
                                                       const std::string& keyPrefix,
                                                       const std::string& password) {
    if (keyPrefix.empty()) return {};
    Bytes out = header(opCodeAuthentification);
    appendLe(out, timestamp, 8);
    Bytes field(32, 0);
    std::copy_n(login.begin(), std::min<std::size_t>(login.size(), 32), field.begin());
    std::copy_n(loginValue.begin(), std::min<std::size_t>(loginValue.size(), 6), field.begin());
    out.insert(out.end(), field.begin(), field.end());
    Bytes saltField(32, 0);
    std::copy_n(salt.begin(), std::min<std::size_t>(salt.size(), 32), saltField.begin());
    out.insert(out.end(), saltField.begin(), saltField.end());

    std::string key = keyPrefix + password;
    hmac_sha256_ctx context;
    hmac_sha256_set_key(&context, key.size(), reinterpret_cast<const std::uint8_t*>(key.data()));
    hmac_sha256_update(&context, signedSize, out.data());
    std::uint8_t digest[SHA256_DIGEST_SIZE];
    hmac_sha256_digest(&context, sizeof digest, digest);
    out.insert(out.end(), digest, digest + sizeof digest);
    // The key held the password: cleared before the memory goes back.
    volatile char* wipe = key.data();
    for (std::size_t i = 0; i < key.size(); ++i) wipe[i] = 0;
    std::memset(&context, 0, sizeof context);
    return out;
}

}  // namespace Tarnwick
