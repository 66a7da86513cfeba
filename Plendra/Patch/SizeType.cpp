/*
 * Ties sizes to labels by enum position, so the name list must keep the enum's order; code 5,
 * Various, is refused as a stored size.
 */
#include "Patch/SizeType.h"

namespace Plendra::SizeTypes {

const std::vector<std::string>& shortNames() {
    static const std::vector<std::string> names{"XS", "S", "M", "L", "XL", "Various"};
    return names;
}

const std::string& label(SizeType size) { return shortNames()[size_t(size)]; }

std::optional<SizeType> fromStoredCode(int64_t code) {
    if (code < 0 || code > int64_t(SizeType::XL)) return std::nullopt;
    return SizeType(code);
}

}  // namespace Plendra::SizeTypes
