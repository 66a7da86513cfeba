#pragma once

#include <QImage>
#include <QSize>
#include <QStaticText>
#include <QString>
#include <functional>
#include <string>
#include <unordered_map>

#include "Canvas/FixtureModel.h"
#include "Canvas/FixtureSnapGridView.h"

class QPainter;

namespace Plendra {

// Paints the snap grid, every fixture view and its label into one transparent
// image of the window's size, at the screen's pixel ratio.
class FixtureImageRenderer {
public:
    struct Label {
        bool patched = false;
        int address = 0;  // counted from 0
        std::string name;
    };

    explicit FixtureImageRenderer(FixtureModel& model) : m_model(model) {}

    void setSize(QSize size, qreal devicePixelRatio = 1.0);
    // Draws the image and hands it to `imageReady`.
    void updateFixturesImage();
    const QImage& image() const { return m_image; }

    // First line of a label: "#2 [001]" or "[-]".
    static std::string labelFirstLine(int selectionPosition, const Label& label);

    bool showSnapGrid = false;
    bool showLabel = true;
    bool showMiniView = false;
    double currentZoom = 1.0;
    double fixtureFrameHeight = 700;
    const FixtureSnapGridView* grid = nullptr;
    // The stored fixture's label; none installed, or an empty answer, gives "[-]".
    std::function<Label(const FixtureModel::Entry&)> labelOf;
    std::function<void(const QImage&)> imageReady;

private:
    void drawSnapGrid(QPainter& p) const;
    void drawFixture(QPainter& p, const TessaroTouchMoveView& v) const;
    void drawBar(QPainter& p, const TessaroTouchMoveView& v) const;
    void drawLabel(QPainter& p, const FixtureModel::Entry& e, int position) const;
    double selectedLineWidth() const { return currentZoom >= 1 ? 3.0 : 3.0 * currentZoom; }

    // Laid-out label texts, kept while the font stays; bounded.
    const QStaticText& staticText(const QString& text) const;

    FixtureModel& m_model;
    mutable std::unordered_map<QString, QStaticText> m_texts;
    double m_textFontSize = 0;
    QImage m_image;
    QSize m_size{1280, 800};
    qreal m_ratio = 1.0;
};

}  // namespace Plendra
