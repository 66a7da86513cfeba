#pragma once

#include <QWidget>

#include "EffectEditors/EffectEditorViewModel.h"
#include "Effects/ColorChangeHandler.h"
#include "Ground/ListenerSlot.h"
#include "Ground/ShellSettings.h"

class QPushButton;

namespace Plendra {

class ColorMixingViewModel;
class Presenter;
class NotificationHelper;
class EffectColorViewController;
class EffectColorViewModel;
class EffectEditorModels;
class EffectEngine;
class EffectParameterEditorViewController;
class EffectParameterEditorViewModel;
class EffectSpeedTimeEditorViewController;
class EffectSpeedTimeViewModel;
class TessaroSegmentedControl;

// The effect editor panel: the colour steps, parameter and speed and time pages
// chosen with a segmented control, and save, cancel and add to favourites.
// Every page writes straight into the edited layer and its running effect. While it
// exists it is the engine's colour change handler (the panel made last of several).
class EffectEditorViewController : public QWidget,
                                   private ColorChangeHandler,
                                   private EffectEditorViewModel::Listener {
public:
    struct Models {
        EffectEngine& engine;
        EffectEditorViewModel& editor;
        EffectColorViewModel& colors;
        EffectParameterEditorViewModel& parameters;
        EffectSpeedTimeViewModel& speedTime;
        ColorMixingViewModel& mixing;
        // Where the colour page opens the advanced colour screen.
        Presenter& presenter;
        NotificationHelper& notifications;
    };

    explicit EffectEditorViewController(Models models, Idiom idiom = Idiom::Tablet,
                                        QWidget* parent = nullptr);
    // The panel over the process-wide editor models.
    static EffectEditorViewController* make(EffectEditorModels& models,
                                            ColorMixingViewModel& mixing, Presenter& presenter,
                                            NotificationHelper& notifications, Idiom idiom,
                                            QWidget* parent = nullptr);
    ~EffectEditorViewController() override;

    TessaroSegmentedControl* toggleView;
    QPushButton *cancelButton = nullptr, *saveButton = nullptr, *favoriteButton = nullptr;
    QWidget* backgroundView;
    // The containers of the three pages.
    QWidget *colorView, *parameterView, *speedTimeView;
    EffectColorViewController* colorPage;
    EffectParameterEditorViewController* parameterPage;
    EffectSpeedTimeEditorViewController* speedTimePage;

    void toggleIndexChanged();
    void updateVisibleEditor();

private:
    void saveButtonPressed();
    void cancelButtonPressed();
    void favoriteButtonPressed();
    // A change of the effect offers the favourite button again.
    void colorWillChange() override;
    // The colour page comes to the front.
    void showColorEditorView() override;

    Models m_models;
    ListenerSlot<ColorChangeHandler>::Registration m_colorChangeLink;
    ListenerSlot<EffectEditorViewModel::Listener>::Registration m_editorLink;
};

}  // namespace Plendra
