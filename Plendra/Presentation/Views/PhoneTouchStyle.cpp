/*
 * Raises the size the base style gives to touchable controls to a minimum side, leaving other
 * contents types alone.
 */
#include "Presentation/Views/PhoneTouchStyle.h"

#include <QApplication>

namespace Plendra {

QSize PhoneTouchStyle::room(QSize drawn) {
    // Under another application style, the drawn size comes back unchanged.
    if (!dynamic_cast<const PhoneTouchStyle*>(QApplication::style())) return drawn;
    return drawn.expandedTo(QSize(kTouchSide, kTouchSide));
}

QSize PhoneTouchStyle::sizeFromContents(ContentsType type, const QStyleOption* option,
                                        const QSize& size, const QWidget* widget) const {
    const QSize wanted = QProxyStyle::sizeFromContents(type, option, size, widget);
    switch (type) {
        case CT_PushButton:
        case CT_ToolButton:
        case CT_CheckBox:
        case CT_RadioButton:
        case CT_ComboBox:
        case CT_LineEdit:
            // Each side grows on its own: 30 x 20 becomes 44 x 44, and 120 x 30 becomes 120 x 44.
            return wanted.expandedTo(QSize(kTouchSide, kTouchSide));
        default:
            return wanted;
    }
}

}  // namespace Plendra
