#include "support/Network/ChronyServer.h"

#include <fstream>

namespace {
const char* const kChronyd = "/usr/sbin/chronyd";
}

std::string ChronyServer::unavailableReason() {
    if (!NamespaceProcess::haveProgram(kChronyd)) return "chronyd is not installed";
    return std::string();
}

ChronyServer::ChronyServer(const std::string& namespaceName, unsigned lifetimeSeconds) {
    const std::string folder = NamespaceProcess::makeFolder();
    if (folder.empty()) return;
    const std::string config = folder + "/chrony.conf";
    {
        std::ofstream out(config);
        out << "bindaddress 127.0.0.1\n"
               "allow 127.0.0.1\n"
               "local stratum 10\n"
               "cmdport 0\n"
               "pidfile "
            << folder << "/chronyd.pid\n"
            << "driftfile " << folder << "/drift\n";
    }
    // -d: stay in the foreground, log to stderr; -x: never touch the system clock.
    _process.reset(new NamespaceProcess(namespaceName,
                                        {kChronyd, "-d", "-x", "-u", "root", "-f", config},
                                        lifetimeSeconds, folder));
}
