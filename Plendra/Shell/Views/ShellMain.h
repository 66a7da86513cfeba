#pragma once

// The program's body; kept free of Qt headers so the program's entry needs none.
namespace Plendra {

struct ProgramInfo {
    const char* version;
    const char* build;
    // The resources folder, relative to the program's folder (as installed or built).
    const char* resources;
    // The sign-in page's module, relative to the program's folder; null: no page.
    const char* signInModule;
};

int runPlendra(int argc, char** argv, const ProgramInfo& info);

}  // namespace Plendra
