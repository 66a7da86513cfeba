#pragma once

#include <QLabel>
#include <QTimer>
#include <QWidget>

#include "Ground/RgbaColor.h"

namespace Plendra {

class TessaroCircleShadowView;

// One palette entry: a colour disc, the add sign for the blank place, or
// nothing (and no touches) when the palette is full. A press held half a
// second, or a context-menu request, is a long press.
class UserPalletteCell : public QWidget {
    Q_OBJECT
public:
    enum class Look { Colour, Add, Full };
    // `side` points square.
    explicit UserPalletteCell(int row, QWidget* parent = nullptr, int side = 35);
    void show(Look look, const RgbaColor& colour);
    int tag() const { return m_row; }
    Look look() const { return m_look; }

    TessaroCircleShadowView* userColor;
    QLabel* addColorRoundView;

signals:
    void tapped(int row);
    void longPressed(int row);

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void contextMenuEvent(QContextMenuEvent*) override;

private:
    int m_row;
    Look m_look = Look::Colour;
    QTimer m_hold;
    bool m_held = false;
    // A release is a tap only on the cell the press began on: a palette reloaded under a
    // held finger hands the release to the new cell in its place.
    bool m_pressed = false;
};

}  // namespace Plendra
