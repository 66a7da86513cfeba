#pragma once

#include <memory>
#include <vector>

#include "Canvas/TessaroTouchMoveView.h"

namespace Plendra {

// The canvas's fixture views, each with the stored fixture it shows (an
// opaque handle until the store's fixtures are wired in).
class FixtureModel {
public:
    struct Entry {
        TessaroTouchMoveView::Ref view;
        std::shared_ptr<void> storedFixture;
    };

    std::vector<Entry> fixturesDictionary;

    // The sum of the cells every view stands for.
    int totalMatrixSubs() const;
};

}  // namespace Plendra
