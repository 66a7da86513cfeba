/*
 * Gives the shared scene picker its own object name for the phone and changes nothing else.
 */
#include "Scenes/Views/SceneTableViewControllerPhone.h"

namespace Plendra {

SceneTableViewControllerPhone::SceneTableViewControllerPhone(Links links, QWidget* parent)
    : SceneTableViewController(std::move(links), parent) {
    setObjectName(QStringLiteral("SceneTableViewControllerPhone"));
}

}  // namespace Plendra
