#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <vector>

#include "Patch/FixturePropertyViewModel.h"
#include "Plendra/Patch/PropertyNeighbours.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Selection/FixtureDelegate.h"
#include "Stage/FixtureModel.h"
#include "Stage/FixturePainter.h"
#include "Stage/FixtureViewModel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "support/QtTestApplication.h"

namespace PatchViewsTest {

// The canvas an editor acts on: one selected fixture view, the shapes asked for and how often
// the selection tools came back.
class FakeCanvas : public Plendra::FixtureDelegate {
public:
    explicit FakeCanvas(Plendra::ProjectManager& pm) : m_views(pm, m_model, m_painter) {
        // Runs after the members are initialised, so m_selected exists by now although it is
        // declared last.
        m_model.fixturesDictionary.push_back({m_selected, nullptr});
    }
    void shapeTypeChanged(int segment, int segments) override {
        shapes.push_back({segment, segments});
    }
    Plendra::FixtureViewModel& fixtureViewModel() override { return m_views; }
    void showSelectFixtureMode() override { ++selectModes; }
    // The selected view has gone from the canvas.
    bool deleted() const { return m_model.fixturesDictionary.empty(); }

    std::vector<std::pair<int, int>> shapes;
    int selectModes = 0;

private:
    Plendra::FixtureModel m_model;
    Plendra::FixturePainter m_painter{[] { return false; }};
    // Declared after the model and the painter because it is built from them; members are
    // initialised in order of declaration.
    Plendra::FixtureViewModel m_views;
    Plendra::TessaroTouchMoveView::Ref m_selected = [] {
        auto v = Plendra::TessaroTouchMoveView::make(Plendra::TessaroTouchMoveShape::Circle);
        v->tessaroSelectedMode = Plendra::TessaroSelectedMode::Selected;
        return v;
    }();
};

// A project of one area and the property model over the fixtures the test selects.
class PropertyViews : public ::testing::Test {
protected:
    QApplication& app = QtTestApplication::shared();
    StoreTest::TempFolder dir;
    Plendra::ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::vector<Plendra::FixturePropertyViewModel::Selected> selection;
    // Declared after pm and selection, which it is built over. The callback holds this and copies
    // the selection on each call.
    Plendra::FixturePropertyViewModel model{pm, canvas()};

    void SetUp() override {
        pm.createProject("Hall");
        // Fills currentAreas, whose first area add() puts its fixtures in; at(0) would throw on an
        // empty list.
        pm.reloadCurrentAreas();
    }
    Plendra::FixturePropertyViewModel::Neighbours canvas() {
        return PatchTest::selectionOnly([this] { return selection; });
    }
    // Takes the shape twice, as the code stored on the fixture and as the shape of its view. The
    // fixture gets a grid of 1 by 1 and joins both the first area and the selection. The returned
    // pointer belongs to the store's context.
    Plendra::TessaroFixture* add(int16_t shapeCode, Plendra::TessaroTouchMoveShape shape) {
        auto* f = pm.context().insert<Plendra::TessaroFixture>();
        f->setShape(shapeCode);
        f->setRows(1), f->setColumns(1);
        pm.currentAreas.at(0)->addFixturesObject(f);
        selection.push_back({Plendra::TessaroTouchMoveView::make(shape), f});
        return f;
    }
};

}  // namespace PatchViewsTest
