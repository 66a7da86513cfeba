#pragma once

#include <string>

#include "Ground/ListenerSlot.h"

namespace Plendra {

// The names on the phone's scene and area buttons; the canvas writes them and
// calls the matching callback.
class SceneOptionsViewModelPhone {
public:
    static SceneOptionsViewModelPhone& shared();

    // The phone's scene options bar while one is shown.
    class Bar {
    public:
        virtual void updateScene() = 0;
        virtual void updateArea() = 0;

    protected:
        ~Bar() = default;
    };
    [[nodiscard]] ListenerSlot<Bar>::Registration attach(Bar& bar) { return {m_bars, bar}; }

    std::string sceneName = "Scene 1";
    std::string areaName = "Global";

    void setSceneName(const std::string& name);
    void setAreaName(const std::string& name);

private:
    ListenerSlot<Bar> m_bars;
};

}  // namespace Plendra
