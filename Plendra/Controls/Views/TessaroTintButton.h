#pragma once

#include <QColor>
#include <QPushButton>

namespace Plendra {

// A button whose image is painted in one tint, with its own title colour and
// rounded corners. Tint and title colour are applied at layout, the corner
// radius at once and at drawing.
class TessaroTintButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QColor changedTintColor READ changedTintColor WRITE setChangedTintColor)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius)
    Q_PROPERTY(bool usesTint READ usesTint WRITE setUsesTint)
public:
    explicit TessaroTintButton(QWidget* parent = nullptr);

    QColor changedTintColor() const { return m_tint; }
    void setChangedTintColor(const QColor& c);
    QColor buttonTextColor() const { return m_textColor; }
    void setButtonTextColor(const QColor& c);
    double cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(double r);
    bool usesTint() const { return m_usesTint; }

    void setSelectedLook();
    void setNormalLook();

    QColor backgroundColor() const { return m_background; }
    // What layout and drawing last applied.
    QColor appliedTitleColor() const { return m_appliedText; }
    QColor appliedImageTint() const { return m_appliedTint; }
    double appliedCornerRadius() const { return m_appliedRadius; }
    // The image as painted: tinted when the button uses its tint.
    QPixmap shownImage() const;

    // The layout step, run on every resize and show.
    virtual void layoutSubviews();

    // Set by key, as the interface files set them.
    void setUsesTint(bool v) { m_usesTint = v; }

protected:
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void paintEvent(QPaintEvent*) override;
    virtual void drawContent(QPainter& p);
    virtual QRectF imageRect() const;
    virtual QRectF titleRect() const;
    virtual bool showsTitle() const { return true; }

    QColor m_tint = QColor(87, 87, 87);
    QColor m_textColor = QColor(51, 51, 51);
    double m_cornerRadius = 10;
    bool m_usesTint = true;
    QColor m_background;
    QColor m_appliedText;
    QColor m_appliedTint;
    QColor m_imageViewTint;
    double m_appliedRadius = 0;
};

}  // namespace Plendra
