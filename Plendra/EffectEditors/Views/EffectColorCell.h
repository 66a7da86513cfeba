#pragma once

#include <QColor>
#include <QWidget>

namespace Plendra {

// A colour step of the colour page ("effectColorCell"): a round dot, its
// border black and 3 wide while selected, grey and 2 wide otherwise.
class EffectColorCell : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "effectColorCell";
    static constexpr QColor borderGrey() { return QColor(132, 132, 132); }

    explicit EffectColorCell(QWidget* parent = nullptr);

    QWidget* circleView;
    void setFill(const QColor& color);
    QColor fill() const { return m_fill; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

    // Places the dot in the cell; run on each resize, also before the cell shows.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void restyle();
    QColor m_fill = Qt::red;
    bool m_selected = false;
};

}  // namespace Plendra
