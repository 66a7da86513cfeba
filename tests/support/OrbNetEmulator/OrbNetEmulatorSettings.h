#pragma once

#include "support/OrbNetEmulator/OrbNetEmulatorProcess.h"

// A model fixture's emulator settings with the test's own on top: a key the test gives
// replaces the fixture's, a new one is added. The emulator takes each plain key once.
inline OrbNetEmulatorProcess::Settings overlaidSettings(
    OrbNetEmulatorProcess::Settings base, const OrbNetEmulatorProcess::Settings& extra) {
    for (const auto& entry : extra) {
        bool replaced = false;
        for (auto& setting : base)
            if (setting.first == entry.first) {
                setting.second = entry.second;
                replaced = true;
            }
        if (!replaced) base.push_back(entry);
    }
    return base;
}
