#include "OlderDeviceBytes.h"

#include "Tarnwick/TextEncoding.h"

namespace Tarnwick::OlderDeviceBytes {

std::string utf8OrEmpty(const std::string& bytes) {
    std::string text;
    if (!TextEncoding::decode(Tarnwick::Bytes(bytes.begin(), bytes.end()), StringEncoding::utf8,
                              text))
        return {};
    return text;
}

}  // namespace Tarnwick::OlderDeviceBytes
