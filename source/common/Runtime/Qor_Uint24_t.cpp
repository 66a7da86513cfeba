/*
 * Tests the three-byte size, the byte order and the cut to 24 bits.
 */
#include "Runtime/Qor_Uint24_t.h"

#include "Runtime/Qor_ByteHelpers.h"
#include "Runtime/Qor_StaticTest.h"

bool Qor_Uint24_t::performStaticTest() {
    QOR_BUILD_TEST(sizeof(Qor_Uint24_t) == 3);
    Qor_Uint24_t value(0xA1B2C3D4u);
    bool ok = QOR_EXEC_TEST(uint32_t(value) == 0xB2C3D4u);
    // The test stands left of "&& ok" so that it runs even after an earlier failure.
    ok = QOR_EXEC_TEST(Qor_Byte<0>(value) == 0xD4 && Qor_Byte<1>(value) == 0xC3 &&
                       Qor_Byte<2>(value) == 0xB2) &&
         ok;
    value = 0xFF000001u;
    ok = QOR_EXEC_TEST(uint32_t(value) == 1u) && ok;
    return ok;
}
