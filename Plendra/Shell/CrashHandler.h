#pragma once

#include <string>

namespace Plendra {

// On a fatal signal, writes the signal and a backtrace to a new owner-only file
// in $XDG_STATE_HOME/Plendra/crashes/ (else ~/.local/state/...), then lets the
// signal end the process as it would have. Nothing is sent anywhere. Each frame
// is written as "<module> 0x<offset in module>", which addr2line -f -e reads.
class CrashHandler {
public:
    // Answers the folder, or "" when it could not be made.
    static std::string install();
    static std::string crashFolder();
};

}  // namespace Plendra
