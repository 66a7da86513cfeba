/*
 * Builds and paints one project card from child widgets over a rounded background, and draws its
 * two small pictures, the cloud and the row of circles, in code. The owner sets isSynchronized or
 * colorAreaArray and then calls the matching update method, since writing the field alone redraws
 * nothing. The preview is kept as it was given in m_preview, so that it can be fitted afresh from
 * the full picture when the pixel ratio changes. A click is reported through tapped() on the
 * release.
 */
#include "Projects/Views/ProjectCell.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>

#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PixelRatioWatch.h"

namespace Plendra {

ProjectCell::ProjectCell(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ProjectCell"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(4);
    previewView = new QLabel(this);
    previewView->setObjectName(QStringLiteral("previewView"));
    previewView->setFixedSize(184, 120);
    previewView->setAlignment(Qt::AlignCenter);
    layout->addWidget(previewView);
    circlesImageView = new QLabel(this);
    circlesImageView->setObjectName(QStringLiteral("circlesImageView"));
    circlesImageView->setFixedSize(150, 8);
    layout->addWidget(circlesImageView);
    auto* row = new QGridLayout;
    // A long name is cut with an ellipsis, and told whole by its tooltip.
    projectName = new ElidedLabel(this);
    projectName->setObjectName(QStringLiteral("projectName"));
    QFont bold = projectName->font();
    bold.setBold(true);
    projectName->setFont(bold);
    projectCreationDate = new QLabel(this);
    projectCreationDate->setObjectName(QStringLiteral("projectCreationDate"));
    // A date and a time fit beside the options button.
    QFont small = projectCreationDate->font();
    small.setPointSizeF(small.pointSizeF() * 0.85);
    projectCreationDate->setFont(small);
    synchronizedImage = new QLabel(this);
    synchronizedImage->setObjectName(QStringLiteral("synchronizedImage"));
    synchronizedImage->setFixedSize(22, 16);
    projectOptionsButton = new QToolButton(this);
    projectOptionsButton->setObjectName(QStringLiteral("projectOptionsButton"));
    projectOptionsButton->setText(QStringLiteral("⋯"));
    projectOptionsButton->setAutoRaise(true);
    row->addWidget(projectName, 0, 0);
    row->addWidget(synchronizedImage, 0, 1);
    row->addWidget(projectCreationDate, 1, 0);
    row->addWidget(projectOptionsButton, 1, 1);
    layout->addLayout(row);
    // A date and a time beside the options button, which a phone's style makes a finger's room:
    // the card grows past its 200 x 210 by what they need.
    const int date = QFontMetrics(small).horizontalAdvance(QStringLiteral("30 Dec 2026 - 00:00"));
    const int button = projectOptionsButton->sizeHint().width();
    // The width sums both side margins (16), the date, a gap of 6 and the button: a date of 130
    // and a button of 30 give 182, so 200 stands, while a button of 60 gives 212 and the card
    // widens.
    setFixedSize(std::max(200, 16 + date + 6 + button), std::max(210, layout->sizeHint().height()));
    // Gives the card a cloud before its owner has set the flag.
    updateSyncImage();
}

void ProjectCell::mousePressEvent(QMouseEvent* event) {
    // The base handler is not called, as it ignores the press and so lets it travel on to the
    // parent.
    if (event->button() == Qt::LeftButton) event->accept();
}

void ProjectCell::mouseReleaseEvent(QMouseEvent* event) {
    // The release comes to the widget that was pressed, even from outside it: the position check
    // drops a press that was dragged off the card.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit tapped();
}

void ProjectCell::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(226, 226, 226));
    p.setBrush(Qt::white);
    // The inset of half a pixel keeps the whole one pixel outline inside the widget.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kCornerRadius, kCornerRadius);
}

QPixmap ProjectCell::cloudImage(const QColor& tint, QSize size, qreal ratio) {
    // The pixmap is sized in device pixels but painted in points: 24 x 16 at a ratio of 2 has 48 x
    // 32 pixels, while w and h below stay 24 and 16.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    const double w = size.width(), h = size.height();
    QPainterPath cloud;
    // The shapes overlap, and the default odd-even rule would leave holes where two of them meet.
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QRectF(0, h * 0.4, w * 0.45, h * 0.6));
    cloud.addEllipse(QRectF(w * 0.2, 0, w * 0.55, h * 0.8));
    cloud.addEllipse(QRectF(w * 0.5, h * 0.3, w * 0.5, h * 0.7));
    cloud.addRect(QRectF(w * 0.2, h * 0.6, w * 0.6, h * 0.4));
    p.drawPath(cloud.simplified());
    return pixmap;
}

void ProjectCell::updateSyncImage() {
    const QColor tint = isSynchronized ? kSynchronizedTint : kUnsynchronizedTint;
    synchronizedImage->setPixmap(
        cloudImage(tint, synchronizedImage->size(), synchronizedImage->devicePixelRatioF()));
    synchronizedImage->setProperty(
        "imageName", isSynchronized ? QStringLiteral("nimbrel_1") : QStringLiteral("nimbrel-off"));
}

size_t ProjectCell::drawnCircleCount(size_t colours, double width) {
    // Circle i needs 8 * i + 6 points: a width of 150 holds 19, the last ending at 8 * 18 + 6 =
    // 150, and a width under 6 holds none.
    size_t i = 0;
    while (i < colours && width >= kCirclePitch * double(i) + kCircleDiameter) ++i;
    return i;
}

QImage ProjectCell::drawAreaCircles(const std::vector<QColor>& colours, QSize size, qreal ratio) {
    // A painter cannot work on an empty image, so each side is at least 1.
    QImage image(size.expandedTo(QSize(1, 1)) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const size_t n = drawnCircleCount(colours.size(), size.width());
    for (size_t i = 0; i < n; ++i) {
        p.setBrush(colours[i]);
        p.drawEllipse(
            QRectF(kCirclePitch * double(i), kCircleTop, kCircleDiameter, kCircleDiameter));
    }
    return image;
}

void ProjectCell::updateAreaCircles() {
    circlesImageView->setPixmap(QPixmap::fromImage(drawAreaCircles(
        colorAreaArray, circlesImageView->size(), circlesImageView->devicePixelRatioF())));
}

void ProjectCell::showPreview(const QPixmap& stored) {
    m_preview = stored;
    fitPreview();
}

void ProjectCell::fitPreview() {
    // A null pixmap leaves the label as it is; event() can also come here before a preview was
    // given.
    if (m_preview.isNull()) return;
    const qreal ratio = previewView->devicePixelRatioF();
    // The picture is fitted in device pixels, 368 x 240 at a ratio of 2, and the ratio set
    // afterwards brings it back to the label's size in points.
    QPixmap shown = m_preview.scaled(previewView->size() * ratio, Qt::KeepAspectRatio,
                                     Qt::SmoothTransformation);
    shown.setDevicePixelRatio(ratio);
    previewView->setPixmap(shown);
}

bool ProjectCell::event(QEvent* event) {
    // At another scale the pictures are drawn again at its pixels.
    if (PixelRatioWatch::mayChange(*event)) {
        updateSyncImage();
        updateAreaCircles();
        fitPreview();
    }
    return QWidget::event(event);
}

}  // namespace Plendra
