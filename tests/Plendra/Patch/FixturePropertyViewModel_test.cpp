/*
 * Tests how a change of size, shape, name, rotation, matrix arrangement or area reaches the
 * selected fixtures, their views and the SQLite file. A pick from a list takes two steps, naming
 * the property and setting an index, before it is applied. An area pick may stop there to ask the
 * user, and changeArea then carries out the answer. Moving a fixture also takes it out of the
 * layers, cells and groups of the area it leaves, while those of the first area keep it. The model
 * reaches the canvas through callbacks, which the fixture class answers from plain lists and
 * counters.
 */
#include "Patch/FixturePropertyViewModel.h"

#include <gtest/gtest.h>

#include "Plendra/Patch/PropertyNeighbours.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/SortedQueries.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"
#include "Store/TessaroLayer.h"

using namespace Plendra;
using S = AddFixtureSelectionType;
using Shape = TessaroTouchMoveShape;

namespace {

// Each test sees a project with three areas: Global at index 0, then Stage and Bar. Selection is
// what the user has chosen, while all is everything the canvas has drawn, and the callbacks return
// whichever list the model asks for.
class FixturePropertyTest : public ::testing::Test {
protected:
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    std::vector<FixturePropertyViewModel::Selected> selection, all;
    int redraws = 0, lit = 0;
    std::vector<std::pair<TessaroArea*, TessaroArea*>> effectMoves;
    // Declared after the lists and counters that its callbacks use.
    FixturePropertyViewModel model{pm, neighbours()};

