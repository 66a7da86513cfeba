#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

#include "Ground/CanvasGeometry.h"

namespace Plendra {

// The styled segmented control: gradient segment backgrounds with a solid
// divider once a colour or border size is set, per-state title fonts, a glow
// ring around the selected segment, a height 1.3 times taller on the largest
// tablet, and a mode in which tapping the selected segment again reports it.
class ORBSegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString UID MEMBER m_uid)
    Q_PROPERTY(double height READ segmentHeight WRITE setHeight)
    Q_PROPERTY(bool borderMask MEMBER m_borderMask)
    Q_PROPERTY(bool multilinesMode MEMBER m_multilines)
    Q_PROPERTY(bool reselectableMode MEMBER m_reselectable)
    Q_PROPERTY(QColor onTopGradientColor MEMBER m_onTop WRITE setOnTopGradientColor)
    Q_PROPERTY(QColor onBotGradientColor MEMBER m_onBot WRITE setOnBotGradientColor)
    Q_PROPERTY(QColor offTopGradientColor MEMBER m_offTop WRITE setOffTopGradientColor)
    Q_PROPERTY(QColor offBotGradientColor MEMBER m_offBot WRITE setOffBotGradientColor)
    Q_PROPERTY(QString offFontFamily MEMBER m_offFamily WRITE setOffFontFamily)
    Q_PROPERTY(double offFontSize MEMBER m_offSize WRITE setOffFontSize)
    Q_PROPERTY(QColor offFontColor MEMBER m_offColor WRITE setOffFontColor)
    Q_PROPERTY(QString onFontFamily MEMBER m_onFamily WRITE setOnFontFamily)
    Q_PROPERTY(double onFontSize MEMBER m_onSize WRITE setOnFontSize)
    Q_PROPERTY(QColor onFontColor MEMBER m_onColor WRITE setOnFontColor)
    Q_PROPERTY(QColor glowColor MEMBER m_glowColor WRITE setGlowColor)
    Q_PROPERTY(double glowSize MEMBER m_glowSize WRITE setGlowSize)
    Q_PROPERTY(double glowOpacity MEMBER m_glowOpacity WRITE setGlowOpacity)
    Q_PROPERTY(QColor borderColor MEMBER m_borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderSize MEMBER m_borderSize WRITE setBorderSize)
    Q_PROPERTY(double borderSizeInternal MEMBER m_borderInternal WRITE setBorderSizeInternal)
    Q_PROPERTY(double cornerRadius MEMBER m_cornerRadius)
public:
    explicit ORBSegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    int count() const { return int(m_titles.size()); }
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int index);
    QStringList titles() const { return m_titles; }

    double segmentHeight() const { return m_height; }
    void setHeight(double h);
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

    // The glow ring's rectangle in the parent's coordinates; empty with no selection.
    CanvasRect glowRect() const;
    bool glowVisible() const { return m_selected >= 0 && m_glowMade; }
    bool hasSegmentImages() const { return m_imagesMade; }
    // The font a state's titles use: the family if it exists, else the system font.
    QFont titleFont(bool selected) const;
    CanvasRect titleRect(int segment) const;

signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    void applySegmentImages();
    void updateGlow();
    int segmentAt(QPointF p) const;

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
    bool m_imagesMade = false;
    bool m_glowMade = false;
};

}  // namespace Plendra
