/*
 * Builds the editor panel: a row of buttons, a segmented control and three page containers. The
 * page shown follows the index held by the editor model: a choice on the control is written to the
 * model, and updateVisibleEditor reads it back to set what is visible, so a new panel on the same
 * model opens on the page left last. Save, cancel and favourite are handed to that model too. The
 * constructor registers the panel with the engine and the editor model before it creates a single
 * widget.
 */
#include "EffectEditors/Views/EffectEditorViewController.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "Controls/Views/TessaroSegmentedControl.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/EffectEditorViewModel.h"
#include "EffectEditors/Views/EffectColorViewController.h"
#include "EffectEditors/Views/EffectParameterEditorViewControllerPhone.h"
#include "EffectEditors/Views/EffectSpeedTimeEditorViewControllerPhone.h"
#include "Effects/EffectEngine.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {

// A page filling its container.
QWidget* container(QWidget* parent, QWidget* page) {
    // The page becomes a child of the box, so it is deleted with the box. Hiding the box hides the
    // page as well, without touching the page's own visible flag.
    auto* box = new QWidget(parent);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    page->setParent(box);
    layout->addWidget(page);
    return box;
}

}  // namespace

// The two registrations are members, so on destruction they go before the QWidget base deletes the
// child widgets. The models are held by reference and must outlive the panel.
EffectEditorViewController::EffectEditorViewController(Models models, Idiom idiom, QWidget* parent)
    : QWidget(parent),
      m_models(models),
      m_colorChangeLink(models.engine.attach(static_cast<ColorChangeHandler&>(*this))),
      m_editorLink(models.editor.attach(static_cast<EffectEditorViewModel::Listener&>(*this))) {
    setObjectName(QStringLiteral("EffectEditorViewController"));
    auto* outer = new QVBoxLayout(this);
    backgroundView = new QWidget(this);
    backgroundView->setObjectName(QStringLiteral("backgroundView"));
    // The selector is the object name set just above, so the white background stays on this widget
    // and does not cascade to the buttons and pages inside it. The two strings must match.
    backgroundView->setStyleSheet(QStringLiteral("#backgroundView { background: white; }"));
    outer->addWidget(backgroundView);
    auto* layout = new QVBoxLayout(backgroundView);

    auto* bar = new QHBoxLayout;
    cancelButton = new QPushButton(QStringLiteral("Cancel"), backgroundView);
    // The order of the titles fixes the page indices: 0 colours, 1 parameters, 2 speed and time.
    // updateVisibleEditor and showColorEditorView rely on the same numbers.
    toggleView = new TessaroSegmentedControl(
        {QStringLiteral("Colors"), QStringLiteral("Parameters"), QStringLiteral("Speed & Time")},
        backgroundView);
    toggleView->setMinimumHeight(30);
    favoriteButton = new QPushButton(QStringLiteral("Favorite"), backgroundView);
    saveButton = new QPushButton(QStringLiteral("Save"), backgroundView);
    // The page tabs take a row of their own: beside the buttons a narrow panel painted
    // them under Favorite and Save.
    bar->addWidget(cancelButton);
    bar->addStretch(1);
    bar->addWidget(favoriteButton);
    bar->addWidget(saveButton);
    layout->addLayout(bar);
    layout->addWidget(toggleView);

    const bool phone = idiom == Idiom::Phone;
    // The pages are created without a parent and belong to nobody until container() takes them in
    // below.
    colorPage = new EffectColorViewController(
        {models.engine, models.colors, models.mixing, models.presenter, models.notifications},
        idiom);
    // The phone pages derive from the tablet ones, so one base pointer serves both layouts and the
    // rest of the panel needs no further case for the idiom.
    parameterPage =
        phone ? new EffectParameterEditorViewControllerPhone(models.engine, models.parameters)
              : new EffectParameterEditorViewController(models.engine, models.parameters);
    speedTimePage =
        phone ? new EffectSpeedTimeEditorViewControllerPhone(models.engine, models.speedTime)
              : new EffectSpeedTimeEditorViewController(models.engine, models.speedTime);
    colorView = container(backgroundView, colorPage);
    parameterView = container(backgroundView, parameterPage);
    speedTimeView = container(backgroundView, speedTimePage);
    // All three containers get the same stretch. A hidden widget takes no room in a Qt layout, so
    // the one visible page gets the whole height under the tabs.
    for (auto* w : {colorView, parameterView, speedTimeView}) {
        w->setMinimumHeight(100);
        layout->addWidget(w, 1);
    }

    connect(toggleView, &TessaroSegmentedControl::valueChanged, this,
            &EffectEditorViewController::toggleIndexChanged);
    connect(saveButton, &QPushButton::clicked, this,
            &EffectEditorViewController::saveButtonPressed);
    connect(cancelButton, &QPushButton::clicked, this,
            &EffectEditorViewController::cancelButtonPressed);
    connect(favoriteButton, &QPushButton::clicked, this,
            &EffectEditorViewController::favoriteButtonPressed);

    // The control is brought to the model's index first, then the containers follow. Until
    // updateVisibleEditor runs none of the three has been hidden; with an index of 1, colours and
    // speed and time are hidden here.
    toggleView->setSelectedSegmentIndex(m_models.editor.indexViewIsShowing());
    updateVisibleEditor();
}

// The braces fill Models by position, so this list must keep the order in which the struct
// declares its fields. The panel belongs to the parent given; with a null parent the caller has to
// delete it.
EffectEditorViewController* EffectEditorViewController::make(EffectEditorModels& models,
                                                             ColorMixingViewModel& mixing,
                                                             Presenter& presenter,
                                                             NotificationHelper& notifications,
                                                             Idiom idiom, QWidget* parent) {
    return new EffectEditorViewController(
        {models.engine, models.editor, models.colors, models.parameters, models.speedTime, mixing,
         presenter, notifications},
        idiom, parent);
}

EffectEditorViewController::~EffectEditorViewController() = default;

// The page is picked from the model's index, not from the control, so the model must hold 0 when
// updateVisibleEditor runs for the colours to show.
void EffectEditorViewController::showColorEditorView() {
    toggleView->setSelectedSegmentIndex(0);
    updateVisibleEditor();
}

// The null check works because the button's in-class initialiser runs before the registration
// members are set up.
void EffectEditorViewController::colorWillChange() {
    // Also while the panel is being built, before its buttons exist.
    if (favoriteButton) favoriteButton->setEnabled(true);
}

// The index has to reach the model first, since updateVisibleEditor reads it from there and not
// from the control.
void EffectEditorViewController::toggleIndexChanged() {
    m_models.editor.setIndexViewIsShowing(toggleView->selectedSegmentIndex());
    updateVisibleEditor();
}

// Any index other than 0, 1 or 2 hides all three pages.
void EffectEditorViewController::updateVisibleEditor() {
    const int shown = m_models.editor.indexViewIsShowing();
    colorView->setVisible(shown == 0);
    parameterView->setVisible(shown == 1);
    speedTimeView->setVisible(shown == 2);
}

void EffectEditorViewController::saveButtonPressed() { m_models.editor.save(); }

void EffectEditorViewController::cancelButtonPressed() { m_models.editor.cancel(); }

// The button is disabled only when the model reports the effect as added; otherwise it stays
// enabled for another try. colorWillChange enables it again.
void EffectEditorViewController::favoriteButtonPressed() {
    if (m_models.editor.addToFavorites()) favoriteButton->setEnabled(false);
}

}  // namespace Plendra
