/*
 * Checks the identifier tables by size and exact lookup, raw-number conversions at and beyond
 * their limits, and the tips model through a small tip that reports its own touches.
 */
#include "Shell/ShellIdentifiers.h"

#include <gtest/gtest.h>

#include <set>

#include "Presentation/TipsViewModel.h"
#include "Shell/ConnectionErrors.h"

using namespace Plendra;

TEST(ShellIdentifiers, TablesAreExactAndCaseSensitive) {
    EXPECT_EQ(cellIdentifiers().size(), 70u);
    EXPECT_EQ(segueIdentifiers().size(), 56u);
    // A set drops duplicates, so an equal count proves the 70 names distinct.
    EXPECT_EQ(std::set<std::string>(cellIdentifiers().begin(), cellIdentifiers().end()).size(),
              70u);
    EXPECT_TRUE(isCellIdentifier("EffectTimeCell"));
    EXPECT_TRUE(isCellIdentifier("effectTimeCell"));
    EXPECT_FALSE(isCellIdentifier("effecttimecell"));
    EXPECT_TRUE(isSegueIdentifier("BackToFixtureProperty"));
    EXPECT_FALSE(isSegueIdentifier("BackToFixturePropertySegue"));
    EXPECT_TRUE(isSegueIdentifier(kInfoDeviceSegue));
    EXPECT_TRUE(isSegueIdentifier(kBackToProjectViewSegue));
}

TEST(ShellIdentifiers, RawValuesOfSmallEnumerations) {
    EXPECT_FALSE(addFixtureTypeFromRaw(0));
    EXPECT_FALSE(addFixtureTypeFromRaw(6));
    EXPECT_EQ(addFixtureTypeFromRaw(3), AddFixtureType::MATRIX);
    for (uint16_t raw = 1; raw <= 5; ++raw)
        EXPECT_EQ(addFixtureTypeRaw(*addFixtureTypeFromRaw(raw)), raw);
    EXPECT_FALSE(tipArrowDirectionFromRaw(4));
    EXPECT_EQ(tipArrowDirectionFromRaw(3), TipArrowDirection::Left);
    EXPECT_EQ(qorErrorTypeFromRaw(36), QorErrorType::Qor_Error_Qor_FirmwareTooOld);
    // 19 is refused although 36 is valid: the raw values have gaps, so a range check would not do.
    EXPECT_FALSE(qorErrorTypeFromRaw(19));
}

namespace {
struct Tip : TipHandle {
    TipsViewModel& model;
    bool expanded = false;
    explicit Tip(TipsViewModel& m) : model(m) {}
    void toggle() override {
        // The model is told before the flag flips, so during this call expanded still holds the
        // old state.
        model.tipTouched(*this);
        expanded = !expanded;
    }
};
}  // namespace

TEST(TipsViewModel, AtMostOneTipIsOpen) {
    TipsViewModel model;
    Tip a(model), b(model);
    a.toggle();
    EXPECT_EQ(model.currentTip, &a);
    // The model can change a's flag only through a.toggle(), so tipTouched is entered again for a
    // while b's call is still running.
    b.toggle();
    EXPECT_FALSE(a.expanded);
    EXPECT_TRUE(b.expanded);
    EXPECT_EQ(model.currentTip, &b);
    b.toggle();
    EXPECT_EQ(model.currentTip, nullptr);
}
