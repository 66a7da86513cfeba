/*
 * Supplies process-wide clocks, operating system names, UUIDs and path helpers through static
 * functions. Elapsed times come from one shared clock. UUID fields are built from the machine
 * digest and random bytes, and can go to text and back. The path functions share one search for
 * the last separator, on which the bundle folder and the owner name are built in turn. The bundle
 * folder override is mutable shared state, read and written under its mutex, and a change shows in
 * later path queries.
 */
#include "Runtime/Qor_System.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "Qor_SystemPlateformSpecific.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_RandomGenerator.h"

namespace {
// Being local to the function, the clock is built on the first call, so a static initialiser
// elsewhere that runs earlier still gets a working one.
const Qor_HighResolutionTimer& libraryClock() {
    static const Qor_HighResolutionTimer clock;
    return clock;
}
// Start the clock while the library loads.
[[maybe_unused]] const bool kClockStarted = (libraryClock(), true);

std::mutex& bundleMutex() {
    static std::mutex mutex;
    return mutex;
}
// Hold bundleMutex() while using the returned reference. An empty string means that no override is
// set.
Qor_String& bundleOverride() {
    static Qor_String folder;
    return folder;
}

// Searches backwards and returns the index just past the match: "a/b/c" gives 4, so substr(4) is
// "c" and substr(0, 4) is "a/b/".
template <typename Text, typename Match>
size_t afterLastSeparator(const Text& path, Match match) {
    auto last = std::find_if(path.rbegin(), path.rend(), match);
    return size_t(path.rend() - last);  // 0 when there is no separator
}
}  // namespace

const unsigned char Qor_System::salt_machineUID[40] = {
    0x7F, 0x92, 0xA6, 0x6E, 0xB8, 0x77, 0x7C, 0x30, 0x56, 0x43, 0xC5, 0xFF, 0xB4, 0xC3,
    0x42, 0x5C, 0xB0, 0xD5, 0xA5, 0xAD, 0x12, 0xBE, 0x76, 0xEA, 0x59, 0x91, 0xCC, 0x98,
    0x8C, 0x52, 0x5F, 0x2E, 0xDF, 0x98, 0x3F, 0xB7, 0x05, 0xCF, 0xF4, 0x49};

uint64_t Qor_System::getElapsedMicroSeconds() { return libraryClock().getElapsedMicroSeconds(); }
uint64_t Qor_System::getElapsedMilliSeconds() { return libraryClock().getElapsedMilliSeconds(); }
uint64_t Qor_System::getElapsedSeconds() { return libraryClock().getElapsedSeconds(); }

// This is the wall clock, which can be set back; measure durations with the elapsed clocks
// instead.
uint64_t Qor_System::getMachineUtcUnixTime() { return uint64_t(std::time(nullptr)); }

Qor_System::OperatingSystem Qor_System::getOperatingSystem() { return Linux; }

Qor_String Qor_System::osToString(OperatingSystem os) {
    switch (os) {
        case UnknownOS:
            return "unknown OS";
        case Windows:
            return "Windows";
        case MacOS:
            return "MacOS";
        case Linux:
            return "Linux";
        case iOS:
            return "iOS";
        case Android:
            return "Android";
        case FireOS:
            return "Fire OS";
        case Web:
            return "Web";
    }
    // Reached only by a value outside the enumerators, such as a cast integer.
    return "undefined OS";
}

Qor_WString Qor_System::osToWString(OperatingSystem os) {
    Qor_WString text;
    text.fromString(osToString(os));
    return text;
}

Qor_String Qor_System::getHashedMachineUid() {
    const std::vector<unsigned char> sha1 = getSha1MachineUid();
    return sha1.empty() ? Qor_String() : Qor_String_HexOf(sha1);
}

Qor_System::UuidRfc4122 Qor_System::generateUuidRfc4122() {
    std::vector<unsigned char> mixed = getSha1MachineUid();
    mixed.resize(20);  // no machine part when the UID is unknown
    unsigned char random[20] = {};
    Qor_RandomGenerator::FillBuffer(random, sizeof random);
    // Where the digest was padded with zeros, XOR leaves the random bytes as they are.
    for (size_t i = 0; i < 20; ++i) mixed[i] ^= random[i];
    // Lowest byte first, whatever the host's byte order: 01 02 03 04 gives 0x04030201.
    auto little = [&](size_t at, size_t count) {
        uint32_t value = 0;
        for (size_t i = count; i-- > 0;) value = value << 8 | mixed[at + i];
        return value;
    };
    UuidRfc4122 uuid;
    uuid.timeLow = little(0, 4);
    uuid.timeMid = uint16_t(little(4, 2));
    uuid.timeHigh = uint16_t(little(6, 2));
    uuid.clockSeq = uint16_t(little(8, 2));
    // Bytes 10 and 11 are skipped, as are 18 and 19 at the end, so those four do not reach the
    // UUID.
    uuid.nodeHigh = little(12, 4);
    uuid.nodeLow = uint16_t(little(16, 2));
    return uuid;
}

