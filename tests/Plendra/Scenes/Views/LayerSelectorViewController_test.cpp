/*
 * Drives the layer list, tablet and phone, over a real store and effect engine, and checks what it
 * shows, asks and reports. The fixture stands in for the surrounding screen: the links it hands to
 * the list record each opened row, removed effect, stop and rename. Most tests create named
 * layers, act through the list's methods, buttons or mouse, then compare the model's highlight
 * with those records. Reloads are gathered in the event loop, so tests settle it before they look
 * at rows.
 */
#include "Scenes/Views/LayerSelectorViewController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QInputDialog>
#include <QMouseEvent>
#include <QTest>
#include <map>

#include "EffectEditors/EffectColorViewModel.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Plendra/Effects/FakePlayedScenes.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Reorderkit/Reorderkit.h"
#include "SceneViewsApp.h"
#include "Scenes/Views/LayerSelectorViewControllerPhone.h"
#include "Scenes/Views/SceneViewsStyle.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroLayer.h"
#include "support/QtWaitAssert.h"
#include "support/TableMouse.h"

using namespace Plendra;

namespace {

// The fixture is the list's canvas too, told the heights the list needs.
class LayerScreens : public ::testing::Test, public LayerDelegate {
protected:
    void resizeLayerContainer(double height) override { heights.push_back(height); }
    QApplication& app = SceneViewsTest::application();
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    PlendraTest::FakePlayedScenes playWrite;
    // Built from pm, engine and playWrite, so it has to be declared after them: members are
    // initialised in order of declaration and destroyed in reverse.
    std::shared_ptr<LayerSelectorViewModel> model =
        LayerSelectorViewModel::make(pm, engine, playWrite);
    QWidget canvas;
    bool editing = false;
    std::vector<double> heights;
    std::vector<int64_t> opened;
    std::vector<TessaroLayer*> removedEffects;
    int stops = 0;
    int renames = 0;

