/*
 * Counts calls, so a fixture loaded twice adds two.
 */
#include "Effects/ShowDataSink.h"

namespace Plendra {

void ShowDataSink::fixtureLoaded() { ++fixtureLoadedCount; }

}  // namespace Plendra
