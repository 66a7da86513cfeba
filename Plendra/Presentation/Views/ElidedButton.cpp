/*
 * Works out how much of a button's title fits and paints that part, leaving text() untouched.
 * Painting and the tooltip both rely on shownText(), so the tooltip appears just when the drawn
 * title differs from the whole one.
 */
#include "Presentation/Views/ElidedButton.h"

#include <QHelpEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QToolTip>
#include <algorithm>

namespace Plendra {

namespace {
// The style's padding beside the title, as its size hint counts it.
constexpr int kPadding = 6;
}  // namespace

ElidedButton::ElidedButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    // The size hint is what a whole title needs; less is given to a long one.
    setSizePolicy(QSizePolicy::Preferred, sizePolicy().verticalPolicy());
}

int ElidedButton::textRoom() const {
    QStyleOptionButton option;
    initStyleOption(&option);
    int room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this).width();
    // An icon takes its width and a gap of 4 from the title's room.
    if (!icon().isNull()) room -= iconSize().width() + 4;
    return std::max(0, room - kPadding);
}

QSize ElidedButton::minimumSizeHint() const {
    const QSize whole = sizeHint();
    // Swaps the title's width for an ellipsis in the full hint: a hint of 230 with a title of 200
    // and an ellipsis of 12 gives 42. A title narrower than the ellipsis keeps its own width.
    const int cut = whole.width() - fontMetrics().horizontalAdvance(text()) +
                    fontMetrics().horizontalAdvance(QStringLiteral("…"));
    return {std::min(whole.width(), cut), whole.height()};
}

QString ElidedButton::shownText() const {
    // Eliding works on a single line, so a title with line breaks is left whole.
    if (text().contains(QLatin1Char('\n'))) return text();
    return fontMetrics().elidedText(text(), Qt::ElideRight, textRoom());
}

bool ElidedButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QPushButton::event(event);
}

void ElidedButton::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.text = shownText();
    painter.drawControl(QStyle::CE_PushButton, option);
}

}  // namespace Plendra
