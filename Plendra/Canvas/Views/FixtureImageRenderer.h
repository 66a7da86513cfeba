#pragma once

#include <QFont>
#include <QImage>
#include <QPointF>
#include <QSize>
#include <QString>
#include <functional>
#include <string>
#include <tuple>
#include <unordered_map>

#include "Effects/FixtureModel.h"
#include "Effects/FixtureSnapGridView.h"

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
    // A matrix or bar with its cells, turned about its centre by its angle.
    void drawTurned(QPainter& p, const TessaroTouchMoveView& v) const;
    void drawLabel(QPainter& p, const FixtureModel::Entry& e, int position) const;
    double selectedLineWidth() const { return currentZoom >= 1 ? 3.0 : 3.0 * currentZoom; }

    // A label drawn once and copied while its look stays: laying text out
    // costs far more than copying its pixels.
    struct LabelSprite {
        QImage image;
        QPointF offset;  // of the image from the label box's corner
    };
    LabelSprite makeLabel(const QFont& font, const QString& first, const QString& name, double w,
                          double h, float alpha) const;

    FixtureModel& m_model;
    mutable std::unordered_map<QString, LabelSprite> m_sprites;
    mutable std::tuple<double, double, double, float, QString> m_spriteLook;
    double m_textFontSize = 0;
    QImage m_image;
    QImage m_spare;  // the image handed out before m_image
    QSize m_size{1280, 800};
    qreal m_ratio = 1.0;
};

}  // namespace Plendra
