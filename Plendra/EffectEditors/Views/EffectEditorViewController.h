#pragma once

#include <QWidget>
#include <vector>

class QPushButton;
class QVBoxLayout;

namespace Plendra {

class EffectColorViewModel;
class EffectEditorViewModel;
class EffectEngine;
class EffectParameterEditorViewModel;
class EffectSpeedTimeViewModel;
class TessaroSegmentedControl;

// The effect editor panel: colour steps, parameters and speed and time pages
// chosen with a segmented control, and save, cancel and add to favourites.
// Every control writes straight into the edited layer and its running effect.
class EffectEditorViewController : public QWidget {
public:
    struct Models {
        EffectEngine& engine;
        EffectEditorViewModel& editor;
        EffectColorViewModel& colors;
        EffectParameterEditorViewModel& parameters;
        EffectSpeedTimeViewModel& speedTime;
    };

    explicit EffectEditorViewController(Models models, QWidget* parent = nullptr);
    ~EffectEditorViewController() override;

    TessaroSegmentedControl* toggleView;
    QPushButton *cancelButton, *saveButton, *favoriteButton;
    QWidget *colorView, *parameterView, *speedTimeView, *backgroundView;

    void toggleIndexChanged();
    void updateVisibleEditor();
    // Each page rebuilds its rows from its model.
    void reloadColorCells();
    void reloadParameters();
    void reloadSpeedTime();

private:
    void saveButtonPressed();
    void cancelButtonPressed();
    void favoriteButtonPressed();
    static void clear(QVBoxLayout* layout);

    Models m_models;
    QVBoxLayout *m_colorRows, *m_parameterRows, *m_speedTimeRows;
};

}  // namespace Plendra
