#include "Shell/SharedFixtureProperties.h"

#include "Canvas/FixtureViewEngineLinks.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ShellSettings.h"
#include "HardwareLink/LightUpFixtureModel.h"
#include "Selection/AreaSelectorViewModel.h"
#include "Stage/FixtureValuesHelper.h"
#include "Stage/StoredFixtureViews.h"

namespace Plendra {

namespace {

EffectArea effectAreaOf(const TessaroArea* area) {
    return area ? EffectArea(EffectArea(), static_cast<const void*>(area)) : EffectArea();
}

}  // namespace

FixturePropertyViewModel::Neighbours fixturePropertyNeighbours(EffectEngine& engine) {
    using Selected = FixturePropertyViewModel::Selected;
    FixturePropertyViewModel::Neighbours n;
    FixtureModel& model = engine.fixtureModel;
    n.selectedFixtures = [&model] {
        return storedFixtureViews<Selected>(
            model, FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model));
    };
    n.allFixtures = [&model] { return storedFixtureViews<Selected>(model, model.views()); };
    n.redraw = [&engine] { engine.fixturePainter.updateFixturesImage(false); };
    n.moveEffectFixtures = [&engine](const TessaroTouchMoveView& view, TessaroArea* from,
                                     TessaroArea* to) {
        EffectManager& manager = engine.manager();
        for (const auto& cell : view.effectViews())
            if (auto control = manager.sdkFixtureOfView(cell.get())) {
                manager.removeFixturesFromPlayWriteArea(effectAreaOf(from), {control});
                manager.addFixturesToPlayWriteArea(effectAreaOf(to), {control});
            }
    };
    n.lightUp = [&engine](const TessaroTouchMoveView::Ref& view) {
        if (view)
            lightUpFixtureView(LightUpFixtureModel::shared(), engine.fixtureViewModel, *view, true);
    };
    n.libraryFixtureOf = [&engine](const TessaroTouchMoveView& v) {
        return engine.manager().sdkFixtureOfView(&v);
    };
    n.refreshAreaCells = [] { AreaSelectorViewModel::shared().refreshAreaCells(); };
    // The canvas takes the idiom of the settings as it opens.
    n.isTablet = [] { return ShellSettings::fromEnvironment().idiom != Idiom::Phone; };
    return n;
}

FixturePropertyViewModel& sharedFixtureProperties() {
    static auto* model = new FixturePropertyViewModel(
        ProjectManager::shared(), fixturePropertyNeighbours(EffectEngine::shared()));
    return *model;
}

}  // namespace Plendra
