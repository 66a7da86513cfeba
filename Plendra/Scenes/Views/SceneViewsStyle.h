#pragma once

#include <QAbstractItemView>
#include <QColor>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <string>

#include "Ground/RgbaColor.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra::SceneViews {

// Text and panel colours shared by the scene, area, layer and wizard rows.
inline QColor darkGrey() { return QColor::fromRgbF(0.2f, 0.2f, 0.2f, 1.f); }
inline QColor lightGrey() { return QColor::fromRgbF(206 / 255.f, 206 / 255.f, 206 / 255.f, 1.f); }
inline QColor toQColor(const RgbaColor& c) {
    return QColor::fromRgbF(float(c.red), float(c.green), float(c.blue), float(c.alpha));
}
inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline QString counted(int64_t n) { return QStringLiteral("(%1)").arg(n); }

// A filled circle of `side` points, the area colour dot.
inline QPixmap dotPixmap(const QColor& colour, int side) {
    QPixmap picture(side, side);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(0, 0, side, side);
    return picture;
}

// Shows `content` in a popover pointing `dx` points into row `row` of `table`.
inline void showRowPopover(QAbstractItemView* table, int row, int dx, QWidget* content,
                           QWidget* owner) {
    QPoint anchor(dx, 24);
    const QModelIndex index = table->model()->index(row, 0);
    if (index.isValid()) {
        const QRect frame = table->visualRect(index);
        anchor = QPoint(frame.left() + dx, frame.top() + frame.height() / 2);
    }
    auto* popup = new PopoverWidget(owner);
    popup->setAttribute(Qt::WA_DeleteOnClose);
    popup->setContent(content);
    popup->showAt(table->viewport()->mapToGlobal(anchor));
}

// Runs `work` on the next turn of the event loop, and not at all once `owner` is gone.
template <typename Owner, typename Work>
void later(Owner* owner, Work work) {
    QPointer<Owner> guard(owner);
    QTimer::singleShot(0, owner, [guard, work] {
        if (guard) work(guard.data());
    });
}

}  // namespace Plendra::SceneViews
