/*
 * Keeps two stacks of actions; what an action registers while it runs goes on the opposite stack,
 * which is how an undo becomes redoable and the reverse.
 */
#include "Platform/UndoManager.h"

#include <utility>

namespace Platform {

void UndoManager::registerUndo(Action action) {
    if (!action) return;
    switch (m_mode) {
        case Mode::Undoing:
            m_redo.push_back(std::move(action));
            break;
        case Mode::Redoing:
            m_undo.push_back(std::move(action));
            break;
        case Mode::Normal:
            m_undo.push_back(std::move(action));
            // After a new change the undone actions no longer fit the current state.
            m_redo.clear();
            break;
    }
}

void UndoManager::undo() {
    if (m_undo.empty() || m_mode != Mode::Normal) return;
    Action action = std::move(m_undo.back());
    // Popped before it runs, so the action may itself clear both stacks.
    m_undo.pop_back();
    m_mode = Mode::Undoing;
    action();
    m_mode = Mode::Normal;
}

void UndoManager::redo() {
    if (m_redo.empty() || m_mode != Mode::Normal) return;
    Action action = std::move(m_redo.back());
    m_redo.pop_back();
    m_mode = Mode::Redoing;
    action();
    m_mode = Mode::Normal;
}

void UndoManager::removeAllActions() {
    m_undo.clear();
    m_redo.clear();
}

}  // namespace Platform
