#include "Effects/ShowDataSink.h"

namespace Plendra {

void ShowDataSink::fixtureLoaded() {
    ++fixtureLoadedCount;
    if (fixtureLoadedCount == numberOfSceneFixtures && sceneLoaded) sceneLoaded();
}

}  // namespace Plendra
