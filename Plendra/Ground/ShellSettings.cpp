/*
 * Builds the settings from environment variables in one pass. The host and the page go through
 * checks that turn a bad value into an empty string, so a wrong setting reads like a missing one.
 */
#include "Ground/ShellSettings.h"

#include <arpa/inet.h>

#include <cstdlib>

namespace Plendra {
namespace {
std::string variable(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }
}  // namespace

std::string ShellSettings::validCompanionPage(const std::string& page) {
    // The length test refuses a bare scheme with nothing after it.
    const bool http = startsWith(page, "http://") && page.size() > 7;
    const bool https = startsWith(page, "https://") && page.size() > 8;
    if (!http && !https) return {};
    // The cast keeps bytes above 0x7f from turning negative where char is signed, which would
    // refuse them as control characters.
    for (const char c : page)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return {};
    return page;
}

std::string ShellSettings::numericHost(const std::string& host) {
    // Sixteen bytes hold an IPv6 address, the larger of the two.
    unsigned char buffer[16];
    if (inet_pton(AF_INET, host.c_str(), buffer) == 1) return host;
    if (inet_pton(AF_INET6, host.c_str(), buffer) == 1) return host;
    return {};
}

ShellSettings ShellSettings::fromEnvironment() {
    ShellSettings s;
    s.idiom = variable("PLENDRA_IDIOM") == "phone" ? Idiom::Phone : Idiom::Tablet;
    s.probeHost = numericHost(variable("PLENDRA_PROBE_HOST"));
    s.probePort = variable("PLENDRA_PROBE_PORT");
    s.companionPage = validCompanionPage(variable("PLENDRA_COMPANION_PAGE"));
    s.resources = variable("PLENDRA_RESOURCES");
    return s;
}

}  // namespace Plendra
