#pragma once

#include <cstdint>

namespace Plendra {

class TessaroFixture;

// The absolute slot (0-based, 512 a universe) a stored fixture's channels start at, as its
// library fixture plays them. An address below its stored universe's first slot counts within
// that universe, as a project addressed per universe keeps it (universe 2, address 10 is slot
// 522); one counted from the first universe, as the patch stores it, is taken as it is.
int64_t absolutePatchAddress(const TessaroFixture& fixture);

}  // namespace Plendra
