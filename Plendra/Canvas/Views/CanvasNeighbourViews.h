#pragma once

#include <string>

class QString;
class QWidget;

namespace Plendra {

class FixtureArrangerViewController;

// The other screens' views the canvas keeps up to date: the fixture group bar and the fixture
// properties popover follow its selection, the phone's scene bar names its scene and area, the area
// list takes the rows its height holds, and the other screens' editors it opens are handed what
// they need. The shell, which knows those screens, implements it; the canvas knows only this face.
class CanvasNeighbourViews {
public:
    virtual ~CanvasNeighbourViews() = default;
    // The selection changed; `any`: some fixture is selected.
    virtual void selectionChanged(bool any) = 0;
    // The warp box shows or hides over the selection.
    virtual void warpShown(bool shown) = 0;
    // The design screen shows again: the fixtures' properties belong to the fixtures screen.
    virtual void designScreenShown() = 0;
    virtual void sceneNameShown(const std::string& name) = 0;
    virtual void areaNameShown(const std::string& name) = 0;
    // The tablet's area list in `container` shows `rows` rows.
    virtual void areaListFits(QWidget* container, int rows) = 0;
    // The selected fixtures take the shape (0 round, 1 square) through the fixture properties.
    virtual void shapeChosen(int shape) = 0;
    // An editor of another screen about to show from the canvas: it is handed the canvas as
    // its delegates.
    virtual void prepare(FixtureArrangerViewController& canvas, const QString& id,
                         QWidget* destination) = 0;
};

}  // namespace Plendra
