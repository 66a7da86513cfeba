#pragma once

#include <QListWidget>
#include <functional>

#include "Selection/SceneSettingViewModel.h"

namespace Plendra {

// The values of the scene setting the model has selected (loop counts, port triggers or
// jump targets); a chosen value goes to the model, then the list is popped.
class SceneSettingSelectValueTableViewController : public QListWidget {
    Q_OBJECT
public:
    SceneSettingSelectValueTableViewController(SceneSettingViewModel& sceneSettingViewModel,
                                               std::function<void()> pop,
                                               QWidget* parent = nullptr);
    // The rows of the model's `indexSettingSelected`; none for the other settings.
    int reloadValues();
    void valueSelected(int value);

private:
    SceneSettingViewModel& m_model;
    const std::function<void()> m_pop;
};

}  // namespace Plendra
