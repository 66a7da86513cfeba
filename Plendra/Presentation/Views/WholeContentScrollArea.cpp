#include "Presentation/Views/WholeContentScrollArea.h"

#include <QStyle>

namespace Plendra {

WholeContentScrollArea::WholeContentScrollArea(QWidget* parent) : QScrollArea(parent) {
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

QSize WholeContentScrollArea::sizeHint() const {
    // The base keeps to 24 lines of text, which would scroll content the window has room for.
    // The width leaves room for the scroll bar a shorter window shows.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const QSize content = widget() ? widget()->sizeHint() : QSize();
    return minimumSizeHint().expandedTo(content + QSize(2 * frameWidth() + bar, 2 * frameWidth()));
}

QSize WholeContentScrollArea::minimumSizeHint() const {
    // As wide as the content: squeezing only ever scrolls it up and down.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const int wide = widget() ? widget()->minimumSizeHint().width() : 0;
    return {wide + 2 * frameWidth(), bar * 3};
}

}  // namespace Plendra
