#pragma once

#include <QProxyStyle>

namespace Plendra {

// The phone's style: every button, check box, list box and text field asks for at least a
// finger's room, 44 x 44, while its text and picture keep their size inside it.
class PhoneTouchStyle : public QProxyStyle {
public:
    static constexpr int kTouchSide = 44;

    // A control drawn `drawn` large takes at least a finger's room while the phone's style is
    // the application's.
    static QSize room(QSize drawn);

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override;
};

}  // namespace Plendra