    void SetUp() override { pm.createProject("Hall"); }
    // Layers named L0.. from the top.
    void layers(int count) {
        // A new layer goes in at the top, so naming each one as it is made would number them from
        // the bottom. Creating all first and then naming by row gives L0 to the top row. Layers
        // already present stay below the new ones and keep their names.
        for (int i = 0; i < count; ++i) model->createLayerForSelectedFixtures();
        for (int i = 0; i < count; ++i)
            model->renameLayer(std::string("L").append(std::to_string(i)), i);
        model->currentlySelectedLayerRow = 0;
    }
    // The list asks for the edit mode through a lambda, so a test can switch `editing` after the
    // list is built. The links left null are not observed here, and the list has to work without
    // them.
    LayerSelectorViewController::Links links() {
        return {
            .model = *model,
            .manager = pm,
            .editMode = [this] { return editing; },
            .prepareOpenLayer = nullptr,
            .showLayerEditor = [this](int64_t r) { opened.push_back(r); },
            .stopEffects = [this] { ++stops; },
            .removeRunningEffect = [this](TessaroLayer* layer) { removedEffects.push_back(layer); },
            .hideEffectEditor = nullptr,
            .stopPlayback = nullptr,
            .redrawCanvas = nullptr,
            .layerRenamed = [this] { ++renames; },
        };
    }
    // Stops at the first match, so nothing of the box is used after its click handlers ran. A text
    // that no button carries fails the test instead of passing unnoticed.
    void press(QWidget* box, const char* text) {
        for (auto* b : box->findChildren<QAbstractButton*>())
            if (b->text() == text) return b->click();
        ADD_FAILURE() << "no button " << text;
    }
    // An unsaved change in the store.
    void touch() { pm.currentLayers.back()->setName(std::string("unsaved")); }
    // Reads the store at its path and not through the context, so a change that has not been saved
    // does not show up in the answer.
    std::string sql(const std::string& q) { return StoreTest::sql(pm.storePath(), q); }
};

TEST_F(LayerScreens, ContainerHeightImagesAndGradients) {
    layers(3);
    pm.currentLayers[0]->setType(7);
    pm.currentLayers[1]->setType(2);
    // `mixes` is a local copy of the layer's list, which is why each new mix is added to the layer
    // and to the copy.
    auto mixes = pm.currentLayers[2]->colorMixes();
    for (auto* mix :
         {pm.context().insert<TessaroColorMix>(), pm.context().insert<TessaroColorMix>()}) {
        pm.currentLayers[2]->addColorMixesObject(mix);
        mixes.push_back(mix);
    }
    // Positions run from 0 without gaps, giving the mixes a definite order; only the last one gets
    // red, the rest are black.
    for (size_t i = 0; i < mixes.size(); ++i) {
        mixes[i]->setPosition(double(i));
        mixes[i]->setRed(i + 1 == mixes.size() ? 200 : 0);
        mixes[i]->setGreen(0), mixes[i]->setBlue(0);
    }
    LayerSelectorViewController list(links());
    list.layerDelegate = this;
    list.updateLayerContainerHeight();
    EXPECT_EQ(heights.back(), 192);
    EXPECT_EQ(list.cell(0)->imageName(), "matrix");
    EXPECT_EQ(list.cell(1)->imageName(), "chaser");
    const auto colours = list.cell(2)->layerGradientView()->gradientColors();
    ASSERT_EQ(colours.size(), mixes.size());
    EXPECT_EQ(list.cell(0)->panelColour(), SceneViews::darkGrey());
    // These join the first three, making twenty rows. Three rows asked for 192, or 64 each; at
    // that rate twenty would need 1280, but the list stops at 480.
    layers(17);
    list.updateLayerContainerHeight();
    EXPECT_EQ(heights.back(), 480);
}

// Reloads keep the rows' cells: a new layer's row is inserted above them, a renamed layer's
// row shows its name in its own cell, a deleted layer's row goes; reloads asked for in one
// turn of the event loop are one, and an edit button opens its row wherever it moved.
TEST_F(LayerScreens, ReloadsUpdateOnlyTheRowsThatChange) {
    layers(3);
    LayerSelectorViewController list(links());
    list.layerDelegate = this;
    list.resize(300, 400);
    // Comparing these pointers later shows that a reload kept the cell widgets and did not build
    // equal-looking new ones.
    const std::vector<LayerSelectorCell*> before{list.cell(0), list.cell(1), list.cell(2)};
    const size_t heightsBefore = heights.size();
    model->layerTypeCreated = EffectType::BASIC;
    model->createLayerForSelectedFixtures();
    SceneViewsTest::settle();
    ASSERT_EQ(list.layerTableView()->rowCount(), 4);
    EXPECT_EQ(heights.size(), heightsBefore + 1) << "one reload for the creation's three";
    // The new layer took row 0, so the cell that stood at row r - 1 now stands at row r.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(list.cell(r), before[size_t(r - 1)]) << r;
    EXPECT_EQ(list.cell(0)->layerSelectorName()->text(), "Basic");
    EXPECT_EQ(list.cell(0)->imageName(), "basic");
    EXPECT_EQ(list.cell(0)->panelColour(), SceneViews::darkGrey()) << "the new row highlighted";
    EXPECT_EQ(list.cell(1)->panelColour(), QColor(Qt::white));

    model->renameLayer("Renamed", 2);
    SceneViewsTest::settle();
    // Row 2 after the insertion is the former row 1, hence the cell before[1].
    EXPECT_EQ(list.cell(2), before[1]);
    EXPECT_EQ(list.cell(2)->layerSelectorName()->text(), "Renamed");

    model->removeLayerFromScene(1);
    SceneViewsTest::settle();
    ASSERT_EQ(list.layerTableView()->rowCount(), 3);
    // Removing row 1 took before[0] away, so the two cells below it each moved up by one.
    EXPECT_EQ(list.cell(1), before[1]);
    EXPECT_EQ(list.cell(2), before[2]);
    // This cell went from row 2 to 3 with the insertion and back to 2 with the removal; its button
    // has to report the row it holds now.
    list.cell(2)->editLayerButton()->click();
    EXPECT_EQ(list.currentEditLayerIndex, 2) << "the button of a moved row";
    EXPECT_EQ(sql("SELECT count(*) FROM TessaroLayer WHERE name = 'Renamed'"), "1\n");
}

TEST_F(LayerScreens, UnsavedChangesAskBeforeAnotherRowOpens) {
    layers(3);
    LayerSelectorViewController list(links());
    editing = true;
    touch();
    list.selectRow(0);  // the highlighted row: nothing
    EXPECT_FALSE(list.alert());
    struct Case {
        const char* button;
        int64_t highlighted;
        const char* stored;
    };
    // The cases build on each other. Cancel keeps row 0 highlighted and the store at L2; Don't
    // Save opens row 1 and the store still says L2; Save writes "unsaved" and opens row 2.
    const Case cases[] = {{"Cancel", 0, "L2"}, {"Don't Save", 1, "L2"}, {"Save", 2, "unsaved"}};
    int64_t row = 1;
    for (const auto& c : cases) {
        // Edited anew for each case, because Don't Save has thrown the previous change away and
        // without a change there is no question.
        touch();
        list.selectRow(int(row));
        ASSERT_TRUE(list.alert()) << c.button;
        EXPECT_EQ(list.alert()->text(), "Unsaved Changes");
        press(list.alert(), c.button);
        SceneViewsTest::settle();
        EXPECT_EQ(model->currentlySelectedLayerRow, c.highlighted) << c.button;
        EXPECT_EQ(
            sql("SELECT count(*) FROM TessaroLayer WHERE name = '" + std::string(c.stored) + "'"),
            "1\n")
            << c.button;
        // After Cancel row 1 is still unopened and is tried again. After the other answers it is
        // the highlighted row, and selecting it once more would ask nothing.
        if (std::string(c.button) != "Cancel") ++row;
    }
    EXPECT_EQ(opened, (std::vector<int64_t>{1, 2}));
}

// The colours of the layer being edited play at once; Don't Save leaves the scene playing
// that layer as stored, not as it was edited.
TEST_F(LayerScreens, DontSavePlaysTheDiscardedLayerAsStored) {
    layers(2);
    LayerSelectorViewController list(links());
    // Groups the green values by the effect's priority number, so two sets of effects compare by
    // what they play, whatever their order in the list and even if the effect objects were made
    // again.
    auto greens = [&](const std::vector<ColorEffect::Ref>& effects) {
        std::map<int64_t, std::vector<double>> out;
        for (const auto& effect : effects)
            for (const auto& c : effect->mColors) out[effect->priorityNumber].push_back(c.green);
        return out;
    };
    const auto stored = greens(engine.manager().scheduleEffects);
    ASSERT_EQ(stored.size(), 2u);
    EffectColorViewModel colors(&pm, &engine);
    ASSERT_FALSE(colors.colorCellViewModelList.empty());
    ColorMix edited = colors.colorCellViewModelList[0].colorMix;
    // Picks a value sure to differ from the stored one: 255 becomes 0, anything else becomes 255.
    edited.green = edited.green == 255 ? 0 : 255;
    colors.setColorMix(0, edited);
    // Proves that the edit reached the scheduled effects; without this the last comparison could
    // pass although nothing had ever changed.
    ASSERT_NE(greens(engine.manager().scheduleEffects), stored);
    editing = true;
    list.selectRow(1);
    ASSERT_TRUE(list.alert());
    press(list.alert(), "Don't Save");
    SceneViewsTest::settle();
    EXPECT_EQ(model->currentlySelectedLayerRow, 1);

    engine.fixtureViewModel.showDesignScreen = true;
    engine.manager().startScheduledEffects();
    // Looks at the effects actually running after the start, not only at the schedule.
    EXPECT_EQ(greens(engine.manager().runningEffects()), stored);
}

TEST_F(LayerScreens, DeleteMovesTheHighlightAndStopsTheLayersOwnEffect) {
    struct Case {
        int64_t selected, deleted, after;
    };
    // Deleting the highlighted row 2 sends the highlight to 0. Deleting row 0 above it moves the
    // highlight from 2 to 1, along with its layer. Deleting row 2 below a highlight at 0 changes
    // nothing.
    const Case cases[] = {{2, 2, 0}, {2, 0, 1}, {0, 2, 0}};
    for (const auto& c : cases) {
        // A fresh project for each case, so four layers are there before the deletion and three
        // after it.
        pm.createProject(std::string("P").append(std::to_string(c.deleted)));
        layers(4);
        LayerSelectorViewController list(links());
        model->currentlySelectedLayerRow = c.selected;
        removedEffects.clear();
        // Taken before the deletion and afterwards only compared as a pointer, never followed.
        TessaroLayer* doomed = pm.currentLayers[size_t(c.deleted)];
        list.editLayer(int(c.deleted));
        ASSERT_TRUE(list.editPopover());
        list.editPopover()->deleteAreaButton()->click();
        ASSERT_TRUE(list.alert());
        EXPECT_EQ(list.alert()->text(), "Delete Layer");
        press(list.alert(), "Delete");
        EXPECT_EQ(model->layerCellViewModels.size(), 3u);
        EXPECT_EQ(model->currentlySelectedLayerRow, c.after);
        EXPECT_EQ(removedEffects, std::vector<TessaroLayer*>{doomed});
    }
    // Works on the three layers left by the last case.
    LayerSelectorViewController list(links());
    list.currentEditLayerIndex = 0;
    list.showDeleteLayerAlert();
    press(list.alert(), "Keep");
    EXPECT_EQ(model->layerCellViewModels.size(), 3u);
}

TEST_F(LayerScreens, RenameRefusesOnlyTheEmptyName) {
    layers(2);
    LayerSelectorViewController list(links());
    // The refusal is looked up among the canvas's children below, so the list needs the canvas
    // first.
    list.fixtureArrangerViewController = &canvas;
    list.editLayer(1);
    list.editPopover()->editNameButton()->click();
    ASSERT_TRUE(list.nameAlert());
    auto* dialog = qobject_cast<QInputDialog*>(list.nameAlert());
    EXPECT_EQ(dialog->textValue(), "L1");
    // Blanks count as a name and are stored untrimmed; only the empty text further down is
    // refused, leaving both the name and the rename count as they were.
    dialog->setTextValue("   ");
    dialog->accept();
    EXPECT_EQ(model->layerNames()[1], "   ");
    EXPECT_EQ(renames, 1);
    list.applyEditedLayerName("");
    EXPECT_EQ(model->layerNames()[1], "   ");
    EXPECT_EQ(renames, 1);
    auto* refused = canvas.findChild<QMessageBox*>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->text(), "Name cannot be empty");
}

