/*
 * Passes what happens to the fixture views on to the effects engine and the light-up model.
 * Attaching makes a control object for a view and files it with the EffectManager, once by view
 * and then by area; detaching undoes both. Selection changes edit the manager's current layer,
 * while lighting goes to LightUpFixtureModel. The constructor registers the object with the view
 * model, so the overrides can be called from then on.
 */
#include "Canvas/FixtureViewEngineLinks.h"

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFileManager.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

namespace {

// The key carries the area's address but owns nothing, so it does not keep the area alive. Calls
// for the same area yield the same address, and a null area yields the empty key.
EffectArea effectAreaOf(const TessaroArea* area) {
    return area ? EffectArea(EffectArea(), static_cast<const void*>(area)) : EffectArea();
}

}  // namespace

void lightUpFixtureView(LightUpFixtureModel& light, TessaroTouchMoveView& view, bool lit) {
    if (!light.canUpdateLighting) return;
    // The model keeps the view it lit; one not yet in the canvas's list is held only for the call.
    const auto* entry = light.fixtureModel().entryOf(&view);
    // A listed view is shared through its entry. An unlisted one gets a reference without
    // ownership, valid only as long as the caller's view lives.
    TessaroTouchMoveView::Ref ref =
        entry ? entry->view : TessaroTouchMoveView::Ref(TessaroTouchMoveView::Ref(), &view);
    if (lit) {
        light.litFixtureView = ref;
        light.totalSubViews = view.matrixSubTotal;
        light.lightUpFixture();
        // Puts a fresh default view in place of the reference without ownership, so the model does
        // not go on pointing at a view that may be destroyed.
        if (!entry) light.litFixtureView = TessaroTouchMoveView::make();
    } else {
        light.unlitFixtureView = ref;
        light.unlightFixture();
        if (!entry) light.unlitFixtureView = TessaroTouchMoveView::make();
    }
}

FixtureViewEngineLinks::FixtureViewEngineLinks(FixtureViewModel& viewModel, EffectEngine& engine,
                                               const TessaroFileManager& files,
                                               LightUpFixtureModel& light)
    : m_viewModel(viewModel),
      m_engine(engine),
      m_files(files),
      m_light(light),
      m_link(viewModel.attach(*this)) {}

bool FixtureViewEngineLinks::attachControlObject(const TessaroFixture& fixture, int offset,
                                                 const TessaroTouchMoveView::Ref& view,
                                                 TessaroArea* area, TessaroArea* firstArea) {
    auto control = m_files.makeLibraryFixture(fixture, int16_t(offset));
    // Leaves before the manager is touched, so a fixture without a control object has no entry
    // under its view or any area.
    if (!control) return false;
    EffectManager& manager = m_engine.manager();
    manager.setSdkFixture(view, control);
    manager.listFixtureInArea(effectAreaOf(area), control);
    if (firstArea) manager.listFixtureInArea(effectAreaOf(firstArea), control);
    return true;
}

void FixtureViewEngineLinks::detachControlObject(const TessaroTouchMoveView& view) {
    detachControlObjects({&view});
}

void FixtureViewEngineLinks::detachControlObjects(
    const std::vector<const TessaroTouchMoveView*>& views) {
    EffectManager& manager = m_engine.manager();
    std::vector<Tarnwick::Fixture::Ref> controls;
    // The controls are looked up before removeSdkFixtures, because they are found through the
    // views that call removes.
    for (const auto* view : views)
        if (auto control = manager.sdkFixtureOfView(view)) controls.push_back(control);
    manager.removeSdkFixtures(views);
    if (controls.empty()) return;
    // The keys are copied first, so the removal below is free to change the map without disturbing
    // an iteration over it.
    std::vector<EffectArea> areas;
    for (const auto& [area, list] : manager.areaPlayWriteFixtures) areas.push_back(area);
    for (const auto& area : areas) manager.removeFixturesFromPlayWriteArea(area, controls);
}

void FixtureViewEngineLinks::lightUp(TessaroTouchMoveView& view, bool lit) {
    lightUpFixtureView(m_light, view, lit);
}

void FixtureViewEngineLinks::currentLayerSelection(TessaroTouchMoveView& view, bool selected) {
    if (selected)
        m_engine.manager().addFixtureToCurrentLayer(view);
    else
        m_engine.manager().removeFixtureFromCurrentLayer(view);
}

void FixtureViewEngineLinks::inOneSelection(const std::function<void()>& reports) {
    // The views lit and switched back: the lit list gone over once, not once a view.
    const auto lit = m_light.inOneCall();
    // The guard above lives until this function returns, so lightUp calls made by the reports fall
    // within it.
    m_engine.manager().inOneLayerSelection(reports);
}

}  // namespace Plendra
