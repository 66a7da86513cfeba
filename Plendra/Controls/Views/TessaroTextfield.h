#pragma once

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

namespace Plendra {

// A text field that can show an image on its right, a third of its width as
// it was when the image was set.
class TessaroTextfield : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(QImage rightImage READ rightImage WRITE setRightImage)
    Q_PROPERTY(QColor color READ color WRITE setColor)
public:
    explicit TessaroTextfield(QWidget* parent = nullptr);
    QImage rightImage() const { return m_image; }
    void setRightImage(const QImage& image);
    void setColor(const QColor& c);
    QLabel* rightView() const { return m_rightView; }

    // Set by key, as the interface files set them.
    QColor color() const { return m_color; }

private:
    void rebuildRightView();

    QImage m_image;
    QColor m_color = Qt::lightGray;
    QPointer<QLabel> m_rightView;
};

}  // namespace Plendra
