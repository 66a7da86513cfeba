#include "EffectEditors/EffectSpeedTimeViewModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Plendra/Store/StoreTestSupport.h"
#include "Store/ProjectManager.h"
#include "Store/StoreEntities.h"

namespace {

using namespace Plendra;
using Fields = TimeFields;

TEST(TimeFields, SplitAndJoin) {
    EXPECT_EQ(joinTime({23, 59, 59, 99}), 8'639'999);
    EXPECT_EQ(timeComponents(8'639'999), (Fields{23, 59, 59, 99}));
    EXPECT_EQ(timeComponents(500), (Fields{0, 0, 5, 0}));
    EXPECT_EQ(timeComponents(-7), (Fields{0, 0, 0, 0}));
    EXPECT_EQ(timePropertyFromRaw(3), TimeProperty::HUNDRETHS);
    EXPECT_FALSE(timePropertyFromRaw(4));
}

// Opening a layer fills the model made last while it lives, then the one before it again;
// once both are gone it fills none (and reaches no freed model).
TEST(SpeedTimeEditorLink, TheEngineFillsTheNewestModelWhileItLives) {
    using N = EffectParameterName;
    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    EffectEngine engine{pm};
    auto& manager = engine.manager();
    std::optional<EffectSpeedTimeViewModel> older;
    older.emplace(engine, pm);
    {
        EffectSpeedTimeViewModel newer{engine, pm};
        manager.configureSpeedTimeEditor(0);
        EXPECT_EQ(newer.currentProperties, std::vector<N>{N::Time});
        EXPECT_TRUE(older->currentProperties.empty());
    }
    manager.configureSpeedTimeEditor(1);
    EXPECT_EQ(older->currentProperties, (std::vector<N>{N::Time, N::Speed}));
    older.reset();
    EXPECT_EQ(engine.speedTimeEditor(), nullptr);
    manager.configureSpeedTimeEditor(1);
}

class SpeedTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = pm.context().insert<TessaroLayer>();
        layer->setStartTime(1000);
        layer->setEndTime(1500);
        pm.currentLayer = layer;
        model.fill({EffectParameterName::Time, EffectParameterName::Speed});
    }
    void edit(int64_t row, TimeProperty field, int64_t value) {
        model.cellIndexTapped = row;
        model.timeProperty = field;
        model.timePropertyValue = value;
        model.timePropertyValueChanged();
    }

    StoreTest::TempFolder dir;
    ProjectManager pm{dir.file("Tessaro.sqlite")};
    TessaroLayer* layer = nullptr;
    EffectEngine engine{pm};
    EffectSpeedTimeViewModel model{engine, pm};
};

TEST_F(SpeedTimeTest, RowsShowTheLengthAndEditsSetTheEnd) {
    ASSERT_EQ(model.timePropertyValues.size(), 2u);
    EXPECT_EQ(model.timePropertyValues[0], (Fields{0, 0, 5, 0}));

    layer->setIsFavorite(true);
    edit(1, TimeProperty::SECONDS, 10);
    EXPECT_EQ(model.timePropertyValues[0], (Fields{0, 0, 5, 0}));
    EXPECT_EQ(layer->endTime(), 2000);
    EXPECT_FLOAT_EQ(layer->duration(), 10000);
    EXPECT_FALSE(layer->isFavorite());

    layer->setStartTime(0);
    model.timePropertyValues[0] = {0, 0, 1, 5};
    model.cellIndexTapped = 0;
    model.applyTimeToLayer();
    EXPECT_EQ(layer->endTime(), 105);
    EXPECT_FLOAT_EQ(layer->duration(), 1050);
}

// The timeline holds a layer within one day, as its time editor does: a length that would run
// past 24:00 stops there, and the row shows the length kept.
TEST_F(SpeedTimeTest, AnEndPastTheDayStopsAtMidnight) {
    layer->setStartTime(7'200'000);  // 20:00
    edit(0, TimeProperty::HOURS, 10);
    EXPECT_EQ(layer->endTime(), 8'640'000);
    EXPECT_FLOAT_EQ(layer->duration(), 14'400'000);
    EXPECT_EQ(model.timePropertyValues[0], (Fields{4, 0, 0, 0}));
    EXPECT_EQ(model.timePropertyValues[1], (Fields{0, 0, 5, 0}));
    edit(0, TimeProperty::HOURS, 1);
    EXPECT_EQ(layer->endTime(), 7'560'000);
    EXPECT_EQ(model.timePropertyValues[0], (Fields{1, 0, 0, 0}));
}

// A store's times may lie anywhere in 64 bits: a length past them is held at the largest, and
// a new end past them at the last time there is.
TEST_F(SpeedTimeTest, StoredTimesAtTheEndsOf64Bits) {
    layer->setStartTime(-100);
    layer->setEndTime(INT64_MAX);
    model.fill({EffectParameterName::Time});
    EXPECT_EQ(model.timePropertyValues[0], timeComponents(INT64_MAX));

    layer->setStartTime(INT64_MAX - 50);
    model.timePropertyValues[0] = {0, 0, 1, 5};
    model.cellIndexTapped = 0;
    model.applyTimeToLayer();
    EXPECT_EQ(layer->endTime(), INT64_MAX);
}

TEST_F(SpeedTimeTest, OutOfRangeEditsAreBounded) {
    edit(0, TimeProperty::HOURS, 1'000'000);
    EXPECT_EQ(model.timePropertyValues[0][0], 23);
    model.cellIndexTapped = 9;
    EXPECT_EQ(model.currentTimeFieldValue(), 0);
    model.timePropertyValueChanged();  // no such row: nothing
    pm.currentLayer = nullptr;
    edit(0, TimeProperty::MINUTES, 3);
    EXPECT_EQ(model.timePropertyValues[0][1], 3);
    model.speedChanged(50);  // without an effect or a layer: nothing
}

}  // namespace
