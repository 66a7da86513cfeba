#pragma once

#include <string>

namespace Plendra {

enum class Idiom { Tablet, Phone };

// The app's settings, read from the environment; nothing is contacted unless set.
//   PLENDRA_IDIOM          "phone" for the phone layout; anything else is the tablet one
//   PLENDRA_PROBE_HOST     numeric address of a plain HTTP server the internet probe asks
//   PLENDRA_PROBE_PORT     its port (80)
//   PLENDRA_COMPANION_PAGE http(s) page the firmware alert's "Yes" opens without the app
//   PLENDRA_RESOURCES      folder holding QorResources/ and FYXLibrary/
struct ShellSettings {
    Idiom idiom = Idiom::Tablet;
    std::string probeHost;
    std::string probePort;
    std::string companionPage;  // empty unless a valid http(s) address
    std::string resources;

    static ShellSettings fromEnvironment();
    // The page as given when it is an http or https address without spaces, else "".
    static std::string validCompanionPage(const std::string& page);
    // A numeric IPv4 or IPv6 address, so the probe never resolves a name; else "".
    static std::string numericHost(const std::string& host);
};

}  // namespace Plendra
