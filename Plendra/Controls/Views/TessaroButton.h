/*
 * Holds the button's settings in three groups, border, placement and corners, which the layout and
 * the painting read. The properties let the border and placement settings be set by name as well
 * as by call. Some setters ask for a repaint; the ones written inline here only store, so their
 * change shows at the next layout or paint that comes for another reason.
 */
#pragma once

#include "Controls/Views/TessaroTintButton.h"

namespace Plendra {

// The app's main button: a border drawn through a mask once asked for, and a
// title and image placed by hand.
class TessaroButton : public TessaroTintButton {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderSize READ borderSize WRITE setBorderSize)
    Q_PROPERTY(bool usesBorder READ usesBorder WRITE setUsesBorder)
    Q_PROPERTY(bool useCustomLabel READ useCustomLabel WRITE setUseCustomLabel)
    Q_PROPERTY(bool useImage READ useImage WRITE setUseImage)
    Q_PROPERTY(bool centerImage READ centerImage WRITE setCenterImage)
    Q_PROPERTY(QString tessaroTitle READ tessaroTitle WRITE setTessaroTitle)
    Q_PROPERTY(double imageWidthPoints READ imageWidthPoints WRITE setImageWidthPoints)
    Q_PROPERTY(double imageXPoint READ imageXPoint WRITE setImageXPoint)
    Q_PROPERTY(double imageYPercentage READ imageYPercentage WRITE setImageYPercentage)
    Q_PROPERTY(double imageHeightPoints READ imageHeightPoints WRITE setImageHeightPoints)
    Q_PROPERTY(double gapBetweenLabelAndImage READ gapBetweenLabelAndImage WRITE
                   setGapBetweenLabelAndImage)
public:
    explicit TessaroButton(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& c);
    double borderSize() const { return m_borderSize; }
    void setBorderSize(double s);
    // The layer border set by the border setters: none until one is set.
    double layerBorderWidth() const { return m_layerBorder; }
    // Tells of the usesBorder stroke only; a layer border can show while this is false.
    bool borderDrawn() const { return m_usesBorder; }
    // Matters only while useImage is on.
    void setCenterImage(bool on);
    QString tessaroTitle() const { return m_title; }
    // The title of the normal state.
    void setTessaroTitle(const QString& title);
    void setImageWidthPoints(double v);
    // Also the margin kept free on the right of a custom label.
    void setImageXPoint(double v);
    void setImageHeightPoints(double v);
    // Counts only with useCustomLabel, where it parts the title from the image's right edge.
    void setGapBetweenLabelAndImage(double v);

    void layoutSubviews() override;
    // Null until layoutSubviews has run, unlike imageRect, which falls back to the base class's
    // place.
    QRectF placedImageRect() const { return m_imageRect; }
    QRectF placedTitleRect() const { return m_titleRect; }
    bool titleLeftAligned() const { return m_useCustomLabel; }

    // Rounds only the chosen corners (1 top left, 2 top right, 4 bottom left, 8 bottom right).
    void applyRoundedCorners(int corners);
    int cornerMask() const { return m_cornerMask; }

    // Set by key, as the interface files set them.
    bool usesBorder() const { return m_usesBorder; }
    void setUsesBorder(bool v) { m_usesBorder = v; }
    bool useCustomLabel() const { return m_useCustomLabel; }
    // The title's place changes with the next layout, its alignment with the next paint.
    void setUseCustomLabel(bool v) { m_useCustomLabel = v; }
    bool useImage() const { return m_useImage; }
    void setUseImage(bool v) { m_useImage = v; }
    bool centerImage() const { return m_centerImage; }
    double imageWidthPoints() const { return m_imageWidth; }
    double imageXPoint() const { return m_imageX; }
    double imageYPercentage() const { return m_imageYPercentage; }
    void setImageYPercentage(double v) { m_imageYPercentage = v; }
    double imageHeightPoints() const { return m_imageHeight; }
    double gapBetweenLabelAndImage() const { return m_gap; }

protected:
    void paintEvent(QPaintEvent*) override;
    void drawContent(QPainter& p) override;
    QRectF imageRect() const override;
    QRectF titleRect() const override;

    QRectF sideImageRect() const;

    QColor m_borderColor = Qt::black;
    double m_borderSize = 2;
    // Kept apart from m_borderSize, whose default of 2 shows no border by itself. Zero draws none.
    double m_layerBorder = 0;
    bool m_usesBorder = false;
    bool m_useCustomLabel = false;
    bool m_useImage = false;
    bool m_centerImage = false;
    QString m_title;
    double m_imageWidth = 20;
    double m_imageX = 10;
    double m_imageYPercentage = 0;
    double m_imageHeight = 20;
    double m_gap = 5;
    QRectF m_imageRect;
    QRectF m_titleRect;
    // Negative rounds all four corners by m_cornerRadius. From 0 up it is a mask: 0 makes all four
    // square, 3 rounds the top two.
    int m_cornerMask = -1;
};

}  // namespace Plendra
