#pragma once

#include <QFrame>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <functional>
#include <vector>

namespace Plendra {

// A frameless popup beside an anchor; it shuts when the user clicks elsewhere,
// unless shouldDismiss answers false or a hold keeps it open.
class PopoverWidget : public QFrame {
    Q_OBJECT
public:
    explicit PopoverWidget(QWidget* parent = nullptr, std::function<bool()> shouldDismiss = {});
    ~PopoverWidget() override;
    PopoverWidget(const PopoverWidget&) = delete;
    PopoverWidget& operator=(const PopoverWidget&) = delete;
    void setContent(QWidget* content);
    QWidget* content() const { return m_content; }
    // The point of the popup that goes to the anchor.
    enum class Corner { LeftMiddle, TopRight, BottomMiddle };
    // Places the popup's `corner` at the anchor, kept whole inside the app's window (the
    // anchor's screen without one).
    void showAt(QPoint globalAnchor, Corner corner = Corner::LeftMiddle);
    // The same at `pointInAnchor` of `anchor`, which it follows when the window is resized
    // or moved (a turned phone): still beside its control, still whole inside the window.
    void showAt(QWidget* anchor, QPoint pointInAnchor, Corner corner = Corner::LeftMiddle);
    // Asked each time it would shut (a click elsewhere, a close); absent, it shuts.
    const std::function<bool()> shouldDismiss;
    // Shuts at once, neither asking shouldDismiss nor minding a hold.
    void dismiss();
    // Kept open while an alert over its content shows (PopoverHold).
    bool heldOpen() const { return m_holds > 0; }
    // Hidden until `modal` has gone, then shown again unless shut meanwhile (once its window
    // is back, when the window was hidden or minimized meanwhile): a popup kept open would
    // take every click and key meant for the modal.
    void stepAsideFor(QWidget* modal);
    bool steppedAside() const { return m_steppedAside; }
    // The window below every popup holding `w` (w's own window when it lies in none).
    static QWidget* appWindowOf(QWidget* w);

signals:
    // Shutting after shouldDismiss let it, not by dismiss().
    void dismissAgreed();
    // The popover has shut (after shouldDismiss let it, or by dismiss()).
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class PopoverHold;
    QRect allowedArea(QPoint anchor) const;
    static bool isAway(const QWidget* host);
    void comeBackOver(const QPointer<QWidget>& host);
    void place();
    void watchWindows();
    QWidget* m_content = nullptr;
    QPointer<QWidget> m_anchor;
    QPoint m_pointInAnchor;
    QPoint m_globalAnchor;
    Corner m_corner = Corner::LeftMiddle;
    bool m_placeAsked = false;
    int m_holds = 0;
    bool m_dismissing = false;
    bool m_steppedAside = false;
    // A modal over the content goes with the popover, once the popover is no longer one.
    std::vector<QMetaObject::Connection> m_comingBack;
    // The window the popover waits for, away when its modal went.
    QPointer<QWidget> m_awayHost;
};

}  // namespace Plendra
