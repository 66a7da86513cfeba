#pragma once

#include "Patch/Views/FixturePropertyValuesList.h"

namespace Plendra {

// The popover list over the properties popover's labels
class ChangeFixturePropertiesTableViewController : public FixturePropertyValuesList {
    Q_OBJECT
public:
    explicit ChangeFixturePropertiesTableViewController(FixturePropertyViewModel& model,
                                                        QWidget* parent = nullptr);
};

}  // namespace Plendra
