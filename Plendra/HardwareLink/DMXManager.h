#pragma once

#include <functional>
#include <string>

namespace Plendra {

// Starts the 40 ms DMX clock unless it runs; a failure is a line on standard
// output, and live output does not run.
class DMXManager {
public:
    static void startDMXTimer(const std::function<void(const std::string&)>& logSink = {});
};

}  // namespace Plendra
