#pragma once

namespace Plendra {

// Hears that the canvas's tool mode changed (the canvas screen's tool bar).
class ToolModeListener {
public:
    virtual void updateMode() = 0;

protected:
    ~ToolModeListener() = default;
};

}  // namespace Plendra
