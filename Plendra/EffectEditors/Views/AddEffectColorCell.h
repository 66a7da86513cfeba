#pragma once

#include <QWidget>

namespace Plendra {

// The add cell after the steps ("addColorCell"): a round add sign with a
// light grey border.
class AddEffectColorCell : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "addColorCell";
    explicit AddEffectColorCell(QWidget* parent = nullptr);
    QWidget* addColorRoundView;

    // Places the dot in the cell; run on each resize, also before the cell shows.
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent*) override;
};

}  // namespace Plendra
