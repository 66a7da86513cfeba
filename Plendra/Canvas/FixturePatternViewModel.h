#pragma once

#include <functional>

namespace Plendra {

class FixtureModel;
class FixturePainter;

enum class PatternType { CIRCLE = 0, X_LINE = 1, Y_LINE = 2, HORIZONTAL = 3, VERTICAL = 4 };

// Arranges the selected fixture views, in selection order, on a circle, in a
// line or on one centre line. One per canvas screen.
class FixturePatternViewModel {
public:
    FixturePatternViewModel(FixtureModel& model, FixturePainter& painter)
        : fixturePainter(painter), m_model(model) {}

    void arrangeFixturesInACircle();
    void arrangeFixturesInAHorizontalLine();
    void arrangeFixturesInAVerticalLine();
    void arrangeFixturesInXCoordinate();
    void arrangeFixturesInYCoordinate();

    PatternType patternType = PatternType::CIRCLE;
    std::function<void()> updatePattern;
    // The shared painter the canvas redraws with.
    FixturePainter& fixturePainter;
    // The canvas zoom the line gaps scale with.
    double currentZoom = 1.0;

private:
    void arrangeInLine(bool horizontal);

    FixtureModel& m_model;
};

}  // namespace Plendra
