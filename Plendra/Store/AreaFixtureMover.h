#pragma once

namespace Plendra {

class TessaroArea;

// The fixture properties: told of a new area, and moving the selected fixtures into it.
class AreaFixtureMover {
public:
    virtual ~AreaFixtureMover() = default;
    virtual void newArea() = 0;
    virtual void moveSelectedFixturesToArea(TessaroArea* area) = 0;
};

}  // namespace Plendra
