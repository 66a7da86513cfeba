#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <array>
#include <map>

#include "Controls/Views/SegmentGlowLayer.h"
#include "Ground/CanvasGeometry.h"

class QPainter;

namespace Plendra {

// The styled segmented control: gradient segment backgrounds with a solid
// divider once a colour or border size is set, per-state title fonts, a glow
// ring around the selected segment, a height 1.3 times taller on the largest
// tablet, and a mode in which tapping the selected segment again reports it.
class ORBSegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString UID READ UID WRITE setUID)
    Q_PROPERTY(double height READ segmentHeight WRITE setHeight)
    Q_PROPERTY(bool borderMask READ borderMask WRITE setBorderMask)
    Q_PROPERTY(bool multilinesMode READ multilinesMode WRITE setMultilinesMode)
    Q_PROPERTY(bool reselectableMode READ reselectableMode WRITE setReselectableMode)
    Q_PROPERTY(QColor onTopGradientColor READ onTopGradientColor WRITE setOnTopGradientColor)
    Q_PROPERTY(QColor onBotGradientColor READ onBotGradientColor WRITE setOnBotGradientColor)
    Q_PROPERTY(QColor offTopGradientColor READ offTopGradientColor WRITE setOffTopGradientColor)
    Q_PROPERTY(QColor offBotGradientColor READ offBotGradientColor WRITE setOffBotGradientColor)
    Q_PROPERTY(QString offFontFamily READ offFontFamily WRITE setOffFontFamily)
    Q_PROPERTY(double offFontSize READ offFontSize WRITE setOffFontSize)
    Q_PROPERTY(QColor offFontColor READ offFontColor WRITE setOffFontColor)
    Q_PROPERTY(QString onFontFamily READ onFontFamily WRITE setOnFontFamily)
    Q_PROPERTY(double onFontSize READ onFontSize WRITE setOnFontSize)
    Q_PROPERTY(QColor onFontColor READ onFontColor WRITE setOnFontColor)
    Q_PROPERTY(QColor glowColor READ glowColor WRITE setGlowColor)
    Q_PROPERTY(double glowSize READ glowSize WRITE setGlowSize)
    Q_PROPERTY(double glowOpacity READ glowOpacity WRITE setGlowOpacity)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderSize READ borderSize WRITE setBorderSize)
    Q_PROPERTY(double borderSizeInternal READ borderSizeInternal WRITE setBorderSizeInternal)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