    void SetUp() override {
        pm.createProject("Hall");
        pm.addArea("Stage", 1);
        pm.addArea("Bar", 2);
        // Fills currentAreas with the two areas just added, which area() then looks up by index.
        pm.reloadCurrentAreas();
    }
    FixturePropertyViewModel::Neighbours neighbours() {
        return {
            .selectedFixtures = [this] { return selection; },
            .allFixtures = [this] { return all; },
            .redraw = [this] { ++redraws; },
            .moveEffectFixtures =
                [this](const auto& moves, TessaroArea* to) {
                    // Keeps only where each move came from and went to, which is enough to tell
                    // which fixtures were taken out of their effects.
                    for (const auto& move : moves) effectMoves.push_back({move.from, to});
                },
            .lightUp = [this](auto&) { ++lit; },
            .libraryFixtureOf = nullptr,
            .refreshAreaCells = nullptr,
            .isTablet = nullptr,
        };
    }
    // Uses at(), so a wrong index throws instead of reading past the list.
    TessaroArea* area(size_t i) { return pm.currentAreas.at(i); }
    // Makes a stored fixture together with its view and lists the pair in all, and in selection
    // unless told otherwise. The stored code and the view's shape are given separately and must be
    // chosen to match where a test depends on both.
    FixturePropertyViewModel::Selected add(int16_t shapeCode, Shape shape, TessaroArea* in,
                                           bool select = true) {
        auto* f = pm.context().insert<TessaroFixture>();
        f->setShape(shapeCode);
        f->setRows(1), f->setColumns(1);
        in->addFixturesObject(f);
        FixturePropertyViewModel::Selected s{TessaroTouchMoveView::make(shape), f};
        all.push_back(s);
        if (select) selection.push_back(s);
        return s;
    }
};

TEST_F(FixturePropertyTest, SizeListAndSizes) {
    auto a = add(1, Shape::Circle, area(0));
    auto b = add(5, Shape::Square, area(0));
    model.setChangingProperty(S::SIZE);
    // Various is missing from the choices, as it describes a mixed selection and is no size to
    // set.
    EXPECT_EQ(model.selectionData, (std::vector<std::string>{"XS", "S", "M", "L", "XL"}));
    PatchTest::ShownProperties shown(model);
    model.changePropertyIndex = 3;
    model.applyChangedProperty();
    EXPECT_EQ(a.fixture->size(), 3);
    // The stored fixture and the drawn view each hold a size, and both have to change.
    EXPECT_EQ(b.view->tessaroViewSize, TessaroTouchMoveSize::L);
    EXPECT_EQ(shown.sizeLabel, 3);
    // Various, or a row past the list, changes nothing.
    model.changePropertyIndex = 5;
    model.applyChangedProperty();
    model.changePropertyIndex = 99;
    model.applyChangedProperty();
    EXPECT_EQ(a.fixture->size(), 3);
    // DISTINCT gives a single line only if both fixtures have the same size in the file.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT DISTINCT size FROM TessaroFixture"), "3\n");
}

TEST_F(FixturePropertyTest, ShapeSectionForEachSelection) {
    struct Case {
        std::vector<int16_t> codes;
        std::optional<AddFixtureType> shown;
    };
    // Codes 1, 5 and 2 may be mixed and share one section. Codes 3 and 4 have a section each, and
    // any mixture with them shows none.
    const Case cases[] = {
        {{1, 5, 2}, AddFixtureType::MONO},
        {{3, 3}, AddFixtureType::MATRIX},
        {{4}, AddFixtureType::STRIP},
        {{3, 4}, std::nullopt},
        {{3, 1}, std::nullopt},
        {{4, 5}, std::nullopt},
    };
    for (const auto& c : cases) {
        // Fixtures of earlier cases stay in the area and in all, so the result must depend on the
        // selection alone.
        selection.clear();
        for (auto code : c.codes) add(code, Shape::Circle, area(0));
        // Made anew for each case, so no value carries over from the case before.
        PatchTest::ShownProperties shown(model);
        model.updateShapeSection();
        EXPECT_EQ(model.fixturesAreAllTheSame, c.shown);
        EXPECT_EQ(shown.shapeArea, c.shown);
        // Hidden exactly when the selection has no common section.
        EXPECT_EQ(shown.shapeAreaHidden, !c.shown);
    }
}

// Both fixtures are selected, but only the round one may change. A matrix turned into a square
// would lose the shape its cells are drawn for, so its view and its stored code must both stay.
TEST_F(FixturePropertyTest, SquareChangesOnlyRoundCapableViews) {
    auto round = add(1, Shape::Circle, area(0));
    auto matrix = add(3, Shape::Matrix, area(0));
    model.changeShape(Shape::Square);
    EXPECT_EQ(round.view->shape, Shape::Square);
    // The code is stored along with the view's shape: 5 for a square, 1 for a circle.
    EXPECT_EQ(round.fixture->shape(), 5);
    EXPECT_EQ(round.view->fixtureFillColor, RgbaColor::white());
    EXPECT_EQ(matrix.view->shape, Shape::Matrix);
    EXPECT_EQ(matrix.fixture->shape(), 3);
    model.changeShape(Shape::Circle);
    EXPECT_EQ(round.fixture->shape(), 1);
}

TEST_F(FixturePropertyTest, NameRotationAndArrangementAreStored) {
    auto m = add(3, Shape::Matrix, area(0));
    m.view->rows = 2, m.view->columns = 2;
    // Two rows by two columns need four cells. The arrangement further down numbers them, so they
    // must be in place first.
    m.view->setCells({TessaroTouchMoveView::make(Shape::MatrixSub),
                      TessaroTouchMoveView::make(Shape::MatrixSub),
                      TessaroTouchMoveView::make(Shape::MatrixSub),
                      TessaroTouchMoveView::make(Shape::MatrixSub)});
    // An empty name, one outside ASCII and a very long one must all be stored whole. SQLite's
    // length counts characters, not bytes, so the second gives 9 although it takes more bytes in
    // UTF-8.
    for (const std::string& name :
         {std::string(""), std::string("Ünïcødé 灯"), std::string(5000, 'x')}) {
        model.changeName(name);
        EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT length(name) FROM TessaroFixture"),
                  std::to_string(name.empty()           ? 0
                                 : name == "Ünïcødé 灯" ? 9
                                                        : 5000) +
                      "\n");
    }
    model.setChangingProperty(S::ROTATION);
    PatchTest::ShownProperties shown(model);
    model.changeRotation(90);
    EXPECT_EQ(m.fixture->rotationDegrees(), 90);
    EXPECT_EQ(shown.rotationLabel, 90);
    // The fixture stores degrees while the view turns in radians: 90 degrees is pi / 2, about
    // 1.5708.
    EXPECT_NEAR(m.view->angleToMove, 1.5707963, 1e-6);

