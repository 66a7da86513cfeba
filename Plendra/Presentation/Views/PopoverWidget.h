#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <functional>

namespace Plendra {

// A frameless popup beside an anchor; it shuts when the user clicks elsewhere,
// unless shouldDismiss answers false.
class PopoverWidget : public QFrame {
    Q_OBJECT
public:
    explicit PopoverWidget(QWidget* parent = nullptr);
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The point of the popup that goes to the anchor.
    enum class Corner { LeftMiddle, TopRight };
    // Places the popup's `corner` at the anchor, kept whole inside the app's window (the
    // anchor's screen without one).
    void showAt(QPoint globalAnchor, Corner corner = Corner::LeftMiddle);
    std::function<bool()> shouldDismiss;
    // The window below every popup holding `w` (w's own window when it lies in none).
    static QWidget* appWindowOf(QWidget* w);

signals:
    // The popover has shut (after shouldDismiss let it).
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QRect allowedArea(QPoint anchor) const;
    QWidget* m_content = nullptr;
};

}  // namespace Plendra
