#include "OrbDevices/OrbNet/Services/Qor_OrbNetRemoteEvent.h"

#include <cstring>

#include "OrbDevices/OrbNet/Device/Qor_OrbNetDevice.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_MutexLocker.h"
#include "StandAlone/Interfaces/Qor_RemoteControlInterface.h"

std::vector<uint8_t> Qor_OrbNetRemoteEvent::request(const char* kemId, uint8_t id, uint8_t type,
                                                    unsigned short value) {
    std::vector<uint8_t> bytes(RequestSize, 0);
    std::memcpy(bytes.data(), kemId, 8);
    bytes[8] = OpRemoteEvent & 0xFF;
    bytes[9] = OpRemoteEvent >> 8;
    bytes[10] = id;
    bytes[11] = type;
    bytes[12] = static_cast<uint8_t>(value & 0xFF);
    bytes[13] = static_cast<uint8_t>(value >> 8);
    return bytes;
}

std::string Qor_OrbNetRemoteEvent::escaped(const std::string& text) {
    static const char digits[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            out += static_cast<char>(c);
        } else {
            out += "\\x";
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

bool Qor_OrbNetRemoteEvent::sendNamed(
    Qor_RemoteControlInterface& remote, Qor_OrbNetDevice* device, const char* const* names,
    size_t count, const std::string& control, uint8_t type, unsigned short value,
    const char* method, const char* notSupported,
    const std::function<bool(const std::vector<uint8_t>&)>& send) {
    Qor_MutexLocker locker(static_cast<Qor_Mutex*>(device));
    if (!remote.isRemoteControlStarted()) {
        QOR_SET_ERROR(Qor_Error_UsageError, std::string());
        return false;
    }
    for (size_t id = 0; id < count; ++id)
        if (control == names[id])
            return send(request(device->getKemID(), static_cast<uint8_t>(id), type, value));
    Qor_Debug::writeErrorLine(device, method, " event: " + escaped(control) + notSupported);
    QOR_SET_ERROR(Qor_Error_UsageError, std::string());
    return false;
}
