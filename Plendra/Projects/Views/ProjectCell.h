#pragma once

#include <QColor>
#include <QLabel>
#include <QToolButton>
#include <QWidget>
#include <vector>

namespace Plendra {

// The card of one project: name, date, options button, preview, the cloud
// image and one small circle per area in the area colours.
class ProjectCell : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCornerRadius = 10;
    static constexpr double kCircleDiameter = 6;
    static constexpr double kCirclePitch = 8;
    static constexpr double kCircleTop = 1;
    static inline const QColor kSynchronizedTint{65, 191, 27};
    static inline const QColor kUnsynchronizedTint{206, 206, 206};

    explicit ProjectCell(QWidget* parent = nullptr);

    QLabel* projectName;
    QLabel* projectCreationDate;
    QToolButton* projectOptionsButton;
    QLabel* previewView;
    QLabel* synchronizedImage;
    QLabel* circlesImageView;

    bool isSynchronized = false;
    std::vector<QColor> colorAreaArray;

    void updateSyncImage();
    // The stored preview, fitted into previewView at the pixels of the card's screen.
    void showPreview(const QPixmap& stored);
    virtual void updateAreaCircles();
    // The circles whose right edge stays within the width, from the first.
    static size_t drawnCircleCount(size_t colours, double width);
    // At `ratio` pixels per point.
    static QImage drawAreaCircles(const std::vector<QColor>& colours, QSize size, qreal ratio = 1);
    // The cloud image in the tint, at `ratio` pixels per point.
    static QPixmap cloudImage(const QColor& tint, QSize size, qreal ratio = 1);

signals:
    // A press and release on the card outside its options button.
    void tapped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void fitPreview();
    QPixmap m_preview;
};

}  // namespace Plendra
