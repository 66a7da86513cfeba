#pragma once

#include <cstdint>

namespace Plendra {

class TessaroFixture;

// The canvas's fixture views: made for a fixture the store created (false: none could be
// made), then the fixture properties shown.
class FixtureViewMaker {
public:
    virtual ~FixtureViewMaker() = default;
    virtual bool createFixtureViews(TessaroFixture* fixture, int64_t lastIndex, int64_t index,
                                    bool flag) = 0;
    virtual void showFixtureProperties() = 0;
};

}  // namespace Plendra
