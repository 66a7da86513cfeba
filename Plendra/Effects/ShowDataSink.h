#pragma once

#include <atomic>
#include <cstdint>
#include <vector>

namespace Plendra {

// Where the colour effects put channel values while show data is generated:
// one show step of every universe's 512 channels, and the count of fixtures
// loaded for the scene being generated.
class ShowDataSink {
public:
    std::atomic<bool> generatingNSAData{false};
    std::vector<uint8_t> stepValues;
    int64_t currentTotalShowChannels = 0;
    int64_t fixtureLoadedCount = 0;
    int64_t numberOfSceneFixtures = -1;

    // Counts a fixture loaded into an effect; the show generator asks whether its scene has
    // loaded by looking at its layers' effects.
    void fixtureLoaded();
};

}  // namespace Plendra