    model.matrixArrangement = MatrixArrangementType::UP_LEFT_ALT;
    model.changeMatrixArrangement();
    EXPECT_EQ(m.fixture->arrangement(), 16);
    EXPECT_EQ(shown.matrixImage, 16);
    EXPECT_EQ(lit, 1);
    // 2 x 2: the last column upwards, then column 0 downwards: 3 2 / 4 1.
    std::vector<int> tags;
    // Cells are read row by row. Numbering starts at the lower right with 1, goes up to 2, crosses
    // to the upper left with 3 and comes down to 4, which reads 3, 2 and then 4, 1.
    for (auto& c : m.view->cells()) tags.push_back(c->tag);
    EXPECT_EQ(tags, (std::vector<int>{3, 2, 4, 1}));
    EXPECT_EQ(
        StoreTest::sql(pm.storePath(), "SELECT arrangement, rotationDegrees FROM TessaroFixture"),
        "16|90\n");
}

TEST_F(FixturePropertyTest, AreaMovesAskFirstWhenEffectsWouldChange) {
    auto f = add(1, Shape::Circle, area(1));
    // A layer of Stage holding the fixture is what makes the move affect effects; without one
    // there would be nothing to ask about.
    auto* layer = pm.context().insert<TessaroLayer>();
    layer->setArea(area(1));
    f.fixture->addLayerObject(layer);
    struct : FixturePropertyViewModel::AreaChangeWarning {
        // An optional, so that not being asked and being asked with false stay apart. The checks
        // below rely on both.
        std::optional<bool> asked;
        void showEffectsWillChangeMessage(bool b) override { asked = b; }
    } canvas;
    const auto link = model.attach(canvas);
    auto& asked = canvas.asked;
    model.setChangingProperty(S::AREA);
    EXPECT_EQ(model.selectionData, (std::vector<std::string>{"Global", "Stage", "Bar"}));
    model.changePropertyIndex = 2;
    // Applying the pick only asks here. The chosen index stays in the model, and changeArea takes
    // it up once the user agrees.
    model.applyChangedProperty();
    EXPECT_EQ(asked, false);
    EXPECT_EQ(f.fixture->area(), area(1));  // nothing moved before the answer
    PatchTest::ShownProperties shown(model);
    model.changeArea();  // "Continue"
    EXPECT_EQ(f.fixture->area(), area(2));
    EXPECT_EQ(shown.areaLabel, "Bar");
    // The layer belongs to Stage, so a fixture now in Bar may not stay in it.
    EXPECT_TRUE(f.fixture->layer().empty());
    ASSERT_EQ(effectMoves.size(), 1u);
    EXPECT_EQ(effectMoves[0], std::make_pair(area(1), area(2)));
    // Layers of the first area keep the fixture, and the move needs no answer.
    auto* global = pm.context().insert<TessaroLayer>();
    global->setArea(area(0));
    f.fixture->addLayerObject(global);
    // Reset, or the earlier question would still be recorded and hide whether a new one came.
    asked.reset();
    model.changePropertyIndex = 1;
    model.applyChangedProperty();
    // Checks that no question was put at all, not that it was put with false.
    EXPECT_FALSE(asked);
    EXPECT_EQ(f.fixture->area(), area(1));
    EXPECT_EQ(f.fixture->layer().size(), 1u);
    // Only three areas exist, so index 7 matches none and the fixture stays in Stage.
    model.changePropertyIndex = 7;  // no such area
    model.changeArea();
    EXPECT_EQ(f.fixture->area(), area(1));
}

