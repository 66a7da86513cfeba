/*
 * Tests the lists from which a user picks an effect, a matrix effect, a curve or a favourite, in
 * their tablet and phone forms. A pick goes through the shared EffectSelectionViewModel and shows
 * up as the current layer and its type; a deletion has to show in the list, in the view model and
 * in the database file. SelectionLists supplies the models and stores favourites on request.
 * Favourites have to be stored before a list is built, as the tests read its rows straight after
 * construction.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/TessaroGradientView.h"
#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/CurveSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "EffectEditors/Views/EffectTitleReusableView.h"
#include "EffectEditors/Views/FavoriteEffectSelectionViewController.h"
#include "EffectEditors/Views/MatrixEffectSelectionCell.h"
#include "EffectEditors/Views/MatrixEffectSelectionViewController.h"
#include "Effects/CurveEffect.h"
#include "Effects/EffectFactory.h"
#include "Plendra/EffectEditors/EffectEditorsTestSupport.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PopoverWidget.h"
#include "support/AnswerBox.h"
#include "support/HeldKey.h"
#include "support/QtTestApplication.h"
#include "support/QtWaitAssert.h"

namespace PlendraTest {
namespace {

class SelectionLists : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QtTestApplication::shared();
        // Made before the selection model, which is given a reference to it.
        layers = LayerSelectorViewModel::make(pm, *engine, playWrite);
        model = std::make_unique<EffectSelectionViewModel>(*engine, pm, *layers);
    }
    // Stores n favourites named "Fav 0", "Fav 1" and so on. The favourites are loaded first
    // because the new layers are added to the container behind tessaroFavoriteLayers, and one save
    // at the end writes them all.
    void favourites(int n) {
        pm.loadFavoriteLayers();
        for (int i = 0; i < n; ++i) {
            auto* layer = pm.context().insert<TessaroLayer>();
            layer->setName("Fav " + std::to_string(i));
            pm.tessaroFavoriteLayers->addLayersObject(layer);
        }
        pm.saveContext();
    }
    // The favourite list of `n` favourites, shown in a window of its own that has the focus.
    std::unique_ptr<FavoriteEffectSelectionViewController> shownFavourites(int n) {
        favourites(n);
        auto list = std::make_unique<FavoriteEffectSelectionViewController>(*model, pm);
        list->show();
        list->activateWindow();
        // Key presses go to the list only once its window is active, so the tests of the Delete
        // key wait for that here.
        EXPECT_TRUE(QTest::qWaitForWindowActive(list.get()));
        return list;
    }
    // Counts all stored layers, not just favourites, so it equals the number of favourites only
    // while a test has stored no other layer. The text ends in a newline, as in "3\n".
    std::string storedLayers() {
        return StoreTest::sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroLayer");
    }
    std::shared_ptr<LayerSelectorViewModel> layers;
    std::unique_ptr<EffectSelectionViewModel> model;
};

TEST_F(SelectionLists, TabletButtonsMakeTheirEffect) {
    EffectSelectionViewController chooser(*model, nullptr);
    // The matrix button stands for a group of effects, so it must leave the current layer unset.
    chooser.createEffectWithSender(chooser.matrixButton);  // no effect of its own
    EXPECT_EQ(pm.currentLayer, nullptr);
    QTest::mouseClick(chooser.curveButton, Qt::LeftButton);
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 3);
    // Nobody set the amplitude: 100 is what a new curve effect starts with.
    EXPECT_EQ(manager().currentEffectParameterValue(EffectParameterName::Amplitude), 100);
}

TEST_F(SelectionLists, EffectCellsShowTheirTypesPicture) {
    EffectSelectionViewController chooser(*model, nullptr);
    for (auto* b : {chooser.basicButton, chooser.rainbowButton, chooser.chaserButton,
                    chooser.curveButton, chooser.sparklerButton, chooser.matrixButton}) {
        EXPECT_FALSE(b->icon().isNull()) << b->text().toStdString();
        EXPECT_EQ(b->accessibleName(), b->text());
    }
    EXPECT_NE(chooser.basicButton->icon().pixmap(24, 24).toImage(),
              chooser.rainbowButton->icon().pixmap(24, 24).toImage());
    MatrixEffectSelectionViewController list(*model);
    auto* row = dynamic_cast<MatrixEffectSelectionCell*>(list.itemWidget(list.item(0)));
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->imageEffect->pixmap().isNull());
    EffectSelectionViewControllerPhone phone(*model, pm, nullptr);
    for (int section : {0, 1, 2}) {
        const auto* image =
            phone.cellAt(section, 0)->findChild<QLabel*>(QStringLiteral("effectImage"));
        EXPECT_FALSE(image->pixmap().isNull()) << section;
    }
}

TEST_F(SelectionLists, MatrixListOffersNineTypesAndMakesTheChosenOne) {
    MatrixEffectSelectionViewController list(*model);
    EXPECT_EQ(list.count(), 9);
    // Nine rows of 44 each make 396.
    EXPECT_EQ(list.sizeHint(), QSize(180, 396));
    EXPECT_EQ(list.item(0)->text(), "Sweep");
    EXPECT_EQ(list.item(5)->text(), "Rain");
    EXPECT_EQ(list.item(8)->text(), "Fire");
    list.selectRow(5);
    ASSERT_NE(pm.currentLayer, nullptr);
    // The type runs with the row at a distance of five: row 5 gives 10 here, and row 8 gives 13 in
    // the popover test.
    EXPECT_EQ(pm.currentLayer->type(), 10);
    EXPECT_TRUE(engine->fixtureViewModel.showEffectEditorViews);
}

TEST_F(SelectionLists, FavouriteListHeightFollowsTheStore) {
    favourites(20);
    // Twenty rows of 44 would need 880, so the height stops at 15 rows, 15 x 44 = 660.
    EXPECT_EQ(FavoriteEffectSelectionViewController(*model, pm).sizeHint().height(), 660);
    // Index 0 is deleted each time, as the rest move up; 20 less 17 leaves three, and 3 x 44 is
    // the 132 below.
    for (int i = 0; i < 17; ++i) pm.deleteFavoriteLayer(0);
    FavoriteEffectSelectionViewController list(*model, pm);
    EXPECT_EQ(list.sizeHint().height(), 132);
    // Remembered so that the row moving up can be told from the deleted one; the count alone would
    // not show which of them went.
    const QString second = list.item(1)->text();
    list.deleteRow(0);
    EXPECT_EQ(list.sizeHint().height(), 88);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(model->favoriteLayersCellVM.size(), 2u);
    EXPECT_EQ(list.item(0)->text(), second);
    EXPECT_EQ(StoreTest::sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroLayer"),
              "2\n");
}

// A favourite's name longer than its row ends with an ellipsis, and the row's tooltip tells
// it whole, so two names alike up to their last character are told apart.
TEST_F(SelectionLists, FavouritesOfLongNamesAlikeToTheEndAreToldApart) {
    const QString stem = QStringLiteral("Slow amber sweep over the facade, evening version ");
    pm.loadFavoriteLayers();
    for (const char* last : {"A", "B"}) {
        auto* layer = pm.context().insert<TessaroLayer>();
        layer->setName((stem + QLatin1String(last)).toStdString());
        pm.tessaroFavoriteLayers->addLayersObject(layer);
    }
    pm.saveContext();
    FavoriteEffectSelectionViewController list(*model, pm);
    // Given the width it asks for itself, so the names are cut as they would be in use.
    list.resize(list.sizeHint());
    list.show();
    // Lets the rows be laid out, since what the label shows depends on its final width.
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 2);
    for (int r = 0; r < 2; ++r) {
        const QString name = stem + QLatin1String(r == 0 ? "A" : "B");
        EXPECT_EQ(list.item(r)->toolTip(), name);
        auto* cell = dynamic_cast<MatrixEffectSelectionCell*>(list.itemWidget(list.item(r)));
        ASSERT_TRUE(cell);
        auto* label = dynamic_cast<ElidedLabel*>(cell->matrixEffectName);
        ASSERT_TRUE(label) << "the name is cut with no ellipsis";
        // 0x2026 is the single ellipsis character, not three full stops.
        EXPECT_TRUE(label->shownText().endsWith(QChar(0x2026))) << label->shownText().toStdString();
    }
}

// Delete held down on the favourites takes the one chosen: its repeats delete no others.
TEST_F(SelectionLists, DeleteHeldDownOnTheFavouritesRemovesOne) {
    auto list = shownFavourites(4);
    // Choosing the row from code counts as a choice, unlike the row a list makes current on taking
    // the focus.
    list->setCurrentRow(1);
    list->setFocus();
    HeldKey::hold(list.get(), Qt::Key_Delete, 3);
    // Four less one: repeats that deleted as well would leave fewer than three.
    EXPECT_EQ(list->count(), 3);
    EXPECT_EQ(storedLayers(), "3\n");
}

// The list opened and Delete pressed at once: no row was chosen, though the list made its first
// row current as it took the focus, so no favourite goes.
TEST_F(SelectionLists, DeleteOnAFavouriteListJustOpenedDeletesNone) {
    auto list = shownFavourites(2);
    list->setFocus(Qt::ActiveWindowFocusReason);
    QTest::keyClick(list.get(), Qt::Key_Delete);
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(storedLayers(), "2\n");
    // A row pressed for its menu is the one chosen.
    const QString kept = list->item(0)->text();
    const QPoint second = list->visualItemRect(list->item(1)).center();
    QTest::mousePress(list->viewport(), Qt::RightButton, {}, second);
    QTest::mouseRelease(list->viewport(), Qt::RightButton, {}, second);
    // The row's menu has a single action, the deletion, so the test triggers it directly and needs
    // no open menu.
    ASSERT_EQ(list->actions().size(), 1);
    list->actions()[0]->trigger();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), kept);
    EXPECT_EQ(storedLayers(), "1\n");
}

// The tablet lists' rows are cells of their own: a matrix row shows the matrix picture on the
// matrix colour, a favourite its type's picture, its colour steps (highest position first) and
// its name.
TEST_F(SelectionLists, TabletListRowsShowPictureColoursAndName) {
    // Colour parts run from 0 to 1 here, hence the division by 255. The same lilac is expected at
    // both ends of the gradient, which makes it a plain colour.
    const RgbaColor lilac{222 / 255.0, 184 / 255.0, 1, 1};
    MatrixEffectSelectionViewController matrices(*model);
    // The first row, one in the middle and the last.
    for (int r : {0, 5, 8}) {
        auto* cell =
            dynamic_cast<MatrixEffectSelectionCell*>(matrices.itemWidget(matrices.item(r)));
        ASSERT_NE(cell, nullptr) << r;
        EXPECT_EQ(cell->objectName(), "MatrixEffectSelectionCell");
        EXPECT_EQ(cell->matrixEffectName->text(), matrices.item(r)->text());
        EXPECT_EQ(cell->imageEffect->property("imageName").toString(), "matrix");
        EXPECT_EQ(cell->gradientColorView->stops().gradientColors,
                  (std::vector<RgbaColor>{lilac, lilac}));
    }

    pm.loadFavoriteLayers();
    const struct {
        const char* name;
        int16_t type;
        std::vector<double> positions;
        const char* image;
    } stored[] = {{"Waves", 3, {0, 2, 1}, "curve"}, {"Grid", 11, {}, "matrix"}};
    for (const auto& f : stored) {
        auto* layer = pm.context().insert<TessaroLayer>();
        layer->setName(std::string(f.name));
        layer->setType(f.type);
        for (double p : f.positions) {
            // Red grows with the position: 0, 2 and 1 give 0, 200 and 100. Highest position first
            // therefore reads 200, 100, 0, which neither the order of insertion nor its reverse
            // would give.
            auto* mix = pm.makeColorMix(ColorMix::rgb(p * 100, 0, 0));
            mix->setPosition(p);
            layer->addColorMixesObject(mix);
        }
        pm.tessaroFavoriteLayers->addLayersObject(layer);
    }
    pm.saveContext();
    FavoriteEffectSelectionViewController list(*model, pm);
    ASSERT_EQ(list.count(), 2);
    for (int r = 0; r < 2; ++r) {
        auto* cell = dynamic_cast<MatrixEffectSelectionCell*>(list.itemWidget(list.item(r)));
        ASSERT_NE(cell, nullptr) << r;
        EXPECT_EQ(cell->objectName(), "FavoriteEffectSelectionCell");
        // Rows are matched to the stored entries by name, so the test does not depend on the order
        // in which the list shows them.
        const auto& f = *std::find_if(std::begin(stored), std::end(stored), [&](const auto& f) {
            return cell->matrixEffectName->text() == f.name;
        });
        EXPECT_EQ(cell->imageEffect->property("imageName").toString(), f.image);
        const auto& colours = cell->gradientColorView->stops().gradientColors;
        // "Grid" was stored without colour steps, and its gradient must then have no colours
        // instead of made-up ones.
        if (f.positions.empty()) {
            EXPECT_TRUE(colours.empty());
        } else {
            ASSERT_EQ(colours.size(), 3u);
            EXPECT_GT(colours[0].red, colours[1].red);
            EXPECT_GT(colours[1].red, colours[2].red);
        }
    }
}

TEST_F(SelectionLists, CurveListWritesTheChoiceThenTellsTheEditor) {
    manager().currentEffect = std::make_shared<CurveEffect>(*engine);
    // Checks the parameter inside the callback, because only there can the order be seen: the
    // choice must already be written when the delegate is told. Looked at after selectRow
    // returned, either order would pass.
    struct Told : CurveSelectionDelegate {
        EffectManager* manager;
        int position = -1;
        void curveSelected(int r) override {
            position = r;
            EXPECT_EQ(manager->currentEffectParameterValue(EffectParameterName::Curve), 3);
        }
    } told;
    told.manager = &manager();
    CurveSelectionViewController shapes(*engine);
    shapes.setCurveSelectionDelegate(&told);
    EXPECT_EQ(shapes.count(), 7);
    // Seven rows of 44; the five patterns below make 220 in the same way.
    EXPECT_EQ(shapes.sizeHint(), QSize(180, 308));
    EXPECT_EQ(shapes.item(0)->text(), "Sine");
    shapes.selectRow(3);
    EXPECT_EQ(told.position, 3);

    // The rows depend on the effect that is current when the list is built, so a second list is
    // made after the change: seven shapes for the curve effect, five patterns for this one.
    manager().currentEffect = makeEffect(*engine, 0);
    CurveSelectionViewController patterns(*engine);
    EXPECT_EQ(patterns.count(), 5);
    EXPECT_EQ(patterns.sizeHint(), QSize(180, 220));
    EXPECT_EQ(patterns.item(0)->text(), "Alternate");
}

TEST_F(SelectionLists, PhoneSectionsImagesAndTaps) {
    favourites(2);
    for (auto* layer : pm.favoriteLayers()) layer->setType(11);  // Graph
    pm.saveContext();
    std::vector<std::string> segues;
    EffectSelectionViewControllerPhone chooser(*model, pm, [&](const char* id, QWidget* sender) {
        // The callback names the chooser it is passed to. That works because the test expects it
        // to run on a tap, when the chooser has long been constructed.
        EXPECT_EQ(sender, &chooser);
        segues.push_back(id);
    });
    EXPECT_EQ(chooser.numberOfItems(0), 1);
    EXPECT_EQ(chooser.numberOfItems(1), 4);
    EXPECT_EQ(chooser.numberOfItems(2), 8);
    EXPECT_EQ(chooser.numberOfItems(3), 2);
    // One past the last section: the answer is zero items, not an error.
    EXPECT_EQ(chooser.numberOfItems(4), 0);
    EXPECT_EQ(chooser.header(3)->headerTitle->text(), "Favorite Effects");
    // Rain, which the tablet list has in row 5, is left out on the phone, so eight matrix types
    // remain of nine.
    EXPECT_EQ(std::count(chooser.matrixEffects.begin(), chooser.matrixEffects.end(),
                         EffectType::RAIN_MATRIX),
              0);
    // Finds the picture by its object name and reads the name of the image from a property, which
    // spares comparing pixels.
    auto image = [&](int section, int row) {
        return chooser.cellAt(section, row)
            ->findChild<QLabel*>(QStringLiteral("effectImage"))
            ->property("imageName")
            .toString();
    };
    EXPECT_EQ(image(0, 0), "basic_L");
    EXPECT_EQ(image(1, 3), "curve_L");
    EXPECT_EQ(image(2, 5), "matrix_L");
    EXPECT_EQ(image(3, 0), "matrix_L");  // a Graph favourite

    chooser.didSelectItem(1, 1);  // Chaser
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 2);
    chooser.didSelectItem(3, 0);  // a favourite, applied the same way
    // A new effect and a favourite must report the same segue, so whoever shows the chooser need
    // not tell them apart.
    EXPECT_EQ(segues, (std::vector<std::string>{"EffectCreatedSegue", "EffectCreatedSegue"}));
}

// At a phone's width every cell stacks its picture, its gradient and its name without their
// crossing, and each word of a name is seen whole ("Knightrider" among them).
TEST_F(SelectionLists, PhoneCellsStackPictureGradientAndNameWithoutCrossing) {
    favourites(1);
    pm.favoriteLayers().front()->setName("Rainbow");
    pm.saveContext();
    EffectSelectionViewControllerPhone chooser(*model, pm, [](const char*, QWidget*) {});
    chooser.resize(380, 760);
    chooser.show();
    // Gives the event loop time to lay the cells out; their geometry is read below.
    QTest::qWait(10);
    int cells = 0;
    for (int s = 0; s < 4; ++s)
        for (int r = 0; r < chooser.numberOfItems(s); ++r, ++cells) {
            QWidget* cell = chooser.cellAt(s, r);
            ASSERT_NE(cell, nullptr);
            // A part that a cell does not have is passed over here; the name alone is required of
            // each cell, further down.
            std::vector<QWidget*> parts;
            for (const char* name : {"effectImage", "gradientView", "effectName"})
                if (auto* w = cell->findChild<QWidget*>(QString::fromLatin1(name)))
                    parts.push_back(w);
            for (size_t i = 0; i < parts.size(); ++i) {
                EXPECT_TRUE(cell->rect().contains(parts[i]->geometry()));
                // Starting at i + 1 compares each pair of parts once and no part with itself.
                for (size_t j = i + 1; j < parts.size(); ++j)
                    EXPECT_FALSE(parts[i]->geometry().intersects(parts[j]->geometry()))
                        << s << "/" << r << ": " << parts[i]->objectName().toStdString() << " and "
                        << parts[j]->objectName().toStdString();
            }
            auto* name = cell->findChild<QLabel*>(QStringLiteral("effectName"));
            ASSERT_NE(name, nullptr);
            // Measured word by word, because a name may wrap at its spaces but a single word wider
            // than the label would be cut.
            for (const QString& word : name->text().split(QLatin1Char(' ')))
                EXPECT_LE(name->fontMetrics().horizontalAdvance(word), name->contentsRect().width())
                    << word.toStdString();
        }
    // 1 + 4 + 8 cells of the fixed sections and one favourite. The count also shows that the loops
    // did not run empty.
    EXPECT_EQ(cells, 14);
}

TEST_F(SelectionLists, PhoneLongPressOffersToDeleteFavouritesOnly) {
    favourites(3);
    int taps = 0;
    EffectSelectionViewControllerPhone chooser(*model, pm, [&](const char*, QWidget*) { ++taps; });
    chooser.resize(400, 800);
    chooser.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&chooser));
    const auto centre = [&](int s, int r) { return chooser.cellAt(s, r)->geometry().center(); };
    // Neither place is a favourite: the first is a cell of another section, the second lies
    // outside the chooser.
    chooser.handleLongPressAt(centre(1, 0));
    chooser.handleLongPressAt(QPoint(-50, -50));
    EXPECT_EQ(chooser.deleteAlert, nullptr);
    const std::string second = model->favoriteLayersCellVM[1].name;

    // A press held on a favourite opens the alert, and is no tap.
    QWidget* cell = chooser.cellAt(3, 0);
    QTest::mousePress(cell, Qt::LeftButton);
    // The alert comes only after the button has been held for a while, so the test waits for it
    // before letting go.
    WAIT_ASSERT_WITH_TIMEOUT(chooser.deleteAlert != nullptr, 10000);
    QTest::mouseRelease(cell, Qt::LeftButton);
    EXPECT_EQ(taps, 0);
    chooser.deleteAlert->close();  // Cancel keeps it
    EXPECT_EQ(chooser.numberOfItems(3), 3);

    chooser.offerFavoriteDeletion(0);
    ASSERT_NE(chooser.deleteAlert, nullptr);
    QAbstractButton* remove = nullptr;
    // Looked up by role and not by place, since the order of a message box's buttons depends on
    // the platform's style.
    for (auto* b : chooser.deleteAlert->buttons())
        if (chooser.deleteAlert->buttonRole(b) == QMessageBox::AcceptRole) remove = b;
    ASSERT_NE(remove, nullptr);
    EXPECT_EQ(remove->text(), "Delete");
    remove->click();
    EXPECT_EQ(chooser.numberOfItems(3), 2);
    ASSERT_EQ(model->favoriteLayersCellVM.size(), 2u);
    // The former second favourite is now first, so it was the one at row 0 that went.
    EXPECT_EQ(model->favoriteLayersCellVM[0].name, second);
    EXPECT_EQ(StoreTest::sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroLayer"),
              "2\n");
}

// The phone chooser is shown in a popup, which would shut as a question shows and, kept up,
// take its clicks and keys: it steps aside under the question of a favourite's deletion, whose
// Delete or Return deletes the favourite and Cancel or Escape keeps it; either way the chooser
// comes back, still offering the deletion.
TEST_F(SelectionLists, PhoneFavouriteQuestionTakesARealClickOrKey) {
    favourites(4);
    QWidget window;
    window.resize(375, 667);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto* popover = new PopoverWidget(&window);
    // A guarded pointer: the popup may take the chooser with it when it closes, and the test then
    // reads null instead of a dangling address.
    QPointer<EffectSelectionViewControllerPhone> chooser =
        new EffectSelectionViewControllerPhone(*model, pm, [](const char*, QWidget*) {});
    popover->setContent(chooser);
    popover->showAt(window.mapToGlobal(QPoint(180, 330)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(popover));
    // Kept in step with the answers: it stays 4 after Cancel and Escape, then falls to 3 with
    // Delete and to 2 with Return.
    int stored = 4;
    for (const char* answer : {"Cancel", "Escape", "Delete", "Return"}) {
        SCOPED_TRACE(answer);
        const bool kept = answer == std::string("Cancel") || answer == std::string("Escape");
        const std::string second = model->favoriteLayersCellVM.at(1).name;
        chooser->offerFavoriteDeletion(0);
        ASSERT_TRUE(chooser) << "the popup went with its question";
        // Guarded too, as the box is expected to be deleted after its answer; the pointer turning
        // null is what the wait below looks for.
        QPointer<QMessageBox> box = chooser->deleteAlert;
        answerBox(box, answer);
        WAIT_ASSERT(!box);
        // Waited for, since the chooser comes back through the event loop and may not be visible
        // at once. The next round needs it back to ask again.
        WAIT_ASSERT(chooser && chooser->isVisible());
        if (!kept) --stored;
        EXPECT_EQ(storedLayers(), std::to_string(stored) + "\n");
        EXPECT_EQ(chooser->numberOfItems(3), stored);
        if (!kept) {
            EXPECT_EQ(model->favoriteLayersCellVM.front().name, second);
        }
    }
    popover->close();
}

TEST_F(SelectionLists, TabletButtonsOpenTheMatrixAndFavouriteListsAsPopovers) {
    favourites(3);
    {
        // With no store given there are no favourites to offer, so the button hides and asking for
        // the list gives null.
        EffectSelectionViewController withoutFavourites(*model, nullptr);
        withoutFavourites.show();
        EXPECT_TRUE(withoutFavourites.favoriteButton->isHidden());
        EXPECT_EQ(withoutFavourites.showFavoriteEffects(), nullptr);
    }
    EffectSelectionViewController chooser(*model, &pm);
    chooser.show();
    EXPECT_FALSE(chooser.favoriteButton->isHidden());

    QTest::mouseClick(chooser.matrixButton, Qt::LeftButton);
    // Searched from the window and not from the chooser, as the popover need not be a child of the
    // chooser.
    auto* matrix = chooser.window()->findChild<MatrixEffectSelectionViewController*>();
    ASSERT_NE(matrix, nullptr);
    QPointer<PopoverWidget> shown = popoverOf(matrix);
    ASSERT_NE(shown, nullptr);
    matrix->selectRow(8);  // Fire
    EXPECT_FALSE(shown->isVisible());
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 13);

    auto* list =
        dynamic_cast<FavoriteEffectSelectionViewController*>(chooser.showFavoriteEffects());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count(), 3);
    // The action deletes the current row, so one has to be chosen first.
    list->setCurrentRow(1);
    ASSERT_EQ(list->actions().size(), 1);
    list->actions().front()->trigger();  // Delete
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(model->favoriteCount(), 2u);
    shown = popoverOf(list);
    // Deleting left the list usable, with two rows; picking a favourite is what closes the
    // popover.
    list->selectRow(0);
    EXPECT_FALSE(shown->isVisible());
}

}  // namespace
}  // namespace PlendraTest
