/*
 * Passes what happens on the canvas to the views around it: the fixture properties popover, the
 * phone's scene bar, the area and layer lists and the group editor. prepare() ties a segue's
 * destination to the canvas and remembers a properties popover in `properties`, which turns null
 * by itself when the popover is deleted. Later selection changes and the warp box act on the
 * popover through that pointer, so each use checks it first.
 */
#include "Shell/Views/CanvasNeighbours.h"

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Patch/FixturePropertyViewModel.h"
#include "Patch/Views/AddFixtureTableViewController.h"
#include "Patch/Views/EditFixtureViewController.h"
#include "Patch/Views/FixturePropertiesViewController.h"
#include "Presentation/Views/PopoverClose.h"
#include "Scenes/SceneOptionsViewModelPhone.h"
#include "Scenes/Views/AreaSelectorViewController.h"
#include "Scenes/Views/LayerSelectorViewController.h"
#include "Selection/SelectedFixtureTexts.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/FixtureViewModel.h"

namespace Plendra {

namespace {

// The screen `destination` is or holds in its navigation.
template <class Screen>
Screen* screenIn(QWidget* destination) {
    // The widget itself is tried first, because findChild() looks only at descendants. Null when
    // neither is a Screen.
    if (auto* screen = qobject_cast<Screen*>(destination)) return screen;
    return destination->findChild<Screen*>();
}

}  // namespace

// The group editor hears of an emptied selection too, as an empty list; the properties are
// refreshed only while something is selected.
void CanvasNeighbours::selectionChanged(bool any) {
    updateGroupEditingSelection();
    if (any) updateFixtureProperties();
}

void CanvasNeighbours::warpShown(bool shown) {
    if (!properties) return;
    // Shown, the mask is also raised above its sibling widgets, which would otherwise cover it.
    properties->warpMaskView->setHidden(!shown);
    if (shown) properties->warpMaskView->raise();
}

void CanvasNeighbours::designScreenShown() {
    if (properties) closeEnclosingPopover(properties);
}

void CanvasNeighbours::sceneNameShown(const std::string& name) {
    m_phoneSceneBar.setSceneName(name);
}

void CanvasNeighbours::areaNameShown(const std::string& name) { m_phoneSceneBar.setAreaName(name); }

void CanvasNeighbours::areaListFits(QWidget* container, int rows) {
    // Looked up on each call, at any depth below the container, so no pointer to a list that has
    // since gone is kept.
    auto* list = container ? container->findChild<AreaSelectorViewController*>() : nullptr;
    if (!list) return;
    list->numberOfVisibleRows = rows;
    list->updateAreasContainerHeight();
}

void CanvasNeighbours::shapeChosen(int shape) {
    // Index 0 is the circle and any other index the square. The model's own field is set before
    // changeShape() is called with it, so the two agree.
    FixturePropertyViewModel& shared = m_fixtureProperties;
    shared.selectedViewsShape =
        shape == 0 ? TessaroTouchMoveShape::Circle : TessaroTouchMoveShape::Square;
    shared.changeShape(shared.selectedViewsShape);
}

void CanvasNeighbours::prepare(FixtureArrangerViewController& canvas, const QString& id,
                               QWidget* destination) {
    // An id not named below is left alone, as is a destination of another type than expected. The
    // two lists and the popover must be the destination itself, while the edit and add screens may
    // also lie inside a navigation stack.
    if (!destination) return;
    if (id == QLatin1String("AreaSelectorSegue")) {
        if (auto* list = qobject_cast<AreaSelectorViewController*>(destination)) {
            list->areaDelegate = &canvas;
            list->fixtureArrangerViewController = &canvas;
            list->numberOfVisibleRows = canvas.visibleSelectorRows();
        }
    } else if (id == QLatin1String("LayerSelectorSegue")) {
        if (auto* list = qobject_cast<LayerSelectorViewController*>(destination)) {
            list->layerDelegate = &canvas;
            list->fixtureArrangerViewController = &canvas;
            list->numberOfVisibleRows = canvas.visibleSelectorRows();
        }
    } else if (id == QLatin1String("FixturePropertyViewSegue")) {
        if (auto* popover = qobject_cast<FixturePropertiesViewController*>(destination)) {
            popover->fixtureDelegate = &canvas;
            popover->keyboardDelegate = &canvas;
            // Set before the refill, which fills only the popover this pointer names.
            properties = popover;
            updateFixtureProperties();
        }
    } else if (id == QLatin1String("EditFixtureSegue")) {
        if (auto* edit = screenIn<EditFixtureViewController>(destination)) {
            edit->fixtureDelegate = &canvas;
            edit->selectedFixtureAddress =
                SelectedFixtureTexts::selectedFixtureAddressText(m_model);
        }
    } else if (id == QLatin1String("AddFixtureSegue")) {
        if (auto* add = screenIn<AddFixtureTableViewController>(destination))
            add->fixtureDelegate = &canvas;
    }
}

void CanvasNeighbours::updateFixtureProperties() {
    const FixtureModel& model = m_model;
    const auto selected = FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model);
    // With nothing selected the popover keeps what it last showed, and front() below is never
    // called on an empty list.
    if (selected.empty()) return;
    FixturePropertyViewModel& shared = m_fixtureProperties;
    // The attached screen gets the new arrangement even when no popover is remembered here.
    if (auto* screen = shared.listener())
        screen->updateMatrixImage(SelectedFixtureTexts::selectedFixturesArrangement(model));
    FixturePropertiesViewController* popover = properties.data();
    if (!popover) return shared.updateShapeSection();
    // The model applies what the popover changes to this selection.
    const auto size = FixtureValuesHelper::selectedFixturesShareSize(model)
                          ? selected.front()->tessaroViewSize
                          : TessaroTouchMoveSize::Various;
    // When all selected views share a size, the first one stands for them; with mixed sizes the
    // model gets Various, and the popover the index of that same value.
    shared.selectedFixturesSize = size;
    shared.selectedFixtureName = SelectedFixtureTexts::selectedFixturesName(model);
    FixturePropertiesViewController::Selection shown;
    shown.sizeIndex = int64_t(size);
    shown.areaName = SelectedFixtureTexts::selectedFixturesAreaName(model);
    // For mixed shapes the segment keeps the default of a fresh Selection.
    if (SelectedFixtureTexts::selectedFixturesShareShape(model))
        shown.shapeSegment = SelectedFixtureTexts::selectedFixturesShape(model);
    shown.name = shared.selectedFixtureName;
    shown.rotation = SelectedFixtureTexts::commonRotationOfSelectedFixtures(model);
    shown.number = selected.size();
    popover->fillFromSelection(shown);
}

void CanvasNeighbours::updateGroupEditingSelection() {
    FixtureGroupEditingDelegate* editing = m_groupEditors.get();
    if (!editing) return;
    // Entries without a view, not selected or without a stored fixture are passed over, so the
    // list can be shorter than the selection.
    std::vector<TessaroFixture*> fixtures;
    for (const auto& e : m_model.fixturesDictionary)
        if (e.view && e.view->tessaroSelectedMode == TessaroSelectedMode::Selected)
            if (auto* f = FixtureViewModel::storedFixtureOf(e.storedFixture)) fixtures.push_back(f);
    editing->selectedFixturesChanged(fixtures);
}

}  // namespace Plendra
