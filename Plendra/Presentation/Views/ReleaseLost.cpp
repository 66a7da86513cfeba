/*
 * Tests an event's type against two: hide and window blocked.
 */
#include "Presentation/Views/ReleaseLost.h"

#include <QEvent>

namespace Plendra {

bool ReleaseLost::by(const QEvent& event) {
    return event.type() == QEvent::Hide || event.type() == QEvent::WindowBlocked;
}

}  // namespace Plendra
