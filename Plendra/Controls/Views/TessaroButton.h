#pragma once

#include "Controls/Views/TessaroTintButton.h"

namespace Plendra {

// The app's main button: a border drawn through a mask once asked for, and a
// title and image placed by hand.
class TessaroButton : public TessaroTintButton {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderSize READ borderSize WRITE setBorderSize)
    Q_PROPERTY(bool usesBorder MEMBER m_usesBorder)
    Q_PROPERTY(bool useCustomLabel MEMBER m_useCustomLabel)
    Q_PROPERTY(bool useImage MEMBER m_useImage)
    Q_PROPERTY(bool centerImage MEMBER m_centerImage WRITE setCenterImage)
    Q_PROPERTY(QString tessaroTitle READ tessaroTitle WRITE setTessaroTitle)
    Q_PROPERTY(double imageWidthPoints MEMBER m_imageWidth WRITE setImageWidthPoints)
    Q_PROPERTY(double imageXPoint MEMBER m_imageX WRITE setImageXPoint)
    Q_PROPERTY(double imageYPercentage MEMBER m_imageYPercentage)
    Q_PROPERTY(double imageHeightPoints MEMBER m_imageHeight WRITE setImageHeightPoints)
    Q_PROPERTY(double gapBetweenLabelAndImage MEMBER m_gap WRITE setGapBetweenLabelAndImage)
public:
    explicit TessaroButton(QWidget* parent = nullptr);

    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor& c);
    double borderSize() const { return m_borderSize; }
    void setBorderSize(double s);
    // The layer border set by the border setters: none until one is set.
    double layerBorderWidth() const { return m_layerBorder; }
    bool borderDrawn() const { return m_usesBorder; }
    void setCenterImage(bool on);
    QString tessaroTitle() const { return m_title; }
    // The title of the normal state.
    void setTessaroTitle(const QString& title);
    void setImageWidthPoints(double v);
    void setImageXPoint(double v);
    void setImageHeightPoints(double v);
    void setGapBetweenLabelAndImage(double v);

    void layoutSubviews() override;
    QRectF placedImageRect() const { return m_imageRect; }
    QRectF placedTitleRect() const { return m_titleRect; }
    bool titleLeftAligned() const { return m_useCustomLabel; }

    // Rounds only the chosen corners (1 top left, 2 top right, 4 bottom left, 8 bottom right).
    void applyRoundedCorners(int corners);
    int cornerMask() const { return m_cornerMask; }

protected:
    void paintEvent(QPaintEvent*) override;
    void drawContent(QPainter& p) override;
    QRectF imageRect() const override;
    QRectF titleRect() const override;

    QRectF sideImageRect() const;

    QColor m_borderColor = Qt::black;
    double m_borderSize = 2;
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
    int m_cornerMask = -1;
};

}  // namespace Plendra
