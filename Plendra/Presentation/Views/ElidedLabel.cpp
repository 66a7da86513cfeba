/*
 * Cuts a plain one-line text to the label's width when painting, and leaves everything else to
 * QLabel. drawsPlainLine() decides which case holds, and shownText() gives the painter and the
 * tooltip the same answer.
 */
#include "Presentation/Views/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QTextDocument>
#include <QToolTip>
#include <algorithm>

namespace Plendra {

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {}

bool ElidedLabel::drawsPlainLine() const {
    const bool plain = textFormat() == Qt::PlainText ||
                       (textFormat() == Qt::AutoText && !Qt::mightBeRichText(text()));
    // Rich, wrapped or multi-line text cannot be cut by characters at one width, so shownText()
    // returns it whole.
    return plain && !wordWrap() && pixmap().isNull() && !text().contains(QLatin1Char('\n'));
}

QRect ElidedLabel::textRoom() const {
    // A negative indent, QLabel's default, counts as 0: margin 2 with indent -1 insets the sides
    // by 2, with indent 6 by 8.
    const int inset = margin() + std::max(0, indent());
    return contentsRect().adjusted(inset, margin(), -inset, -margin());
}

QSize ElidedLabel::minimumSizeHint() const {
    QSize size = QLabel::minimumSizeHint();
    if (!drawsPlainLine()) return size;
    // What the frame and contents margins take from the width, both sides together.
    const int frame = width() - contentsRect().width();
    size.setWidth(std::min(size.width(), fontMetrics().horizontalAdvance(QStringLiteral("…")) +
                                             2 * (margin() + std::max(0, indent())) + frame));
    return size;
}

QString ElidedLabel::shownText() const {
    if (!drawsPlainLine()) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom().width());
}

bool ElidedLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const QString shown = shownText();
        if (shown != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
            return true;
        }
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* event) {
    const QString shown = shownText();
    if (shown == text()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    drawFrame(&painter);
    // Mirrors left and right for a right-to-left layout, since this path bypasses QLabel's own
    // painting.
    const auto align = QStyle::visualAlignment(layoutDirection(), alignment());
    style()->drawItemText(&painter, textRoom(), int(align), palette(), isEnabled(), shown,
                          foregroundRole());
}

}  // namespace Plendra
