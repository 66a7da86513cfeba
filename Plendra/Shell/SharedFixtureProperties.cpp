#include "Shell/SharedFixtureProperties.h"

#include "Canvas/FixtureViewEngineLinks.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Ground/ProcessWide.h"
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

FixturePropertyViewModel::Neighbours fixturePropertyNeighbours(EffectEngine& engine,
                                                               AreaSelectorViewModel& areas,
                                                               LightUpFixtureModel& lightUp,
                                                               Idiom idiom) {
    using Selected = FixturePropertyViewModel::Selected;
    FixtureModel& model = engine.fixtureModel;
    return {
        .selectedFixtures =
            [&model] {
                return storedFixtureViews<Selected>(
                    model, FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model));
            },
        .allFixtures = [&model] { return storedFixtureViews<Selected>(model, model.views()); },
        .redraw = [&engine] { engine.fixturePainter.updateFixturesImage(false); },
        .moveEffectFixtures =
            [&engine](const TessaroTouchMoveView& view, TessaroArea* from, TessaroArea* to) {
                EffectManager& manager = engine.manager();
                for (const auto& cell : view.effectViews())
                    if (auto control = manager.sdkFixtureOfView(cell.get())) {
                        manager.removeFixturesFromPlayWriteArea(effectAreaOf(from), {control});
                        manager.addFixturesToPlayWriteArea(effectAreaOf(to), {control});
                    }
            },
        .lightUp =
            [&engine, &lightUp](const TessaroTouchMoveView::Ref& view) {
                if (view) lightUpFixtureView(lightUp, *view, true);
            },
        .libraryFixtureOf =
            [&engine](const TessaroTouchMoveView& v) {
                return engine.manager().sdkFixtureOfView(&v);
            },
        .refreshAreaCells = [&areas] { areas.refreshAreaCells(); },
        .isTablet = [tablet = idiom != Idiom::Phone] { return tablet; },
    };
}

FixturePropertyViewModel& sharedFixtureProperties() {
    return ProcessWide<FixturePropertyViewModel>::get("FixturePropertyViewModel");
}

}  // namespace Plendra
