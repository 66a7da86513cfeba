#include "Qor_Uint24_t.h"

#include <iomanip>
#include <ostream>

#include "Qor_ByteHelpers.h"
#include "Qor_Object.h"

namespace {

bool check(bool passed, const char* expression, bool fixedAtBuild, int line) {
    std::ostream& info = Qor_Object::Qor_StaticInfoStream("STATIC_TEST");
    if (passed) {
        info << "STATIC_TEST " << std::left << std::setw(50) << expression << " [succeeded]"
             << std::endl;
        return true;
    }
    info << (fixedAtBuild ? "STATIC_TEST " : "EXEC_TEST ") << std::left << std::setw(50)
         << expression << " [failed]" << std::endl;
    info << "located in file" << __FILE__ << " at line:" << line << std::endl;
    return false;
}

}  // namespace

bool Qor_Uint24_t::performStaticTest() {
    bool ok = check(sizeof(Qor_Uint24_t) == 3, "sizeof(Qor_Uint24_t) == 3", true, __LINE__);
    Qor_Uint24_t value(0xA1B2C3D4u);
    ok = check(uint32_t(value) == 0xB2C3D4u, "Qor_Uint24_t(0xA1B2C3D4) == 0xB2C3D4", false,
               __LINE__) &&
         ok;
    ok = check(
             Qor_Byte<0>(value) == 0xD4 && Qor_Byte<1>(value) == 0xC3 && Qor_Byte<2>(value) == 0xB2,
             "Qor_Byte<0..2> least significant first", false, __LINE__) &&
         ok;
    value = 0xFF000001u;
    ok = check(uint32_t(value) == 1u, "(value = 0xFF000001) == 1", false, __LINE__) && ok;
    return ok;
}
