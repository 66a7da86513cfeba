/*
 * Draws a tip that stands collapsed as an icon with an arrow and, when toggled, grows into a
 * bubble with icon, title and scrollable text. The first show, or a toggle before it, sets
 * everything up once: the widget's geometry at that moment becomes the collapsed frame, the texts
 * are measured, and TipGeometry gives the expanded frames and arrow centre. Each toggle then
 * animates the widget between the two stored frames while its children jump to their places at
 * once. Position, texts and arrow direction must therefore be set before the first display.
 */
#include "Presentation/Views/TipsView.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QScreen>
#include <QTimer>
#include <cmath>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/PixelRatioWatch.h"

namespace Plendra {

namespace {

constexpr int kToggleMs = 300;

// Each of the four values is rounded on its own, so the right edge can differ from the rounded
// sum: x 10.4 with width 20.4 gives 10 and 20, ending at 30, not 31.
QRect rectOf(const TipRect& r) {
    return QRect(int(std::lround(r.x)), int(std::lround(r.y)), int(std::lround(r.width)),
                 int(std::lround(r.height)));
}

// The bubble's arrow: a triangle in the bubble's colour pointing at the marker.
class TipArrow : public QWidget {
public:
    TipArrow(QWidget* parent, const TipsView& tip) : QWidget(parent), m_tip(tip) {
        // Presses on the arrow fall through to the tip beneath it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const double W = width(), H = height();
        QPainterPath path;
        // The base runs along the side facing the bubble and the apex lies in the middle of the
        // opposite one: for Up in a 40 by 20 widget, from (0, 20) to (40, 20), then (20, 0).
        switch (m_tip.arrowDirection) {
            case TipArrowDirection::Up:
                path.moveTo(0, H), path.lineTo(W, H), path.lineTo(W / 2, 0);
                break;
            case TipArrowDirection::Down:
                path.moveTo(0, 0), path.lineTo(W, 0), path.lineTo(W / 2, H);
                break;
            case TipArrowDirection::Left:
                path.moveTo(W, 0), path.lineTo(W, H), path.lineTo(0, H / 2);
                break;
            case TipArrowDirection::Right:
                path.moveTo(0, 0), path.lineTo(0, H), path.lineTo(W, H / 2);
                break;
        }
        path.closeSubpath();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillPath(path, m_tip.backgroundColorExtendedView);
    }

private:
    // The tip is also the parent that deletes the arrow. Direction and colour are read from it at
    // each paint, not copied.
    const TipsView& m_tip;
};

TipSize measured(const QString& text, const QFont& font, double width) {
    const QRect box =
        QFontMetrics(font).boundingRect(QRect(0, 0, int(width), 10000), Qt::TextWordWrap, text);
    return {std::ceil(double(box.width())), std::ceil(double(box.height()))};
}

}  // namespace

// Members initialise in the order the class declares them, so m_body has to be declared before
// m_icon and m_scroll, which take it as parent.
TipsView::TipsView(TipsViewModel& manager, QWidget* parent)
    : QWidget(parent),
      m_manager(manager),
      m_arrow(new TipArrow(this, *this)),
      m_body(new QWidget(this)),
      m_icon(new QLabel(m_body)),
      m_scroll(new QScrollArea(m_body)),
      m_title(new QLabel),
      m_text(new QLabel) {
    setObjectName(QStringLiteral("TipsView"));
    m_body->setAutoFillBackground(true);
    auto* content = new QWidget;
    m_text->setParent(content);
    m_title->setParent(content);
    // The scroll area takes ownership of `content`, and with it of both labels, which were made
    // without a parent.
    m_scroll->setWidget(content);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imageReduce = imageExpanded = placeholderIcon(40, devicePixelRatioF());
    m_placeholder = imageReduce.cacheKey();
}

void TipsView::setArrowDirectionInteger(int raw) {
    // A raw value that names no direction falls back to Up.
    arrowDirection = tipArrowDirectionFromRaw(raw).value_or(TipArrowDirection::Up);
}

QImage TipsView::placeholderIcon(int side, qreal ratio) {
    // `side` is in logical pixels: 40 at ratio 2 makes an 80 by 80 image. With the ratio set
    // before the painter opens, the drawing below still works in 0 to 40.
    QImage image(QSize(side, side) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(206, 206, 206));
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(1, 1, side - 2, side - 2));
    p.setPen(QColor(51, 51, 51));
    QFont font = p.font();
    font.setBold(true);
    font.setPixelSize(side * 3 / 5);
    p.setFont(font);
    p.drawText(QRectF(0, 0, side, side), Qt::AlignCenter, QStringLiteral("?"));
    return image;
}

