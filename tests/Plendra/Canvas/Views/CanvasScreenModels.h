#pragma once

#include <memory>

#include "../../Store/StoreTestSupport.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Effects/TimelineViewModel.h"
#include "Store/Channel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"

namespace Plendra {

// The shared models of one canvas screen over a store of its own holding the
// project "Hall"; the screen opens it when made.
struct CanvasScreenModels {
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    FixtureModel model;
    FixtureViewModel viewModel;
    FixturePainter painter;
    UndoModel undo;
    TimelineViewModel timeline;
    std::unique_ptr<FixtureArrangerViewController> screen;

    CanvasScreenModels() {
        pm.createProject("Hall");
        pm.projectPosition = 0;
    }
    // Two round fixtures of one channel side by side in the current area, stored.
    void addTwoFixtures() {
        for (int i = 0; i < 2; ++i) {
            auto* f = pm.context().insert<TessaroFixture>();
            f->setShape(1);
            f->setSize(2);
            f->setXPosition(float(200 + 100 * i));
            f->setYPosition(300);
            f->addChannelObject(pm.context().insert<Channel>());
            pm.currentArea->addFixturesObject(f);
        }
        pm.saveContext();
        viewModel.links.attachControlObject = [](auto&&...) { return true; };
    }
    FixtureArrangerViewController& open(CanvasNeighbourViews* neighbours = nullptr) {
        screen =
            std::make_unique<FixtureArrangerViewController>(FixtureArrangerViewController::Shared{
                model, viewModel, painter, undo, &pm, &timeline, nullptr, neighbours});
        screen->setUpCanvas();
        screen->show();
        return *screen;
    }
};

}  // namespace Plendra