// Picking the area a fixture is already in moves nothing: the fixture keeps its layers and
// cells there, and only the fixtures that do change area make the canvas ask.
TEST_F(FixturePropertyTest, PickingTheFixturesOwnAreaKeepsItsEffects) {
    struct : FixturePropertyViewModel::AreaChangeWarning {
        std::optional<bool> asked;
        void showEffectsWillChangeMessage(bool b) override { asked = b; }
    } canvas;
    const auto link = model.attach(canvas);
    // Puts a new fixture into a layer of its own area and gives it one cell there. The cell is
    // linked to the layer and to the fixture, so a proper removal has to clear both the layer link
    // and the cell.
    auto inLayerOf = [this](TessaroArea* a) {
        auto f = add(1, Shape::Circle, a);
        auto* layer = pm.context().insert<TessaroLayer>();
        a->addLayersObject(layer);
        f.fixture->addLayerObject(layer);
        auto* cell = pm.context().insert<TessaroFixturePosition>();
        cell->setFixturePosition(1);
        layer->addFixturePositionsObject(cell);
        f.fixture->addFixturePositionObject(cell);
        return f;
    };
    auto stays = inLayerOf(area(1));
    model.setChangingProperty(S::AREA);
    model.changePropertyIndex = 1;
    model.applyChangedProperty();
    EXPECT_FALSE(canvas.asked);
    EXPECT_EQ(stays.fixture->area(), area(1));
    EXPECT_EQ(stays.fixture->layer().size(), 1u);
    EXPECT_EQ(stays.fixture->fixturePosition().size(), 1u);
    // No effect was told of a move, so picking the same area did not pass for leaving it and
    // coming back.
    EXPECT_TRUE(effectMoves.empty());
    // With a fixture of another area in the selection the canvas asks, and "Continue" takes
    // only that one out of its effects.
    auto leaves = inLayerOf(area(2));
    // The index is still 1, so this picks Stage again, now with a fixture from Bar selected as
    // well.
    model.applyChangedProperty();
    EXPECT_EQ(canvas.asked, false);
    model.changeArea();
    EXPECT_EQ(leaves.fixture->area(), area(1));
    EXPECT_TRUE(leaves.fixture->layer().empty());
    EXPECT_TRUE(leaves.fixture->fixturePosition().empty());
    EXPECT_EQ(stays.fixture->layer().size(), 1u);
    EXPECT_EQ(stays.fixture->fixturePosition().size(), 1u);
    // One move for two selected fixtures: the one already in Stage is not reported.
    ASSERT_EQ(effectMoves.size(), 1u);
    EXPECT_EQ(effectMoves[0], std::make_pair(area(2), area(1)));
    ASSERT_TRUE(pm.saveContext());
    // Two cells were made. The leaving fixture's cell is deleted from the store and not merely
    // unlinked, which leaves one row.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroFixturePosition"), "1\n");
}

// A group is of one area: a fixture moved out leaves the groups of its old area, whose button
// would otherwise select it in the area it left, and keeps those of the first area (which
// holds every fixture) and of the area it joins.
TEST_F(FixturePropertyTest, AMovedFixtureLeavesTheGroupsOfItsOldArea) {
    auto moved = add(1, Shape::Circle, area(1));
    // Not selected, so it stays in Stage and keeps its place in the old group.
    auto kept = add(1, Shape::Circle, area(1), false);
    // Builds a group from its members, with positions counted from 1 in the order given.
    auto groupIn = [this](TessaroArea* a, std::vector<TessaroFixture*> members) {
        auto* group = pm.context().insert<TessaroGroup>();
        a->addAreaGroupsObject(group);
        int16_t n = 0;
        for (auto* f : members) {
            auto* p = pm.context().insert<TessaroGroupPosition>();
            p->setGroup(group);
            p->setFixture(f);
            p->setPosition(++n);
        }
        return group;
    };
    // Reads a group back in the order of its positions, so the comparisons below check order as
    // well as membership.
    auto members = [](TessaroGroup* g) {
        std::vector<TessaroFixture*> out;
        for (auto* p : groupPositionsInOrder(*g)) out.push_back(p->fixture());
        return out;
    };
    auto* old = groupIn(area(1), {kept.fixture, moved.fixture});
    auto* global = groupIn(area(0), {moved.fixture});
    auto* joined = groupIn(area(2), {moved.fixture});
    // Sets the target directly and skips the pick and its question, so only the move itself is
    // tested.
    model.selectedFixturesArea = area(2);
    model.moveSelectedFixturesToArea();
    EXPECT_EQ(members(old), std::vector<TessaroFixture*>{kept.fixture});
    EXPECT_EQ(members(global), std::vector<TessaroFixture*>{moved.fixture});
    EXPECT_EQ(members(joined), std::vector<TessaroFixture*>{moved.fixture});
    // The move has to save on its own, since nothing here calls saveContext.
    EXPECT_FALSE(pm.context().hasChanges());
    // Four positions were made, 2 + 1 + 1, and only the one in the old group is deleted.
    EXPECT_EQ(StoreTest::sql(pm.storePath(), "SELECT count(*) FROM TessaroGroupPosition"), "3\n");
}