public:
    explicit ORBSegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    int count() const { return int(m_titles.size()); }
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    QStringList titles() const { return m_titles; }

    // A segment's image in place of its title, centred at its own size.
    void setImageForSegment(const QImage& image, int segment);
    QImage imageForSegment(int segment) const;

    double segmentHeight() const { return m_height; }
    // Stored, then applyHeight.
    void setHeight(double h);
    // Grows or shrinks about the centre to `height`, 1.3 times it (and stored so) on the
    // largest tablet.
    void applyHeight();
    // The screen's longer side the height is chosen for; the primary screen's unless set.
    void setScreenLongSide(double side) { m_screenLongSide = side; }

    void setOnTopGradientColor(const QColor& c);
    void setOnBotGradientColor(const QColor& c);
    void setOffTopGradientColor(const QColor& c);
    void setOffBotGradientColor(const QColor& c);
    void setOffFontFamily(const QString& f);
    void setOffFontSize(double s);
    void setOffFontColor(const QColor& c);
    void setOnFontFamily(const QString& f);
    void setOnFontSize(double s);
    void setOnFontColor(const QColor& c);
    void setGlowColor(const QColor& c);
    void setGlowSize(double s);
    void setGlowOpacity(double o);
    void setBorderColor(const QColor& c);
    void setBorderSize(double s);
    void setBorderSizeInternal(double s);

    // The title fonts and colours of the normal and selected states.
    void applyTitleAttributes();
    // makeSegmentImages, then the gradients as the two states' backgrounds and the bar as the
    // divider.
    void applySegmentImages();
    // From the current size and colours.
    void makeSegmentImages();
    // A width × height image, top to bottom from `top` to `bottom`; a null image for no size.
    static QImage verticalGradientImage(const QColor& top, const QColor& bottom, double width,
                                        double height);
    const QImage& onGradientImage() const { return m_onImage; }
    const QImage& offGradientImage() const { return m_offImage; }
    const QImage& borderImage() const { return m_borderImage; }
    // Remakes the glow around the selected segment in the parent, and the selected title's
    // shadow.
    void updateGlow();
    // In the parent once there is one; null before the first updateGlow.
    SegmentGlowLayer* glowLayer() const { return m_glowLayer; }

    // The glow ring's rectangle in the parent's coordinates; empty with no selection.
    CanvasRect glowRect() const;
    bool glowVisible() const;
    bool hasSegmentImages() const { return !m_onImage.isNull(); }
    // The font a state's titles use: the family if it exists, else the system font.
    QFont titleFont(bool selected) const;
    CanvasRect titleRect(int segment) const;
    // Where a segment's image is centred: 0.6 of the segment.
    CanvasRect imageRect(int segment) const;
    // Whether a title shows its shadow: each one reading as the selected title, after a glow
    // update (none in multi-line mode after a layout pass).
    bool titleShadowShown(int segment) const {
        return m_titleShadows && m_titles.value(segment) == m_shadowedTitle;
    }

    // Set by key, as the interface files set them.
    QString UID() const { return m_uid; }
    void setUID(const QString& v) { m_uid = v; }
    bool borderMask() const { return m_borderMask; }
    void setBorderMask(bool v) { m_borderMask = v; }
    bool multilinesMode() const { return m_multilines; }
    void setMultilinesMode(bool v) { m_multilines = v; }
    bool reselectableMode() const { return m_reselectable; }
    void setReselectableMode(bool v) { m_reselectable = v; }
    QColor onTopGradientColor() const { return m_onTop; }
    QColor onBotGradientColor() const { return m_onBot; }
    QColor offTopGradientColor() const { return m_offTop; }
    QColor offBotGradientColor() const { return m_offBot; }
    QString offFontFamily() const { return m_offFamily; }
    double offFontSize() const { return m_offSize; }
    QColor offFontColor() const { return m_offColor; }
    QString onFontFamily() const { return m_onFamily; }
    double onFontSize() const { return m_onSize; }
    QColor onFontColor() const { return m_onColor; }
    QColor glowColor() const { return m_glowColor; }
    double glowSize() const { return m_glowSize; }
    double glowOpacity() const { return m_glowOpacity; }
    QColor borderColor() const { return m_borderColor; }
    double borderSize() const { return m_borderSize; }
    double borderSizeInternal() const { return m_borderInternal; }
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double v) { m_cornerRadius = v; }
signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

    void showEvent(QShowEvent*) override;

private:
    void layoutSubviews();
    int segmentAt(QPointF p) const;
    void drawTitleShadow(QPainter& p, const QRectF& box, int flags, const QFont& font,
                         const QString& text) const;
    struct TitleAttributes {
        QFont font;
        QColor colour;
    };

    QStringList m_titles;
    int m_selected = -1;
    int m_pressed = -1;
    QString m_uid;
    double m_height = 29;
    double m_screenLongSide = 0;
    bool m_borderMask = false;
    bool m_multilines = false;
    bool m_reselectable = false;
    QColor m_onTop = Qt::white;
    QColor m_onBot = Qt::gray;
    QColor m_offTop = Qt::gray;
    QColor m_offBot = Qt::black;
    QString m_offFamily = QStringLiteral("SanFranciscoDisplay-Regular");
    double m_offSize = 13;
    QColor m_offColor = Qt::lightGray;
    QString m_onFamily = QStringLiteral("SanFranciscoDisplay-Regular");
    double m_onSize = 13;
    QColor m_onColor = Qt::white;
    QColor m_glowColor = Qt::white;
    double m_glowSize = 30;
    double m_glowOpacity = 0.5;
    QColor m_borderColor = Qt::black;
    double m_borderSize = 2;
    double m_borderInternal = 2;
    double m_cornerRadius = 4;
    QImage m_onImage;
    QImage m_offImage;
    QImage m_borderImage;
    // Set by applyTitleAttributes: normal, then selected.
    std::array<TitleAttributes, 2> m_titleAttributes;
    bool m_titleAttributesApplied = false;
    std::map<int, QImage> m_segmentImages;
    QPointer<SegmentGlowLayer> m_glowLayer;
    QString m_shadowedTitle;
    bool m_titleShadows = false;
};

}  // namespace Plendra
