/*
 * Builds the shared property values list as Kind::Popover and adds only an object name; rows and
 * behaviour come from FixturePropertyValuesList.
 */
#include "Patch/Views/ChangeFixturePropertiesTableViewController.h"

namespace Plendra {

ChangeFixturePropertiesTableViewController::ChangeFixturePropertiesTableViewController(
    FixturePropertyViewModel& model, QWidget* parent)
    : FixturePropertyValuesList(model, Kind::Popover, parent) {
    setObjectName(QStringLiteral("ChangeFixturePropertiesTableViewController"));
}

}  // namespace Plendra