TEST_F(FixturePropertyTest, ANewAreaTakesOnlyFixturesOfTheFirst) {
    auto first = add(1, Shape::Circle, area(0));
    auto other = add(1, Shape::Circle, area(1));
    RgbaColor before = other.view->selectedColor;
    // With this flag set the move takes only those selected fixtures that are still in the first
    // area. The one in Stage keeps its area and its colour.
    model.newArea = true;
    model.selectedFixturesArea = area(2);
    model.moveSelectedFixturesToArea();
    EXPECT_EQ(first.fixture->area(), area(2));
    EXPECT_EQ(other.fixture->area(), area(1));
    EXPECT_EQ(other.view->selectedColor, before);
    // The move clears the flag itself. Left set, it would hold back fixtures of other areas in the
    // next ordinary move.
    EXPECT_FALSE(model.newArea);
}

// Every fixture of a large selection moved is in its new area in the file, and nothing waits.
TEST_F(FixturePropertyTest, AllOfALargeSelectionMoveToTheAreaInTheFile) {
    for (int i = 0; i < 40; ++i) add(1, Shape::Circle, area(0));
    // Saved beforehand, so that the check for waiting changes after the move concerns the move
    // alone.
    ASSERT_TRUE(pm.saveContext());
    model.selectedFixturesArea = area(2);
    model.moveSelectedFixturesToArea();
    EXPECT_FALSE(pm.context().hasChanges());
    // Grouped by area, a single line with 40 proves that no fixture was left in another area. The
    // area column holds the area's object id, not its index.
    EXPECT_EQ(
        StoreTest::sql(pm.storePath(), "SELECT area, count(*) FROM TessaroFixture GROUP BY area"),
        std::to_string(area(2)->objectID()) + "|40\n");
    // Names the area by its index in the list, not by its object id. Handing on works by area,
    // whatever is selected.
    model.deletedFixturesArea = 2;
    model.reassignFixturesOfDeletedArea();
    EXPECT_FALSE(pm.context().hasChanges());
    EXPECT_EQ(
        StoreTest::sql(pm.storePath(), "SELECT area, count(*) FROM TessaroFixture GROUP BY area"),
        std::to_string(area(0)->objectID()) + "|40\n");
}

TEST_F(FixturePropertyTest, DeletedAreaHandsEveryFixtureToTheFirst) {
    auto selected = add(1, Shape::Circle, area(1));
    // In the area but not selected: it must be handed on just like the selected one.
    auto unselected = add(1, Shape::Circle, area(1), false);
    auto elsewhere = add(1, Shape::Circle, area(2), false);
    model.deletedFixturesArea = 1;
    model.reassignFixturesOfDeletedArea();
    const auto& c = ProjectManager::areaColors()[0];
    for (auto* s : {&selected, &unselected}) {
        EXPECT_EQ(s->fixture->area(), area(0));
        // The view takes the first area's colour with full opacity, as the table holds only the
        // three colour parts.
        EXPECT_EQ(s->view->selectedColor, (RgbaColor{c[0], c[1], c[2], 1}));
    }
    EXPECT_EQ(elsewhere.fixture->area(), area(2));
    model.deletedFixturesArea = 0;  // the first area is never handed on
    model.reassignFixturesOfDeletedArea();
    // A negative index must be ignored before it is used to look up an area.
    model.deletedFixturesArea = -4;
    model.reassignFixturesOfDeletedArea();
    EXPECT_EQ(selected.fixture->area(), area(0));
}

