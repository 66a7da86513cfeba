#pragma once

#include <vector>

namespace Plendra {

class TessaroFixture;

// Told the canvas's selected stored fixtures each time the selection changes.
class FixtureGroupEditingDelegate {
public:
    virtual ~FixtureGroupEditingDelegate() = default;
    virtual void selectedFixturesChanged(const std::vector<TessaroFixture*>& fixtures) = 0;
};

}  // namespace Plendra
