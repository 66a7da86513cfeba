#pragma once

#include <QObject>
#include <QPointer>

#include "Canvas/Views/CanvasNeighbourViews.h"
#include "Ground/ListenerSlot.h"
#include "Patch/FixtureGroupEditingDelegate.h"

namespace Plendra {

class FixtureModel;
class FixturePropertiesViewController;
class FixturePropertyViewModel;
class SceneOptionsViewModelPhone;

// The patch's and the scenes' views as the canvas keeps them up to date: the property model
// the properties popover shows, the phone's scene bar. Owned by the canvas screen it serves
// (its parent).
class CanvasNeighbours : public QObject, public CanvasNeighbourViews {
public:
    CanvasNeighbours(const FixtureModel& model, FixturePropertyViewModel& fixtureProperties,
                     SceneOptionsViewModelPhone& phoneSceneBar)
        : m_model(model), m_fixtureProperties(fixtureProperties), m_phoneSceneBar(phoneSceneBar) {}

    void selectionChanged(bool any) override;
    void warpShown(bool shown) override;
    void designScreenShown() override;
    void sceneNameShown(const std::string& name) override;
    void areaNameShown(const std::string& name) override;
    void areaListFits(QWidget* container, int rows) override;
    void shapeChosen(int shape) override;
    void prepare(FixtureArrangerViewController& canvas, const QString& id,
                 QWidget* destination) override;

    // The group editor (the fixture group bar) attaches here for its life and is told every
    // selection change.
    using GroupEditors = ListenerSlot<FixtureGroupEditingDelegate>;
    GroupEditors& groupEditors() { return m_groupEditors; }
    // The last fixture properties popover prepared: refilled while open as the selection
    // changes, masked while the warp box shows.
    QPointer<FixturePropertiesViewController> properties;

private:
    // The open properties popover shows the selection; nothing without a selection.
    void updateFixtureProperties();
    // The selected views' stored fixtures, in dictionary order, to the group editor.
    void updateGroupEditingSelection();

    const FixtureModel& m_model;
    FixturePropertyViewModel& m_fixtureProperties;
    SceneOptionsViewModelPhone& m_phoneSceneBar;
    GroupEditors m_groupEditors;
};

}  // namespace Plendra
