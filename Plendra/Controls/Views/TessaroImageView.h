#pragma once

#include <QImage>
#include <QLabel>

namespace Plendra {

// Shows every image in one grey (87/255), whatever its own colours.
class TessaroImageView : public QLabel {
    Q_OBJECT
public:
    explicit TessaroImageView(QWidget* parent = nullptr);
    void setImage(const QImage& image);
    QImage image() const { return m_image; }
    // The image as shown: its shape in the grey.
    QImage shownImage() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void tint();
    QImage m_image;
    QImage m_shown;
};

}  // namespace Plendra
