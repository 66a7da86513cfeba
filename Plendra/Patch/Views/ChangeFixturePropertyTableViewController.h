#pragma once

#include "Patch/Views/FixturePropertyValuesList.h"

namespace Plendra {

// The list pushed in the edit screen's navigation
class ChangeFixturePropertyTableViewController : public FixturePropertyValuesList {
    Q_OBJECT
public:
    explicit ChangeFixturePropertyTableViewController(FixturePropertyViewModel& model,
                                                      QWidget* parent = nullptr);
};

}  // namespace Plendra
