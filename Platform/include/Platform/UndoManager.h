#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace Platform {

// An undo history. An action registered while undoing becomes a redo; one
// registered while redoing becomes an undo again; any other registration
// clears the redo side. No limit on the number of levels.
class UndoManager {
public:
    using Action = std::function<void()>;

    void registerUndo(Action action);
    // Each performs the latest action of its side; nothing with an empty side.
    void undo();
    void redo();

    bool canUndo() const { return !m_undo.empty(); }
    bool canRedo() const { return !m_redo.empty(); }
    bool isUndoing() const { return m_mode == Mode::Undoing; }
    bool isRedoing() const { return m_mode == Mode::Redoing; }
    size_t undoCount() const { return m_undo.size(); }
    void removeAllActions();

private:
    enum class Mode { Normal, Undoing, Redoing };
    std::vector<Action> m_undo;
    std::vector<Action> m_redo;
    Mode m_mode = Mode::Normal;
};

}  // namespace Platform