// A cloud copy taken while a layer's edit popover or question is open opens another project,
// whose layers stand at the places the question named: its answer leaves them and says so.
TEST_F(LayerScreens, AnswersAfterTheProjectWasReplacedLeaveItsLayersAndSaySo) {
    layers(3);
    LayerSelectorViewController list(links());
    list.fixtureArrangerViewController = &canvas;
    // The popover open as the copy comes, then the question open as it comes.
    list.editLayer(2);
    pm.createProject("Cloud copy");
    // The new project also has rows 0 to 2, so the remembered row 2 is a valid place in it. A
    // range check alone would let the rename through to the wrong layer.
    layers(3);
    list.editPopover()->editNameButton()->click();
    auto* dialog = qobject_cast<QInputDialog*>(list.nameAlert());
    ASSERT_TRUE(dialog);
    dialog->setTextValue("Renamed");
    dialog->accept();
    // The helper closes the messages it counts, so the second count below starts from none.
    EXPECT_EQ(SceneViewsTest::closeAlertsSaying(canvas, "nothing was done"), 1);
    list.editLayer(1);
    list.editPopover()->deleteAreaButton()->click();
    ASSERT_TRUE(list.alert());
    // This time the project changes with the question already on screen, so the check has to
    // happen when the answer is given.
    pm.createProject("Second copy");
    layers(3);
    press(list.alert(), "Delete");
    EXPECT_EQ(SceneViewsTest::closeAlertsSaying(canvas, "nothing was done"), 1);
    EXPECT_EQ(model->layerNames(), (std::vector<std::string>{"L0", "L1", "L2"}));
    EXPECT_TRUE(removedEffects.empty());
    EXPECT_EQ(renames, 0);
}

