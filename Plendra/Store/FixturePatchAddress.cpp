/*
 * Turns a fixture's stored universe and address into one absolute slot.
 */
#include "Store/FixturePatchAddress.h"

#include <algorithm>

#include "Store/TessaroFixture.h"

namespace Plendra {

int64_t absolutePatchAddress(const TessaroFixture& fixture) {
    const int64_t address = fixture.address();
    // Universe 3 starts at 1024: address 10 becomes 1034, 1030 stays.
    const int64_t universeStart = std::max<int64_t>(0, int64_t(fixture.universe()) - 1) * 512;
    return address >= 0 && address < universeStart ? address + universeStart : address;
}

}  // namespace Plendra
