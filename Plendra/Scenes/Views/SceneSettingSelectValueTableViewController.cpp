/*
 * Fills a list with the values of whichever setting the model has selected and reports a tapped
 * row back as the chosen value. The owner sets the model's selected index, calls reloadValues, and
 * shows the list only if rows came back.
 */
#include "Scenes/Views/SceneSettingSelectValueTableViewController.h"

#include "Ground/SceneSettingType.h"

namespace Plendra {

SceneSettingSelectValueTableViewController::SceneSettingSelectValueTableViewController(
    SceneSettingViewModel& sceneSettingViewModel, std::function<void()> pop, QWidget* parent)
    : QListWidget(parent), m_model(sceneSettingViewModel), m_pop(std::move(pop)) {
    setObjectName(QStringLiteral("SceneSettingSelectValueTableViewController"));
    connect(this, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { valueSelected(row(item)); });
}

// Returns the row count, 0 for a setting without a value list. Row and value are the same number:
// with three scene names the jump list has rows 0 to 2, and tapping the last sends value 2.
int SceneSettingSelectValueTableViewController::reloadValues() {
    const auto type = SceneSettingType(m_model.indexSettingSelected);
    int64_t count = 0;
    if (type == SceneSettingType::Loop) count = SceneSettingTypes::kLoopValues;
    if (type == SceneSettingType::PortTrigger) count = SceneSettingTypes::kPortValues;
    if (type == SceneSettingType::JumpToScene) count = int64_t(m_model.sceneNameList.size());
    clear();
    for (int64_t v = 0; v < count; ++v) {
        std::string text = type == SceneSettingType::Loop ? loopLabel(v)
                           : type == SceneSettingType::PortTrigger
                               ? portTriggerLabel(v)
                               : m_model.sceneNameList[size_t(v)];
        addItem(QString::fromStdString(text));
    }
    return int(count);
}

// The model takes the value before the pop, so the page returned to can already show it.
void SceneSettingSelectValueTableViewController::valueSelected(int value) {
    m_model.selectSettingValue(value);
    if (m_pop) m_pop();
}

}  // namespace Plendra
