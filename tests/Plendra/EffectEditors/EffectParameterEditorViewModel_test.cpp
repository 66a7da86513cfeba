/*
 * Covers the parameter page of the effect editor: which rows an effect type gets, how each is
 * presented, how shown values relate to stored ones and what an edit sets off. Tests make an
 * effect current with use() and then address rows by index, with positionOf turning a parameter
 * name into that index where the order is not the point. The model is built once per test and
 * follows the manager's current effect, so a test can switch effects midway and go on with the
 * same model.
 */
#include "EffectEditors/EffectParameterEditorViewModel.h"

#include <gtest/gtest.h>

#include "EffectEditorsTestSupport.h"
#include "Effects/EffectFactory.h"
#include "Ground/EffectType.h"

namespace PlendraTest {
namespace {

using N = EffectParameterName;
using S = ParameterStyle;

class ParameterEditor : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        // Edits clear the favourite mark of the current layer, so one is made current before the
        // model is built.
        pm.setCurrentLayer(pm.context().insert<TessaroLayer>());
        model = std::make_unique<EffectParameterEditorViewModel>(*engine, &pm);
    }
    void use(EffectType type) {
        // makeEffect takes the stored number of a type, not the enum value, hence the conversion.
        manager().currentEffect = makeEffect(*engine, EffectTypes::storedIndex(type));
    }
    size_t positionOf(N name) {
        auto names = model->parameterNames();
        // A name the effect lacks gives the size of the list, one past the last row. Both
        // iterators come from the same local list, as the subtraction requires.
        return size_t(std::find(names.begin(), names.end(), name) - names.begin());
    }
    std::unique_ptr<EffectParameterEditorViewModel> model;
};

TEST_F(ParameterEditor, ACurveShowsAndEditsHalfItsStoredPhasing) {
    use(EffectType::CURVE);
    const size_t at = positionOf(N::Phasing);
    // The curve doubles what is entered and halves what it shows: 30 is stored as 60 and reads
    // back as 30.
    model->updateParameter(int64_t(at), 30);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Phasing), 60);
    EXPECT_EQ(model->shownValue(at), 30);
    EXPECT_EQ(model->shownText(at), "30%");

    // The contrast case: a rainbow stores the same parameter as entered, so 30 stays 30 on both
    // sides.
    use(EffectType::RAINBOW);
    const size_t rainbow = positionOf(N::Phasing);
    model->updateParameter(int64_t(rainbow), 30);
    EXPECT_EQ(manager().currentEffectParameterValue(N::Phasing), 30);
    EXPECT_EQ(model->shownText(rainbow), "30%");
}

TEST_F(ParameterEditor, RowsAndTheirPresentation) {
    // names and styles run in parallel: the style at an index belongs to the name at that index.
    struct Case {
        EffectType type;
        std::vector<N> names;
        std::vector<S> styles;
    };
    // Style follows from the effect type as well as the name. Fade is a toggle for BASIC but a
    // percentage for RAINBOW, and Direction is segments for RAINBOW but a percentage for
    // SWEEP_MATRIX.
    for (const Case& c : {
             Case{EffectType::BASIC, {N::Pattern, N::Fade}, {S::choice, S::toggle}},
             Case{EffectType::RAINBOW,
                  {N::Fade, N::Phasing, N::Direction},
                  {S::percent, S::percent, S::segments}},
             Case{EffectType::SWEEP_MATRIX,
                  {N::Direction, N::ChangeDirection},
                  {S::percent, S::toggle}},
             Case{EffectType::KNIGHTRIDER_MATRIX,
                  {N::Size, N::Feather, N::OneWay, N::GoOutside},
                  {S::percent, S::toggle, S::toggle, S::toggle}},
             Case{EffectType::MATRIX, {}, {}},
         }) {
        use(c.type);
        EXPECT_EQ(model->parameterNames(), c.names) << EffectTypes::name(c.type);
        std::vector<S> styles;
        // MATRIX has no rows, so the loop does not run and two empty lists are compared.
        for (size_t i = 0; i < c.names.size(); ++i) styles.push_back(model->style(i));
        EXPECT_EQ(styles, c.styles) << EffectTypes::name(c.type);
    }
}

TEST_F(ParameterEditor, ChoicesShowTheirTextAndStrayValuesNone) {
    use(EffectType::BASIC);
    EXPECT_EQ(model->choiceTexts().size(), 5u);
    EXPECT_EQ(model->choiceTexts().front(), "Alternate");
    model->updateParameter(0, 1);
    EXPECT_EQ(model->shownText(0), "First to Last");
    use(EffectType::CURVE);
    EXPECT_EQ(model->choiceTexts().size(), 7u);
    EXPECT_EQ(model->choiceTexts().front(), "Sine");
    // 42 matches none of the seven curve choices. The text comes back empty instead of falling to
    // a neighbouring choice.
    model->updateParameter(0, 42);
    EXPECT_EQ(model->shownText(0), "");
    use(EffectType::CHASER);  // "Bounce", a switch
    EXPECT_EQ(model->shownText(2), "Off");
    model->updateParameter(2, 1);
    EXPECT_EQ(model->shownText(2), "On");
}

// A basic effect's Fade is a switch: what it stores is what it reads back.
TEST_F(ParameterEditor, ABasicFadeSwitchReadsBackWhatItStores) {
    use(EffectType::BASIC);
    const size_t fade = positionOf(N::Fade);
    // Goes on, off and on again, so a switch that sticks in either state fails.
    for (int v : {1, 0, 1}) {
        model->updateParameter(int64_t(fade), v);
        EXPECT_EQ(model->shownValue(fade), v);
        EXPECT_EQ(model->shownText(fade), v == 1 ? "On" : "Off");
    }
    // Percentages kept as hundredths read back whole.
    use(EffectType::RAINBOW);
    // 29 is a telling value: as a double, 0.29 * 100 comes out just under 29, so cutting off the
    // fraction would read back 28.
    model->updateParameter(int64_t(positionOf(N::Fade)), 29);
    EXPECT_EQ(model->shownValue(positionOf(N::Fade)), 29);
    use(EffectType::SPARKLER);
    for (N name : {N::FadeIn, N::FadeOut}) {
        model->updateParameter(int64_t(positionOf(name)), 29);
        EXPECT_EQ(model->shownValue(positionOf(name)), 29);
    }
}

TEST_F(ParameterEditor, AnEditClearsTheFavouriteMarkAndTellsTheEditor) {
    use(EffectType::CHASER);
    // Both counters are attached before the first edit, so the ignored one is observed too.
    CountedParameterReloads reloads(*model);
    CountedColorChanges modified(*engine);
    pm.currentLayer->setIsFavorite(true);
    model->updateParameter(5, 10);  // past the list: nothing at all
    EXPECT_TRUE(pm.currentLayer->isFavorite());
    // Neither count can be negative, so a sum of 0 means that both are 0.
    EXPECT_EQ(reloads.count + modified.count, 0);
    // One valid edit must cause exactly one page reload and one change notice, besides clearing
    // the mark.
    model->updateParameter(0, 40);
    EXPECT_EQ(model->shownText(0), "40%");
    EXPECT_FALSE(pm.currentLayer->isFavorite());
    EXPECT_EQ(reloads.count, 1);
    EXPECT_EQ(modified.count, 1);
}

}  // namespace
}  // namespace PlendraTest
