#pragma once

#include "Presentation/TipsViewModel.h"

namespace Plendra {

struct TipRect {
    double x = 0, y = 0, width = 0, height = 0;
    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    bool operator==(const TipRect&) const = default;
};

struct TipPoint {
    double x = 0, y = 0;
    bool operator==(const TipPoint&) const = default;
};

struct TipSize {
    double width = 0, height = 0;
    bool operator==(const TipSize&) const = default;
};

// Where a tip's bubble goes: the bubble lies on the side opposite its arrow so the
// arrow points back at the marker, and is pushed back onto the screen when needed.
class TipGeometry {
public:
    struct Content {
        double padding = 27;
        TipSize icon;   // the expanded icon
        TipSize title;  // measured title and text, rounded up
        TipSize text;
        double spaceBetweenTexts = 7;
        double maxWidth = 360;
        double maxHeight = 220;
        double screenWidth = 0;
    };
    struct ContentLayout {
        TipRect titleFrame, textFrame;
        TipSize bubble;           // W x H
        double scrollHeight = 0;  // the text scrolls when this exceeds H
    };
    struct Expanded {
        TipRect frameExpanded;
        TipRect frameView;
        TipPoint centerArrowExtended;
    };

    static ContentLayout layoutContent(const Content& content);
    // The arrow's centre on the collapsed marker of size w x h, in the marker's coordinates.
    static TipPoint collapsedArrowCenter(TipArrowDirection direction, double w, double h);
    // R the marker's frame, W x H the bubble.
    static Expanded computeExpandedFrames(TipArrowDirection direction, const TipRect& marker,
                                          TipSize bubble, double padding);
    static void keepOnScreen(Expanded& expanded, const TipRect& screen);
};

}  // namespace Plendra
