#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Ground/EffectParameterName.h"
#include "Ground/ListenerSlot.h"

namespace Plendra {

class EffectEngine;
class ProjectManager;

enum class ParameterStyle { percent = 0, choice = 1, toggle = 2, segments = 3 };

// The parameter page of the effect editor: the current effect's own list of
// parameters, how each is shown, and every edit written at once into the
// effect and its stored layer.
class EffectParameterEditorViewModel {
public:
    explicit EffectParameterEditorViewModel(EffectEngine& engine,
                                            ProjectManager* projectManager = nullptr);

    // The parameter page shown (the one attached last answers).
    class Listener {
    public:
        virtual void reloadCollectionViewClosure() = 0;

    protected:
        ~Listener() = default;
    };
    [[nodiscard]] ListenerSlot<Listener>::Registration attach(Listener& page) {
        return {m_listeners, page};
    }
    Listener* listener() const { return m_listeners.get(); }

    std::vector<EffectParameterName> parameterNames() const;
    ParameterStyle style(size_t position) const;
    // The effect's value; a curve's phasing at half what is stored.
    int64_t shownValue(size_t position) const;
    // "40%", the choice's text, "On"/"Off" or the segment number.
    std::string shownText(size_t position) const;
    // The patterns for a basic effect, the curve shapes for every other.
    std::vector<std::string> choiceTexts() const;
    bool currentIsBasic() const;

    // A position outside the list changes nothing.
    void updateParameter(int64_t position, int64_t value);

private:
    bool halvesPhasing(EffectParameterName name) const;

    EffectEngine& m_engine;
    ProjectManager* m_projectManager;
    ListenerSlot<Listener> m_listeners;
};

}  // namespace Plendra
