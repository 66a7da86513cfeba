#pragma once

#include <QPixmap>
#include <QWidget>

namespace Reorderkit {

class DragableHelper;

// The floating snapshot and the hidden dragged row, painted over the viewport.
class FloatImageView : public QWidget {
public:
    FloatImageView(DragableHelper* helper, QWidget* viewport)
        : QWidget(viewport), m_helper(helper) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setObjectName("dragableImageView");
        hide();
    }
    QPixmap image;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DragableHelper* m_helper;
};

}  // namespace Reorderkit
