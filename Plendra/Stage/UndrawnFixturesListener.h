#pragma once

#include <vector>

namespace Plendra {

class TessaroFixture;

// Hears that a project opened with fixtures the canvas could not draw (their fixture library
// is not loaded).
class UndrawnFixturesListener {
public:
    virtual void fixturesUndrawn(const std::vector<TessaroFixture*>& fixtures) = 0;

protected:
    ~UndrawnFixturesListener() = default;
};

}  // namespace Plendra