// The fixtures handed on take the colour the first area is drawn in, also when an imported
// project gave it another than the table's first, as a reopened project draws them.
TEST_F(FixturePropertyTest, DeletedAreaHandsItsFixturesTheFirstAreasOwnColour) {
    // The colour is an index into the table of area colours. Using entry 4 shows that the area's
    // own colour is looked up and not simply the first in the table.
    area(0)->setColor(4);
    auto handed = add(1, Shape::Circle, area(1), false);
    model.deletedFixturesArea = 1;
    model.reassignFixturesOfDeletedArea();
    const auto& c = ProjectManager::areaColors()[4];
    EXPECT_EQ(handed.view->selectedColor, (RgbaColor{c[0], c[1], c[2], 1}));
}

// A fixture the canvas could not draw (its library unread) has no view, yet it belongs to the
// area too: left there, it went with the area out of the project for good.
TEST_F(FixturePropertyTest, DeletedAreaHandsOnItsUndrawnFixturesToo) {
    auto drawn = add(1, Shape::Circle, area(1), false);
    auto* undrawn = pm.context().insert<TessaroFixture>();
    undrawn->setName("Unread");
    // Added to the area but not to all, so the canvas's list does not know it. The fixtures to
    // hand on must therefore come from the area itself.
    area(1)->addFixturesObject(undrawn);
    ASSERT_TRUE(pm.saveContext());
    model.deletedFixturesArea = 1;
    // Has to come before the area is deleted, because afterwards its fixtures could no longer be
    // found through it.
    model.reassignFixturesOfDeletedArea();
    pm.deleteArea(1);
    EXPECT_EQ(drawn.fixture->area(), area(0));
    EXPECT_EQ(undrawn->area(), area(0));
    EXPECT_FALSE(pm.context().hasChanges());
    // The join counts only fixtures whose area still belongs to a project, so one left behind in
    // the deleted area would make this 1.
    EXPECT_EQ(StoreTest::sql(pm.storePath(),
                             "SELECT count(*) FROM TessaroFixture f JOIN TessaroArea a ON "
                             "f.area = a.id WHERE a.project IS NOT NULL"),
              "2\n");
}

}  // namespace

// The edit screen's slider rotates without naming the property first: a rotation after an area
// or size pick changes only the rotation, of the fixtures selected now.
TEST_F(FixturePropertyTest, RotatingAfterAPickChangesOnlyTheRotation) {
    for (const S picked : {S::AREA, S::SIZE}) {
        SCOPED_TRACE(int(picked));
        // The last round's fixture must not be in the selection when this round makes its pick.
        selection.clear();
        auto moved = add(1, Shape::Circle, area(0));
        model.setChangingProperty(picked);
        model.changePropertyIndex = picked == S::AREA ? 2 : 4;  // "Bar" or "XL"
        model.applyChangedProperty();
        // The pick has been applied but the model still holds its property and index. The next
        // fixture is the only one selected from here on.
        selection.clear();
        auto next = add(1, Shape::Circle, area(1));
        // Differs from the size picked, 4, just as area 1 differs from the area picked, 2, so a
        // pick applied a second time would show in the checks below.
        next.fixture->setSize(1);
        model.changeRotation(45);
        EXPECT_EQ(next.fixture->rotationDegrees(), 45);
        EXPECT_EQ(next.fixture->area(), area(1));
        EXPECT_EQ(next.fixture->size(), 1);
        // The fixture picked earlier is no longer selected, so the model may not rotate a
        // remembered selection.
        EXPECT_EQ(moved.fixture->rotationDegrees(), 0);
    }
}
