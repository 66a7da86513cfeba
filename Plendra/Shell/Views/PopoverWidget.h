#pragma once

#include <QFrame>
#include <QPoint>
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
    // Places the popup's left middle at the anchor, kept on the anchor's screen.
    void showAt(QPoint globalAnchor);
    std::function<bool()> shouldDismiss;

signals:
    // The popover has shut (after shouldDismiss let it).
    void dismissed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QWidget* m_content = nullptr;
};

}  // namespace Plendra