// The edit button's "…" lies beside the layer's name and colours in every look, on both idioms.
TEST_F(LayerScreens, EditButtonLeavesNameAndColoursClear) {
    for (const bool tablet : {true, false}) {
        LayerSelectorCell cell(tablet);
        cell.resize(tablet ? 300 : 260, 48);
        auto clear = [&](const char* look) {
            const QRect edit = cell.editLayerButton()->geometry();
            // The casts give both entries one type, which a braced list in a range loop requires.
            for (QWidget* w : {static_cast<QWidget*>(cell.layerSelectorName()),
                               static_cast<QWidget*>(cell.layerGradientView())}) {
                // A widget's geometry is relative to its parent, so the panel's position is added
                // to compare the name and colours with the edit button.
                const QRect at = w->geometry().translated(cell.layerSelectorView()->pos());
                EXPECT_FALSE(at.intersects(edit))
                    << look << (tablet ? " tablet " : " phone ") << w->metaObject()->className();
                // Keeps a layout from passing by squeezing the name or colours down to nothing.
                EXPECT_GE(at.width(), 60) << look;
            }
        };
        cell.applyUnselectedStyle();
        clear("unselected");
        cell.applySelectedStyle();
        clear("selected");
        cell.applyDraggingStyle();
        clear("dragging");
    }
}

