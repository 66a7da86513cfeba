/*
 * Builds the same shared values list as Kind::Pushed, for use inside a navigation stack, adding
 * only its own object name.
 */
#include "Patch/Views/ChangeFixturePropertyTableViewController.h"

namespace Plendra {

ChangeFixturePropertyTableViewController::ChangeFixturePropertyTableViewController(
    FixturePropertyViewModel& model, QWidget* parent)
    : FixturePropertyValuesList(model, Kind::Pushed, parent) {
    setObjectName(QStringLiteral("ChangeFixturePropertyTableViewController"));
}

}  // namespace Plendra