// Zero padding keeps the last group splittable: nodeHigh 1 and nodeLow 2 print as 000000010002.
Qor_String Qor_System::stringifyUuidRfc4122(const UuidRfc4122& uuid) {
    return Qor_String_format("%08X-%04X-%04X-%04X-%08X%04X", unsigned(uuid.timeLow),
                             unsigned(uuid.timeMid), unsigned(uuid.timeHigh),
                             unsigned(uuid.clockSeq), unsigned(uuid.nodeHigh),
                             unsigned(uuid.nodeLow));
}

Qor_System::UuidRfc4122 Qor_System::unStringifyUuidRfc4122(const Qor_String& text) {
    return unStringifyUuidRfc4122(text, UuidRfc4122());
}

Qor_System::UuidRfc4122 Qor_System::unStringifyUuidRfc4122(const Qor_String& text,
                                                           const UuidRfc4122& into) {
    // Scanned into full unsigned variables because %X stores an unsigned; a 16-bit field would be
    // overrun.
    unsigned fields[6] = {into.timeLow,  into.timeMid,  into.timeHigh,
                          into.clockSeq, into.nodeHigh, into.nodeLow};
    Qor_String_Extract(text, "%08X-%04X-%04X-%04X-%08X%04X", &fields[0], &fields[1], &fields[2],
                       &fields[3], &fields[4], &fields[5]);
    UuidRfc4122 uuid;
    uuid.timeLow = fields[0];
    uuid.timeMid = uint16_t(fields[1]);
    uuid.timeHigh = uint16_t(fields[2]);
    uuid.clockSeq = uint16_t(fields[3]);
    uuid.nodeHigh = fields[4];
    uuid.nodeLow = uint16_t(fields[5]);
    return uuid;
}

Qor_String Qor_System::baseName(const Qor_String& path) {
    // A path ending in a separator gives an empty name.
    return path.substr(afterLastSeparator(path, MatchPathSeparator()));
}
Qor_WString Qor_System::baseName(const Qor_WString& path) {
    return Qor_WString(path.substr(afterLastSeparator(path, WMatchPathSeparator())));
}
Qor_WString Qor_System::folderPath(const Qor_WString& path) {
    return Qor_WString(path.substr(0, afterLastSeparator(path, WMatchPathSeparator())));
}

void Qor_System::setMainBundlePath(const Qor_WString& folder) {
    std::lock_guard<std::mutex> lock(bundleMutex());
    bundleOverride() = folder.toUtf8String();
}

Qor_WString Qor_System::getMainBundlePath() {
    Qor_String folder;
    {
        // Only the copy is made under the lock; the path work below runs without it.
        std::lock_guard<std::mutex> lock(bundleMutex());
        folder = bundleOverride();
    }
    if (folder.empty()) {
        const Qor_String executable = Qor_SystemPlateformSpecific::executablePath();
        // For "/opt/app/tool" this gives "/opt/app/", which the loop below trims to "/opt/app"; a
        // lone "/" is kept.
        folder = executable.substr(0, afterLastSeparator(executable, MatchPathSeparator()));
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    Qor_WString text;
    text.fromUtf8String(folder);
    return text;
}

Qor_WString Qor_System::getOwnerName() {
    const Qor_String bundle = getMainBundlePath().toUtf8String();
    // The limit counts UTF-8 bytes of the folder alone, before the name is added.
    if (bundle.empty() || bundle.size() > 511) return Qor_WString();
    Qor_String name;
    if (ends_with(bundle, ".app")) {
        name = baseName(bundle);
        name = name.substr(0, name.find(".app"));
    } else {
        // The name comes from the executable even when the folder is overridden: "/data" with
        // "/usr/bin/tool" gives "/data/tool".
        name = baseName(Qor_SystemPlateformSpecific::executablePath());
    }
    // A folder named just ".app" ends here.
    if (name.empty()) return Qor_WString();
    Qor_WString owner;
    // The root already ends in a separator, so this gives "/tool" and not "//tool".
    owner.fromUtf8String(bundle == "/" ? bundle + name : bundle + "/" + name);
    return owner;
}
