#pragma once

#include <functional>
#include <utility>

namespace Plendra {

class FixtureModel;
class FixturePainter;

enum class PatternType { CIRCLE = 0, X_LINE = 1, Y_LINE = 2, HORIZONTAL = 3, VERTICAL = 4 };

// Arranges the selected fixture views, in selection order, on a circle, in a
// line or on one centre line. One per canvas screen.
class FixturePatternViewModel {
public:
    // The canvas's set-up gives updatePattern (null: nothing follows an arrangement).
    FixturePatternViewModel(FixtureModel& model, FixturePainter& painter,
                            std::function<void()> updatePattern)
        : updatePattern(std::move(updatePattern)), fixturePainter(painter), m_model(model) {}

    void arrangeFixturesInACircle();
    void arrangeFixturesInAHorizontalLine();
    void arrangeFixturesInAVerticalLine();
    void arrangeFixturesInXCoordinate();
    void arrangeFixturesInYCoordinate();

    PatternType patternType = PatternType::CIRCLE;
    const std::function<void()> updatePattern;
    // The shared painter the canvas redraws with.
    FixturePainter& fixturePainter;
    // The canvas zoom the line gaps scale with.
    double currentZoom = 1.0;

private:
    void arrangeInLine(bool horizontal);

    FixtureModel& m_model;
};

}  // namespace Plendra
