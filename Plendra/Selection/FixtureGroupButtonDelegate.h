#pragma once

namespace Plendra {

class TessaroGroup;

// The canvas under the fixture group bar: a group button selects the group's fixtures there.
class FixtureGroupButtonDelegate {
public:
    virtual ~FixtureGroupButtonDelegate() = default;
    // Selection tools shown, then the group's fixtures selected in the group's order.
    virtual void selectGroupFixtures(const TessaroGroup& group) = 0;
};

}  // namespace Plendra
