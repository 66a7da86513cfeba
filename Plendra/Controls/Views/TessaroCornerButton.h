#pragma once

#include "Controls/Views/TessaroButton.h"

namespace Plendra {

// A button that rounds only the corners whose flags are set; with none set it
// keeps the plain corner radius.
class TessaroCornerButton : public TessaroButton {
    Q_OBJECT
    Q_PROPERTY(bool roundTopLeft READ roundTopLeft WRITE setRoundTopLeft)
    Q_PROPERTY(bool roundTopRight READ roundTopRight WRITE setRoundTopRight)
    Q_PROPERTY(bool roundBottomLeft READ roundBottomLeft WRITE setRoundBottomLeft)
    Q_PROPERTY(bool roundBottomRight READ roundBottomRight WRITE setRoundBottomRight)
public:
    using TessaroButton::TessaroButton;
    void setRoundTopLeft(bool on) { m_topLeft = on, update(); }
    void setRoundTopRight(bool on) { m_topRight = on, update(); }
    void setRoundBottomLeft(bool on) { m_bottomLeft = on, update(); }
    void setRoundBottomRight(bool on) { m_bottomRight = on, update(); }

    // Set by key, as the interface files set them.
    bool roundTopLeft() const { return m_topLeft; }
    bool roundTopRight() const { return m_topRight; }
    bool roundBottomLeft() const { return m_bottomLeft; }
    bool roundBottomRight() const { return m_bottomRight; }

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    bool m_topLeft = false;
    bool m_topRight = false;
    bool m_bottomLeft = false;
    bool m_bottomRight = false;
};

}  // namespace Plendra
