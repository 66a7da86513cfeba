#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Plendra {

// Fixture sizes; XS to XL (positions 0 to 4) are stored on a fixture, Various only
// labels a selection of mixed sizes.
enum class SizeType { XS, S, M, L, XL, Various };

namespace SizeTypes {
const std::string& label(SizeType size);
// Every label in case order.
const std::vector<std::string>& shortNames();
// The size a stored code stands for; none outside 0 to 4.
std::optional<SizeType> fromStoredCode(int64_t code);
}  // namespace SizeTypes

}  // namespace Plendra