void TipsView::showIcon(const QImage& image, QPoint at) {
    m_icon->setGeometry(QRect(at, image.deviceIndependentSize().toSize()));
    m_icon->setPixmap(QPixmap::fromImage(image));
}

// The key stays equal while both images share the placeholder's data; once either has been
// replaced, neither is redrawn. As both are the same picture here, imageReduce suits the collapsed
// and the expanded state alike.
bool TipsView::event(QEvent* event) {
    // At another scale the placeholder is drawn again at its pixels.
    if (m_placeholder != 0 && imageReduce.cacheKey() == m_placeholder &&
        imageExpanded.cacheKey() == m_placeholder &&
        PixelRatioWatch::changed(*event, *this, imageReduce.devicePixelRatio())) {
        imageReduce = imageExpanded = placeholderIcon(40, devicePixelRatioF());
        m_placeholder = imageReduce.cacheKey();
        if (isInitialized && !m_icon->isHidden()) showIcon(imageReduce, m_icon->pos());
    }
    return QWidget::event(event);
}

void TipsView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!isInitialized) firstDisplay();
}

void TipsView::mousePressEvent(QMouseEvent*) { tipIsTouch(); }

void TipsView::firstDisplay() {
    const QRect g = geometry();
    // Taken before any toggle changes the geometry, and before layoutContent, whose arrow and
    // expanded frames are worked out from it.
    frameReduce = {double(g.x()), double(g.y()), double(g.width()), double(g.height())};
    layoutContent();
    const int w = g.width(), h = g.height();
    m_body->setGeometry(0, 0, w, h);
    showIcon(imageReduce, QPoint(0, 0));
    m_scroll->hide();
    if (cornerRadius > 0)
        m_body->setStyleSheet(QStringLiteral("border-radius: %1px;").arg(cornerRadius));
    isInitialized = true;
}

void TipsView::layoutContent() {
    QPalette body = m_body->palette();
    body.setColor(QPalette::Window, backgroundColorExtendedView);
    m_body->setPalette(body);
    QFont titleFont(QStringLiteral("HelveticaNeue"), 17, QFont::Bold);
    QFont textFont(QStringLiteral("HelveticaNeue"));
    // The pixel size replaces the point size given to the constructor.
    titleFont.setPixelSize(17);
    textFont.setPixelSize(14);
    const QString titleText = QString::fromStdString(localizedText(title));
    const QString bodyText = QString::fromStdString(localizedText(text));
    TipGeometry::Content c;
    c.padding = padding;
    c.icon = {imageExpanded.deviceIndependentSize().width(),
              imageExpanded.deviceIndependentSize().height()};
    // Where the texts start, right of the icon: padding 10 and a 40 wide icon give 68, and a
    // maxWidth of 300 then leaves 300 - 68 - 10 = 222 for wrapping.
    const double x0 = padding + c.icon.width + 18;
    c.title = measured(titleText, titleFont, maxWidth - x0 - padding);
    c.text = measured(bodyText, textFont, maxWidth - x0 - padding);
    c.spaceBetweenTexts = spaceBetweenTexts;
    c.maxWidth = maxWidth;
    c.maxHeight = maxHeight;
    // What of the tip's window shows on the screen it stands on: the bubble is kept whole there,
    // whichever screen that is and wherever the window lies on it.
    const QWidget* top = window();
    const QRect windowRect(top->mapToGlobal(QPoint()), top->size());
    const QScreen* screen = top->screen();
    const QRect onScreen = screen ? windowRect & screen->geometry() : windowRect;
    // A window wholly off its screen has an empty intersection, so its full rectangle serves
    // instead. One at x -100, 800 wide, on a screen starting at 0 gives bounds 700 wide.
    const QRect bounds = onScreen.isEmpty() ? windowRect : onScreen;
    c.screenWidth = bounds.width();
    const auto l = TipGeometry::layoutContent(c);
    for (auto [label, font, colour, words, frame] :
         {std::tuple{m_title, titleFont, titleColor, titleText, l.titleFrame},
          std::tuple{m_text, textFont, textColor, bodyText, l.textFrame}}) {
        // The same font and words as were measured, or the lines would wrap differently from the
        // frame made for them.
        label->setFont(font);
        label->setWordWrap(true);
        label->setText(words);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        label->setGeometry(rectOf(frame));
    }
    m_scroll->resize(int(l.bubble.width), int(l.bubble.height));
    // The content may be taller than the viewport; the difference is what scrolls.
    m_scroll->widget()->resize(int(l.bubble.width), int(l.scrollHeight));
    buildArrow();
    auto e = TipGeometry::computeExpandedFrames(arrowDirection, frameReduce, l.bubble, padding);
    // On screen, in the coordinates of the overlay the tip sits in.
    const QPoint origin = parentWidget() ? parentWidget()->mapToGlobal(QPoint()) : QPoint();
    // `bounds` is global while the frames are relative to the parent, hence the subtraction. The
    // frames are stored only after this call has had its chance to shift them.
    TipGeometry::keepOnScreen(e, {double(bounds.x() - origin.x()), double(bounds.y() - origin.y()),
                                  double(bounds.width()), double(bounds.height())});
    frameExpanded = e.frameExpanded;
    frameView = e.frameView;
    centerArrowExtended = e.centerArrowExtended;
}

