/*
 * Routes a diagnostic line to exactly one place, flushing standard output after each write.
 */
#include "HardwareLink/LinkLog.h"

#include <iostream>

namespace Plendra {

void linkLog(const std::function<void(const std::string&)>& sink, const std::string& line) {
    if (sink) {
        sink(line);
    } else {
        std::cout << line << std::endl;
    }
}

}  // namespace Plendra
