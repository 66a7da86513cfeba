#pragma once

#include <cstdint>

namespace Plendra {

// The canvas showing the open project: its fixture views made when a project opens or is
// created, the area chosen shown, and a renamed area's name.
class ProjectCanvas {
public:
    virtual void loadProjectViews() = 0;
    virtual void updateArea(int64_t index) = 0;
    virtual void editedAreaName() = 0;

protected:
    ~ProjectCanvas() = default;
};

}  // namespace Plendra
