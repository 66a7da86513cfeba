#include "Runtime/Qor_StaticTest.h"

#include <iomanip>
#include <ostream>

#include "Runtime/Qor_Object.h"

namespace {
std::ostream& stream() { return Qor_Object::Qor_StaticInfoStream("STATIC_TEST"); }
}  // namespace

void Qor_StaticTest::succeeded(const char* text) {
    stream() << "STATIC_TEST " << std::left << std::setw(50) << text << " [succeeded]" << std::endl;
}

bool Qor_StaticTest::check(bool holds, const char* text, const char* file, uint32_t line) {
    if (holds) {
        succeeded(text);
        return true;
    }
    std::ostream& info = stream();
    info << "EXEC_TEST " << std::left << std::setw(50) << text << " [failed]" << std::endl;
    info << "located in file" << file << " at line:" << line << std::endl;
    return false;
}

bool Qor_StaticTest::firmwareMinimum(uint32_t stable, uint32_t minimum, const char* file,
                                     uint32_t line) {
    return check(stable >= minimum, StableAtLeastMinimum, file, line);
}

bool Qor_StaticTest::firmwareVersions(uint32_t testing, uint32_t stable, uint32_t minimum,
                                      const char* file, uint32_t line) {
    return check(testing >= stable, TestingAtLeastStable, file, line) &&
           firmwareMinimum(stable, minimum, file, line);
}
