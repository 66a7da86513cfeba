/*
 * Tracks the page shown and ends an editing session. Save and cancel share one path: edit mode is
 * left, the save flag is set, then closing unselects the edited views, keeps or rolls back the
 * store, refreshes the timeline and hides the panel. The flag has to be set before closing, which
 * reads it to choose between the two outcomes. Playback is stopped last in both.
 */
#include "EffectEditors/EffectEditorViewModel.h"

#include "EffectEditors/EffectColorViewModel.h"
#include "EffectEditors/EffectParameterEditorViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Playback/PlayedScenes.h"
#include "Playback/TimeViewModel.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroLayer.h"

namespace Plendra {

EffectEditorViewModel::EffectEditorViewModel(EffectEngine& engine, ProjectManager& projectManager,
                                             EffectColorViewModel& colors,
                                             EffectParameterEditorViewModel& parameters,
                                             const PlayedScenes& playWrite)
    : m_engine(engine),
      m_projectManager(projectManager),
      m_colors(colors),
      m_parameters(parameters),
      m_playWrite(playWrite) {}

void EffectEditorViewModel::setIndexViewIsShowing(int index) {
    m_indexViewIsShowing = index;
    if (index != 0) return;
    m_colors.reloadColorCells();
    // The colour steps are rebuilt even when no parameter page is attached to be reloaded.
    if (auto* page = m_parameters.listener()) page->reloadCollectionViewClosure();
}

void EffectEditorViewModel::closeEffectEditor() {
    auto& pm = m_projectManager;
    auto& vm = m_engine.fixtureViewModel;
    // The views leave the layer in one selection: each alone went over the effect's views. The
    // canvas hears it as one too, for the views it switches back.
    vm.inOneSelection(
        [&] { m_engine.manager().inOneLayerSelection([&] { unselectEditedViews(); }); });
    if (saveEffectModification) {
        pm.saveContext();
        pm.scheduleCurrentEffect();
    } else if (pm.context().hasChanges()) {
        // Edits are already in the store's context, so dropping the pending changes is what undoes
        // them. This comes before the timeline refresh, which would otherwise read the discarded
        // times.
        pm.context().rollback();
    }
    // The timeline beside the editor shows what was kept, not what it showed before.
    m_engine.timelineViewModel.refreshRowsFromLayers();
    vm.showEffectEditorViews = false;
    vm.showEffectEditViews(false);
}

void EffectEditorViewModel::unselectEditedViews() {
    auto& pm = m_projectManager;
    // The first area stands for the whole canvas. Without a current area this is false, and the
    // test in the loop then matches just the views whose fixture has no area or is not stored.
    const bool global =
        pm.currentArea && !pm.currentAreas.empty() && pm.currentArea == pm.currentAreas.front();
    const bool scenesChosen = !m_playWrite.selectedScenes.empty();
    for (const auto& e : m_engine.fixtureModel.fixturesDictionary) {
        auto& view = e.view;
        if (!view) continue;
        const auto* fixture = FixtureViewModel::storedFixtureOf(e.storedFixture);
        const TessaroArea* area = fixture ? fixture->area() : nullptr;
        if (!global && area != pm.currentArea) continue;
        view->setTessaroSelectedMode(TessaroSelectedMode::Unselected);
        view->tag = 0;
        // A view in scene fill that is not in edit mode is unselected silently: its callback is
        // not run and its cells keep their colour.
        if (view->tessaroFillMode != TessaroFillMode::Scene || view->editMode) {
            // The flag is read here and raised at the end of the pass, so a view that had it
            // lowered misses this one call and is told again from the next pass on.
            if (view->canUpdateEffect && view->updateEffectFixtureSelection)
                view->updateEffectFixtureSelection(*view);
            if (view->tessaroFillMode == TessaroFillMode::Scene &&
                view->tessaroSelectedMode == TessaroSelectedMode::Unselected && !scenesChosen)
                for (auto& cell : view->effectViews()) cell->fixtureFillColor = RgbaColor::black();
        }
        view->canUpdateEffect = true;
    }
}

void EffectEditorViewModel::leaveEditMode() {
    m_engine.fixtureViewModel.editMode = false;
    m_engine.fixtureViewModel.propagateEditMode();
}

void EffectEditorViewModel::save() {
    leaveEditMode();
    saveEffectModification = true;
    closeEffectEditor();
    m_engine.timeViewModel.stopPlayback();
}

void EffectEditorViewModel::cancel() {
    leaveEditMode();
    saveEffectModification = false;
    closeEffectEditor();
    // Without a layer the defaults of a new one are used, but none is stored: a
    // layer made here would be left behind in the project at the next save.
    const auto* layer = m_projectManager.currentLayer;
    // Runs after closing, so the type and position are read from the layer as the rollback left
    // it.
    m_engine.reloadCurrentLayerEffect(layer ? layer->type() : 0, layer ? layer->position() : 0);
    m_engine.timeViewModel.stopPlayback();
}

bool EffectEditorViewModel::addToFavorites() {
    auto* layer = m_projectManager.currentLayer;
    if (!layer) return false;
    m_projectManager.storeLayerAsFavorite(*layer);
    // The result tells whether the layer was stored; it is true even when no canvas is attached to
    // show the toast.
    if (auto* t = m_favoriteToasts.get()) t->showAddFavoriteEffectToast();
    return true;
}

}  // namespace Plendra
