#pragma once

#include <QColor>
#include <QStringList>
#include <QWidget>

namespace Plendra {

// A plain segmented control with rounded corners and never a border (the
// border properties are kept for whoever sets them but draw nothing).
class TessaroSegmentedControl : public QWidget {
    Q_OBJECT
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool borderMask READ borderMask WRITE setBorderMask)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(double borderSize READ borderSize WRITE setBorderSize)
public:
    explicit TessaroSegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);

    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r);
    void setBorderColor(const QColor& c);
    void setBorderSize(double s);
    int selectedSegmentIndex() const { return m_selected; }
    void setSelectedSegmentIndex(int i);
    // The border width the control draws with: always 0.
    double drawnBorderWidth() const { return 0; }

    // Set by key, as the interface files set them.
    bool borderMask() const { return m_borderMask; }
    void setBorderMask(bool v) { m_borderMask = v; }
    QColor borderColor() const { return m_borderColor; }
    double borderSize() const { return m_borderSize; }
signals:
    void valueChanged();

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QStringList m_titles;
    int m_selected = -1;
    double m_cornerRadius = 10;
    bool m_borderMask = false;
    QColor m_borderColor = Qt::green;
    double m_borderSize = 8;
};

}  // namespace Plendra