TEST_F(LayerScreens, DragsMoveTheHighlight) {
    layers(4);
    LayerSelectorViewController list(links());
    model->currentlySelectedLayerRow = 1;
    EXPECT_TRUE(list.canDragCellFrom(3));
    EXPECT_EQ(list.cell(3)->layerSelectorView()->x(), 5);
    // The layer travels from row 3 to row 1 in two steps. Landing above the highlighted row 1, it
    // pushes the highlight down to 2.
    list.dragCellFrom(3, 2);
    list.dragCellFrom(2, 1);  // only the first step records the start
    EXPECT_EQ(list.draggingFrom, 3);
    list.endDragCellTo(1);
    EXPECT_EQ(model->currentlySelectedLayerRow, 2);
    EXPECT_TRUE(list.storeFrom);
    list.dragCellFrom(2, 0);  // the highlighted row travels with its layer
    // With no row given for the drop, the target of the last step counts, here row 0.
    list.endDragCellTo(std::nullopt);
    EXPECT_EQ(model->currentlySelectedLayerRow, 0);
    // A press released without a step moves nothing, also right after a drag.
    const int before = stops;
    // No step follows this lift, so the rows remembered from the drag before must not be used
    // again.
    list.canDragCellFrom(1);
    list.endDragCellTo(1);
    EXPECT_EQ(model->currentlySelectedLayerRow, 0);
    EXPECT_EQ(stops, before);
}

