#include "Platform/ListenerSlot.h"

#include <gtest/gtest.h>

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

}  // namespace
