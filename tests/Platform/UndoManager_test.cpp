/*
 * Checks undo and redo through a setter that registers its own inverse: undo and redo both run
 * Counter::set again, so the action registered during one is what the other runs next.
 */
#include "Platform/UndoManager.h"

#include <gtest/gtest.h>

namespace {

// A value with an undoable setter that registers its own inverse.
struct Counter {
    Platform::UndoManager undo;
    int value = 0;
    void set(int v) {
        int old = value;
        value = v;
        // old is held by value, so each action restores the value from before its own change.
        undo.registerUndo([this, old] { set(old); });
    }
};

TEST(UndoManager, UndoAndRedoAlternateAndANewChangeEndsRedo) {
    Counter c;
    c.undo.undo();  // empty: nothing
    c.undo.redo();
    c.set(1);
    c.set(2);
    c.undo.undo();
    EXPECT_EQ(c.value, 1);
    c.undo.undo();
    EXPECT_EQ(c.value, 0);
    EXPECT_FALSE(c.undo.canUndo());
    for (int i = 0; i < 3; ++i) {
        c.undo.redo();
        EXPECT_EQ(c.value, 1);
        c.undo.undo();
        EXPECT_EQ(c.value, 0);
    }
    c.undo.redo();
    c.set(5);
    EXPECT_FALSE(c.undo.canRedo());
    c.undo.redo();
    EXPECT_EQ(c.value, 5);
    c.undo.removeAllActions();
    c.undo.undo();
    EXPECT_EQ(c.value, 5);
}

}  // namespace
