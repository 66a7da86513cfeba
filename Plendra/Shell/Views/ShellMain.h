#pragma once

// The program's body; kept free of Qt headers so the program's entry needs none.
namespace Plendra {

struct ProgramInfo {
    const char* version;
    const char* build;
    const char* defaultResources;
};

int runPlendra(int argc, char** argv, const ProgramInfo& info);

}  // namespace Plendra
