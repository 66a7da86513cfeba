#pragma once

#include <cstdint>

// The self-checks' lines on the "STATIC_TEST" info stream: one line per check, and for a
// check that fails while running a second line naming where it is written, so a failed
// start-up check can be found from the log alone.
class Qor_StaticTest {
public:
    static constexpr const char* TestingAtLeastStable =
        "TestingFirmwareVersion >= StableFirmwareVersion";
    static constexpr const char* StableAtLeastMinimum =
        "StableFirmwareVersion >= FirmwareVersionMin";

    // A condition the compiler has already held (QOR_BUILD_TEST): its success line.
    static void succeeded(const char* text);
    // A condition checked while running: the success line, or the failure lines and false.
    // The place defaults to the caller's: the builtins, unlike std::source_location, are
    // known to both compilers in use.
    static bool check(bool holds, const char* text, const char* file = __builtin_FILE(),
                      uint32_t line = __builtin_LINE());

    // A firmware holder's stable image is not older than the oldest firmware the model takes.
    static bool firmwareMinimum(uint32_t stable, uint32_t minimum,
                                const char* file = __builtin_FILE(),
                                uint32_t line = __builtin_LINE());
    // The testing image is not older than the stable one, then the minimum above; the first
    // failure ends the check.
    static bool firmwareVersions(uint32_t testing, uint32_t stable, uint32_t minimum,
                                 const char* file = __builtin_FILE(),
                                 uint32_t line = __builtin_LINE());
};

// The condition's own source text is the line's text.
#define QOR_BUILD_TEST(condition)              \
    do {                                       \
        static_assert(condition, #condition);  \
        Qor_StaticTest::succeeded(#condition); \
    } while (false)
#define QOR_EXEC_TEST(condition) Qor_StaticTest::check(static_cast<bool>(condition), #condition)
