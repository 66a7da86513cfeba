#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Qor_String.h"
#include "Runtime/Qor_WString.h"

// Process-wide services: clocks, platform identity, machine identity, UUIDs,
// file hashes and path splitting. Everything is static and may be called from
// any thread.
class Qor_System {
public:
    // The library clock counts from library load and is never reset.
    static uint64_t getElapsedMicroSeconds();
    static uint64_t getElapsedMilliSeconds();
    static uint64_t getElapsedSeconds();

    // Whole seconds since 1970-01-01 00:00 UTC.
    static uint64_t getMachineUtcUnixTime();

    enum OperatingSystem {
        UnknownOS = 0,
        Windows = 1,
        MacOS = 2,
        Linux = 3,
        iOS = 4,
        Android = 5,
        FireOS = 6,
        Web = 7,
    };
    static OperatingSystem getOperatingSystem();
    static Qor_String osToString(OperatingSystem os);
    static Qor_WString osToWString(OperatingSystem os);

    // Enters the SHA-1 machine identity after the machine UID.
    static const unsigned char salt_machineUID[40];
    // The kernel name followed by ":" (empty when the query fails). Nothing that
    // tells this machine apart from others follows.
    static Qor_String getMachineUID();
    // SHA-1 of the machine UID and the salt; empty when the UID is empty.
    static std::vector<unsigned char> getSha1MachineUid();
    // The SHA-1 form as 40 lower-case hexadecimal digits; empty when it is empty.
    static Qor_String getHashedMachineUid();

    // Plain fields; no version or variant bits are set.
    struct UuidRfc4122 {
        uint32_t timeLow = 0;
        uint16_t timeMid = 0;
        uint16_t timeHigh = 0;
        uint16_t clockSeq = 0;
        uint32_t nodeHigh = 0;
        uint16_t nodeLow = 0;
        bool operator==(const UuidRfc4122& other) const = default;
    };
    // The machine's SHA-1 identity mixed with 20 random bytes.
    static UuidRfc4122 generateUuidRfc4122();
    // "%08X-%04X-%04X-%04X-%08X%04X": upper case, 36 characters.
    static Qor_String stringifyUuidRfc4122(const UuidRfc4122& uuid);
    // Reads the same layout in either case; fields a malformed text does not
    // supply keep the values of `into` (zero for the one-argument form).
    static UuidRfc4122 unStringifyUuidRfc4122(const Qor_String& text);
    static UuidRfc4122 unStringifyUuidRfc4122(const Qor_String& text, const UuidRfc4122& into);

    // Digests of a file read in blocks of 1,024 bytes. A file that cannot be
    // opened or read gives false with the system error as last error, and the
    // output is left untouched (the vector forms are already resized).
    static bool computeSha1OfFile(const Qor_WString& path, unsigned char* digest20);
    static bool computeSha1OfFile(const Qor_WString& path, std::vector<unsigned char>& digest);
    static bool computeSha256OfFile(const Qor_WString& path, unsigned char* digest32);
    static bool computeSha256OfFile(const Qor_WString& path, std::vector<unsigned char>& digest);
    static bool computeHashOfFile(const Qor_WString& path, unsigned char* digest32);
    static bool computeHashOfFile(const Qor_WString& path, std::vector<unsigned char>& digest);

    // Paths use "/" only.
    static Qor_String baseName(const Qor_String& path);
    static Qor_WString baseName(const Qor_WString& path);
    // Up to and including the last separator; empty when there is none.
    static Qor_WString folderPath(const Qor_WString& path);

    // The main program's path: the bundle folder followed by "/" and the
    // program's name, so that folderPath() of it is the bundle folder. The
    // bundle folder is the folder of the running executable unless
    // setMainBundlePath() chose another; a folder "Name.app" gives
    // ".../Name.app/Name". Empty when no bundle folder is known or its path is
    // longer than 511 bytes.
    static Qor_WString getOwnerName();
    // Overrides the bundle folder; an empty path goes back to the executable's folder.
    static void setMainBundlePath(const Qor_WString& folder);
    static Qor_WString getMainBundlePath();
};

struct MatchPathSeparator {
    bool operator()(char c) const { return c == '/'; }
};
struct WMatchPathSeparator {
    bool operator()(wchar_t c) const { return c == L'/'; }
};
