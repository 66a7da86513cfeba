#include "Platform/ListenerSlot.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace {

struct Ear {
    int told = 0;
};

struct Owner {
    Platform::ListenerSlot<Ear> ears;
};

TEST(ListenerSlot, LastAttachedAnswersAndHandsBackOnceItGoes) {
    Owner owner;
    Ear first, second;
    EXPECT_EQ(owner.ears.get(), nullptr);
    Platform::ListenerSlot<Ear>::Registration a(owner.ears, first);
    {
        Platform::ListenerSlot<Ear>::Registration b(owner.ears, second);
        EXPECT_EQ(owner.ears.get(), &second);
    }
    EXPECT_EQ(owner.ears.get(), &first);
}

// A registration ends on the slot it was made on: a copy of the owner must not keep
// pointers that no registration will ever take back.
TEST(ListenerSlot, CopiesStartEmptyAndAssignmentKeepsItsOwnListeners) {
    Ear ear, other;
    std::optional<Owner> copy;
    Owner kept;
    Platform::ListenerSlot<Ear>::Registration own(kept.ears, other);
    {
        Owner original;
        Platform::ListenerSlot<Ear>::Registration r(original.ears, ear);
        copy.emplace(original);
        kept = original;
        EXPECT_EQ(original.ears.get(), &ear);
    }
    EXPECT_EQ(copy->ears.get(), nullptr);
    EXPECT_EQ(kept.ears.get(), &other);
}

// A view may let go of its registration after the model it listened to is gone (quit's
// teardown, a model replaced under it): letting go then must touch nothing.
TEST(ListenerSlot, RegistrationEndingAfterItsSlotTouchesNothing) {
    Ear ear, other;
    auto owner = std::make_unique<Owner>();
    std::optional<Platform::ListenerSlot<Ear>::Registration> late, kept;
    late.emplace(owner->ears, other);
    kept.emplace(owner->ears, ear);
    owner.reset();
    late.reset();
    // A new owner, perhaps at the same place, keeps the same listener when the registration
    // that outlived the old slot ends.
    owner = std::make_unique<Owner>();
    Platform::ListenerSlot<Ear>::Registration fresh(owner->ears, ear);
    kept.reset();
    EXPECT_EQ(owner->ears.get(), &ear);
}

}  // namespace