TEST_F(LayerScreens, AMouseLongPressDragsTheBottomLayerToTheTop) {
    layers(4);
    LayerSelectorViewController list(links());
    model->currentlySelectedLayerRow = 3;
    list.resize(300, 400);
    list.show();
    // Mouse positions are worked out from the rows' rectangles, so the window has to be on screen
    // and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    auto* table = list.layerTableView();
    ASSERT_TRUE(Reorderkit::dragable(table));
    ASSERT_TRUE(Reorderkit::dragableDelegate(table));
    auto mouse = [&](QEvent::Type type, QPoint at) { QtTest::mouseOnTable(table, type, at); };
    auto centre = [&](int row) {
        const QRect r = table->visualRect(table->model()->index(row, 0));
        return QPoint(r.left() + 40, r.center().y());  // on the effect image
    };
    // Aims each move above the row's centre yet still inside the row: for a height of 48 it is 19,
    // against 24 from centre to edge. Multiplying before dividing matters, since 2 / 5 alone is 0
    // in integers.
    const int lift = table->rowHeight(0) * 2 / 5;
    const QString bottom = list.cell(3)->layerSelectorName()->text();
    mouse(QEvent::MouseButtonPress, centre(3));
    // Moves count as a drag only once the long press has taken hold, so the test waits for that
    // and not for a fixed time.
    WAIT_ASSERT_WITH_TIMEOUT(QtTest::dragBegun(table), 10000);
    for (int row : {2, 1, 0}) mouse(QEvent::MouseMove, centre(row) - QPoint(0, lift));
    // The rows traded places on screen as the layer passed them.
    auto* top = qobject_cast<LayerSelectorCell*>(table->indexWidget(table->indexAt({40, 2})));
    ASSERT_TRUE(top);
    EXPECT_EQ(top->layerSelectorName()->text(), bottom);
    mouse(QEvent::MouseButtonRelease, centre(0) - QPoint(0, lift));
    EXPECT_EQ(list.draggingFrom, 3);
    EXPECT_EQ(list.lastToIndex, 0);
    EXPECT_EQ(model->currentlySelectedLayerRow, 0);  // the highlight went with its layer
    EXPECT_TRUE(list.storeFrom);
    // A short click is a tap: it opens the row and drags nothing.
    mouse(QEvent::MouseButtonPress, centre(2));
    mouse(QEvent::MouseButtonRelease, centre(2));
    WAIT_ASSERT_WITH_TIMEOUT(!opened.empty(), 10000);
    // Row 2 is the only entry, so the long drag before it opened nothing.
    EXPECT_EQ(opened, std::vector<int64_t>{2});
    EXPECT_EQ(model->currentlySelectedLayerRow, 2);
}

TEST_F(LayerScreens, PhoneSizesAndActionSheet) {
    struct Case {
        int layers, height;
    };
    // Three and six layers take 44 each, 132 and 264; an empty list and one of seven both ask for
    // 100.
    const Case cases[] = {{0, 100}, {3, 132}, {6, 264}, {7, 100}};
    for (const auto& c : cases) {
        pm.createProject(std::string("P").append(std::to_string(c.layers)));
        layers(c.layers);
        LayerSelectorViewControllerPhone phone(links());
        phone.show();
        EXPECT_EQ(phone.sizeHint().height(), c.height) << c.layers;
        EXPECT_EQ(phone.noEffectsLabel()->isHidden(), c.layers != 0);
    }
    // Each choice closes the list's popover: shown on its own here, the list itself.
    LayerSelectorViewControllerPhone phone(links());
    // The last case's project is still open with its seven layers, and row 0 is highlighted; the
    // rest of the test relies on both.
    model->renameLayer("Fire", 2);
    // The sheet shows on the canvas: without one, none.
    phone.showEditLayerActionSheet();
    EXPECT_FALSE(phone.editActions());
    phone.fixtureArrangerViewController = &canvas;
    phone.show();
    phone.selectRow(0);  // highlighted: closes, nothing else
    EXPECT_TRUE(phone.isHidden());
    EXPECT_TRUE(opened.empty());
    // Shown again before each choice, since the choice before hid the list and the next isHidden
    // check would otherwise prove nothing.
    phone.show();
    phone.editLayer(2);
    EXPECT_TRUE(phone.isHidden());
    ASSERT_TRUE(phone.editActions());
    EXPECT_EQ(phone.editActions()->title(), "Edit Fire");
    QAction* erase = nullptr;
    for (auto* a : phone.editActions()->actions())
        if (a->text() == "Delete Effect") erase = a;
    ASSERT_TRUE(erase);
    phone.show();
    erase->trigger();
    EXPECT_TRUE(phone.isHidden());
    press(phone.alert(), "Keep");
    EXPECT_EQ(model->layerCellViewModels.size(), 7u);
}

}  // namespace