void TipsView::buildArrow() {
    // The arrow lies on its side for Left and Right.
    const double w = frameReduce.width, h = frameReduce.height;
    const bool sideways =
        arrowDirection == TipArrowDirection::Left || arrowDirection == TipArrowDirection::Right;
    // For a 40 by 40 tip the arrow is 40 by 20 for Up and Down, 20 by 40 for Left and Right.
    m_arrow->resize(int(sideways ? h / 2 : w), int(sideways ? w : h / 2));
    placeArrow(TipGeometry::collapsedArrowCenter(arrowDirection, w, h));
}

void TipsView::placeArrow(TipPoint c) {
    // `c` is the arrow's centre, so the arrow must have its size before it is placed.
    m_arrow->move(int(std::lround(c.x - m_arrow->width() / 2.0)),
                  int(std::lround(c.y - m_arrow->height() / 2.0)));
}

void TipsView::toggle() {
    // A tip toggled before it was ever shown has no frames yet to animate between.
    if (!isInitialized) firstDisplay();
    m_manager.tipTouched(*this);
    const bool collapsing = isExpanded;
    auto* move = new QPropertyAnimation(this, "geometry", this);
    move->setDuration(kToggleMs);
    move->setEndValue(rectOf(collapsing ? frameReduce : frameExpanded));
    const int w = int(frameReduce.width), h = int(frameReduce.height);
    if (collapsing) {
        m_body->setGeometry(0, 0, w, h);
        m_icon->setGeometry(0, 0, w, h);
        placeArrow(TipGeometry::collapsedArrowCenter(arrowDirection, w, h));
        m_scroll->hide();
        // The icon stays hidden while the tip shrinks; the finished handler brings it back with
        // the reduced image.
        m_icon->hide();
    } else {
        // Children take their final places now and are clipped by the tip until it has grown
        // around them.
        m_body->setGeometry(rectOf(frameView));
        showIcon(imageExpanded, QPoint(int(padding), int(padding)));
        m_icon->show();
        placeArrow(centerArrowExtended);
        m_scroll->show();
    }
    connect(move, &QPropertyAnimation::finished, this, [this, collapsing] {
        if (collapsing) {
            showIcon(imageReduce, QPoint(0, 0));
            m_icon->show();
        }
        // The state flips only when the animation ends; until then isExpanded still tells the
        // former one.
        isExpanded = !collapsing;
    });
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

}  // namespace Plendra
