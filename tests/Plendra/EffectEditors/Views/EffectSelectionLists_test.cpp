#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "EffectEditors/EffectSelectionViewModel.h"
#include "EffectEditors/Views/CurveSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/FavoriteEffectSelectionViewController.h"
#include "EffectEditors/Views/MatrixEffectSelectionViewController.h"
#include "Effects/CurveEffect.h"
#include "Effects/EffectFactory.h"
#include "Plendra/EffectEditors/EffectEditorsTestSupport.h"
#include "support/QtTestApplication.h"

namespace PlendraTest {
namespace {

class SelectionLists : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        QtTestApplication::shared();
        layers = LayerSelectorViewModel::make(pm);
        model = std::make_unique<EffectSelectionViewModel>(*engine, pm, *layers);
    }
    void favourites(int n) {
        pm.loadFavoriteLayers();
        for (int i = 0; i < n; ++i) {
            auto* layer = pm.context().insert<TessaroLayer>();
            layer->setName("Fav " + std::to_string(i));
            pm.tessaroFavoriteLayers->addLayersObject(layer);
        }
        pm.saveContext();
    }
    std::shared_ptr<LayerSelectorViewModel> layers;
    std::unique_ptr<EffectSelectionViewModel> model;
};

TEST_F(SelectionLists, TabletButtonsMakeTheirEffect) {
    EffectSelectionViewController chooser(*model);
    chooser.createEffectWithSender(chooser.matrixButton);  // no effect of its own
    EXPECT_EQ(pm.currentLayer, nullptr);
    QTest::mouseClick(chooser.curveButton, Qt::LeftButton);
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 3);
    EXPECT_EQ(manager().currentEffectParameterValue(EffectParameterName::Amplitude), 100);
}

TEST_F(SelectionLists, MatrixListOffersNineTypesAndMakesTheChosenOne) {
    MatrixEffectSelectionViewController list(*model);
    EXPECT_EQ(list.count(), 9);
    EXPECT_EQ(list.sizeHint(), QSize(180, 396));
    EXPECT_EQ(list.item(0)->text(), "Sweep");
    EXPECT_EQ(list.item(5)->text(), "Rain");
    EXPECT_EQ(list.item(8)->text(), "Fire");
    list.selectRow(5);
    ASSERT_NE(pm.currentLayer, nullptr);
    EXPECT_EQ(pm.currentLayer->type(), 10);
    EXPECT_TRUE(engine->fixtureViewModel.showEffectEditorViews);
}

TEST_F(SelectionLists, FavouriteListHeightFollowsTheStore) {
    favourites(20);
    EXPECT_EQ(FavoriteEffectSelectionViewController(*model, pm).sizeHint().height(), 660);
    for (int i = 0; i < 17; ++i) pm.deleteFavoriteLayer(0);
    FavoriteEffectSelectionViewController list(*model, pm);
    EXPECT_EQ(list.sizeHint().height(), 132);
    const QString second = list.item(1)->text();
    list.deleteRow(0);
    EXPECT_EQ(list.sizeHint().height(), 88);
    EXPECT_EQ(list.count(), 2);
    EXPECT_EQ(model->favoriteLayersCellVM.size(), 2u);
    EXPECT_EQ(list.item(0)->text(), second);
    EXPECT_EQ(StoreTest::sql(dir.file("Tessaro.sqlite"), "SELECT count(*) FROM TessaroLayer"),
              "2\n");
}

TEST_F(SelectionLists, CurveListWritesTheChoiceThenTellsTheEditor) {
    manager().currentEffect = std::make_shared<CurveEffect>(*engine);
    CurveSelectionViewController shapes(*engine);
    EXPECT_EQ(shapes.count(), 7);
    EXPECT_EQ(shapes.sizeHint(), QSize(180, 308));
    EXPECT_EQ(shapes.item(0)->text(), "Sine");
    int told = -1;
    shapes.curveSelected = [&](int r) {
        told = r;
        EXPECT_EQ(manager().currentEffectParameterValue(EffectParameterName::Curve), 3);
    };
    shapes.selectRow(3);
    EXPECT_EQ(told, 3);

    manager().currentEffect = makeEffect(*engine, 0);
    CurveSelectionViewController patterns(*engine);
    EXPECT_EQ(patterns.count(), 5);
    EXPECT_EQ(patterns.sizeHint(), QSize(180, 220));
    EXPECT_EQ(patterns.item(0)->text(), "Alternate");
}

}  // namespace
}  // namespace PlendraTest
