#pragma once

#include <memory>
#include <string>

#include "support/Network/NamespaceProcess.h"

// A real chronyd serving NTP on 127.0.0.1:123 inside a test's own namespace,
// from a configuration of the test's own: local stratum 10, no upstream
// source, the machine's clock left alone (-x), for a bounded time.
class ChronyServer {
public:
    // Empty when chronyd can be run here, else the reason to skip.
    static std::string unavailableReason();

    explicit ChronyServer(const std::string& namespaceName, unsigned lifetimeSeconds = 60);
    bool isStarted() const { return _process && _process->isStarted(); }
    std::string log() const { return _process ? _process->errors() : std::string(); }

private:
    std::unique_ptr<NamespaceProcess> _process;
};
