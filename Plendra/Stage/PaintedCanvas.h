#pragma once

namespace Plendra {

// The canvas the painter draws: it renders one image of the fixtures, on the main thread.
class PaintedCanvas {
public:
    virtual void render() = 0;

protected:
    ~PaintedCanvas() = default;
};

}  // namespace Plendra
