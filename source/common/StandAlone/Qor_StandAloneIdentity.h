#pragma once

#include <string>

// The names a show file carries about who wrote it: the application's software name and the
// library's version text. Applications set the software name once at start-up.
class Qor_StandAloneIdentity {
public:
    static void setSoftwareName(const std::string& name);
    static std::string getSoftwareName();
    static void setVersionName(const std::string& version);
    static std::string getVersionName();
};
