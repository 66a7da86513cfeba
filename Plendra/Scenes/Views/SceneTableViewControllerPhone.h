#pragma once

#include "Scenes/Views/SceneTableViewController.h"

namespace Plendra {

// The scene picker the phone's scene button opens; it behaves as the tablet's.
class SceneTableViewControllerPhone : public SceneTableViewController {
    Q_OBJECT
public:
    explicit SceneTableViewControllerPhone(Links links, QWidget* parent = nullptr);
};

}  // namespace Plendra
