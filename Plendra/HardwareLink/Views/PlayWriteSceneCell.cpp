/*
 * Lays out one scene row and paints it from a scene record. The constructor builds the widgets and
 * leaves them without values; configure() then fills in everything that depends on the scene and
 * can be called again to reuse the row for another one. Clicks go to the delegate together with
 * the row number kept in tag. All colours are greys taken mostly from PlayWriteCellLooks and
 * applied as style sheets.
 */
#include "HardwareLink/Views/PlayWriteSceneCell.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "Ground/DurationFormat.h"
#include "HardwareLink/PlayWriteCellLooks.h"
#include "Presentation/Views/ElidedLabel.h"
#include "Presentation/Views/PhoneTouchStyle.h"
#include "Presentation/Views/TouchAreaButton.h"

namespace Plendra {

namespace {

// The round buttons are drawn 28 wide; on a phone a finger's room around them takes the tap.
constexpr int kGlyphSide = 28;

// The fixed size of both round buttons; buttonStyle() turns whatever exceeds the drawn 28 into
// margin.
QSize touchRoom() { return PhoneTouchStyle::room({kGlyphSide, kGlyphSide}); }

// One level fills all three channels: 110 gives "rgb(110,110,110)".
QString grey(int level) { return QStringLiteral("rgb(%1,%1,%1)").arg(level); }

// The background is transparent so that the row's selection colour shows through. The mark's own
// grey is fixed and does not follow the selection.
QLabel* mark(const QString& name, const QString& glyph, QWidget* parent) {
    auto* label = new QLabel(glyph, parent);
    label->setObjectName(name);
    label->setFixedWidth(int(PlayWriteCellLooks::kSizeImage));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent")
                             .arg(grey(PlayWriteCellLooks::kMarkGrey)));
    return label;
}

// The port mark's earth sign, drawn: none of the fonts the app installs with has the glyph.
// At twice the pixels, sharp on a 2x screen too.
QPixmap earthSign() {
    const int grey = PlayWriteCellLooks::kMarkGrey;
    QPixmap sign(36, 36);
    // Set before the painter begins, so 36 pixels become a drawing area of 18 by 18 units. The
    // stem stands at x 9, and the bars below it shrink from 12 to 7 to 3 units.
    sign.setDevicePixelRatio(2.0);
    // A new pixmap's contents are undefined until filled.
    sign.fill(Qt::transparent);
    QPainter p(&sign);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(grey, grey, grey), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(9, 2), QPointF(9, 8));
    p.drawLine(QPointF(3, 8), QPointF(15, 8));
    p.drawLine(QPointF(5.5, 11.5), QPointF(12.5, 11.5));
    p.drawLine(QPointF(7.5, 15), QPointF(10.5, 15));
    return sign;
}

// The margin shrinks the painted circle while the whole widget still takes the tap. A room 44 wide
// gives (44 - 28) / 2 = 8 on each side, leaving a 28 wide circle for the radius of 14.
QString buttonStyle(const PlayWriteLook& look) {
    return QStringLiteral(
               "QPushButton { background: %1; color: %2; border: 1px solid %3;"
               " border-radius: 14px; margin: %4px; }")
        .arg(grey(look.background), grey(look.foreground), grey(PlayWriteCellLooks::kBorderGrey))
        .arg((touchRoom().width() - kGlyphSide) / 2);
}

}  // namespace

PlayWriteSceneCell::PlayWriteSceneCell(PlayWriteSceneCellDelegate* delegate, QWidget* parent)
    : QFrame(parent), delegate(delegate) {
    setObjectName(QStringLiteral("PlayWriteSceneCell"));
    setAutoFillBackground(true);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 4, 8, 4);
    auto* texts = new QVBoxLayout;
    sceneNameLabel = new ElidedLabel(this);
    lenghtSceneLabel = new QLabel(this);
    texts->addWidget(sceneNameLabel);
    texts->addWidget(lenghtSceneLabel);
    layout->addLayout(texts, 1);
    imageStackView = new QWidget(this);
    auto* marks = new QHBoxLayout(imageStackView);
    marks->setContentsMargins(0, 0, 0, 0);
    // Without spacing or margins, and as hidden marks take no room in a layout, the strip needs
    // only the width of the marks shown.
    marks->setSpacing(0);
    triggerPortImage = mark(QStringLiteral("triggerPort"), QString(), imageStackView);
    triggerPortImage->setPixmap(earthSign());
    jumpImage = mark(QStringLiteral("jump"), QStringLiteral("↪"), imageStackView);
    triggerCalendarImage =
        mark(QStringLiteral("triggerCalendar"), QStringLiteral("▦"), imageStackView);
    loopView = new QWidget(imageStackView);
    loopView->setFixedWidth(int(PlayWriteCellLooks::kSizeImage));
    auto* loop = new QVBoxLayout(loopView);
    loop->setContentsMargins(0, 0, 0, 0);
    loop->setSpacing(0);
    loopImage = mark(QStringLiteral("loop"), QStringLiteral("↻"), loopView);
    loopNumberLabel = new QLabel(loopView);
    loopNumberLabel->setAlignment(Qt::AlignCenter);
    loop->addWidget(loopImage);
    loop->addWidget(loopNumberLabel);
    // Left to right: port, jump, calendar, loop. The casts give the braced list a single element
    // type, which labels and a plain widget would not deduce.
    for (QWidget* w : {static_cast<QWidget*>(triggerPortImage), static_cast<QWidget*>(jumpImage),
                       static_cast<QWidget*>(triggerCalendarImage), loopView})
        marks->addWidget(w);
    layout->addWidget(imageStackView);
    writeButton = new TouchAreaButton(QStringLiteral("✎"), this);
    writeButton->setObjectName(QStringLiteral("writeButton"));
    writeButton->setCheckable(true);
    writeButton->setFixedSize(touchRoom());
    settingsButton = new QPushButton(QStringLiteral("⚙"), this);
    settingsButton->setObjectName(QStringLiteral("settingsButton"));
    settingsButton->setFixedSize(touchRoom());
    settingsButton->setFlat(true);
    layout->addWidget(writeButton);
    layout->addWidget(settingsButton);
    connect(writeButton, &QPushButton::clicked, this, &PlayWriteSceneCell::writeSceneButtonAction);
    connect(settingsButton, &QPushButton::clicked, this,
            &PlayWriteSceneCell::editSceneButtonAction);
}

void PlayWriteSceneCell::writeSceneButtonAction(bool checked) {
    // A click toggles the check itself: the look follows the new state.
    updateWriteButton(checked);
    // tag is the row of the last configure(), so the report names the right scene only while the
    // rows and the model's order agree. After a reorder the rows have to be configured again.
    if (delegate) delegate->toggleWriteScene(tag, checked);
}

void PlayWriteSceneCell::editSceneButtonAction() {
    // The button is a direct child of the row, so its geometry is already in the row's frame, as
    // openEditScene() expects.
    if (delegate) delegate->openEditScene(tag, settingsButton->geometry().center().x());
}

// Writes every part that varies by scene, hidden marks included, so a reused row keeps nothing of
// the scene it showed before.
void PlayWriteSceneCell::configure(const PlayWriteSceneCellViewModel& scene, int row) {
    tag = row;
    sceneNameLabel->setText(QString::fromStdString(scene.name));
    lenghtSceneLabel->setText(QString::fromStdString(formatDuration(scene.lenght)));
    const auto loop = PlayWriteCellLooks::loopMark(scene.loop);
    loopImage->setObjectName(QString::fromStdString(loop.image));
    // A loop of 0 shows the endless sign; any other value shows the arrow, with the count text
    // from the same loopMark() result below it.
    loopImage->setText(scene.loop != 0 ? QStringLiteral("↻") : QStringLiteral("∞"));
    loopNumberLabel->setText(QString::fromStdString(loop.count));
    triggerPortImage->setVisible(scene.triggerPort);
    jumpImage->setVisible(scene.jump);
    triggerCalendarImage->setVisible(scene.triggerCalendar);
    // The fixed width is worked out from the same scene as the visibilities above. A mark added
    // there must be counted in imageStackWidth() too, or the strip is cut or left with a gap.
    imageStackView->setFixedWidth(int(PlayWriteCellLooks::imageStackWidth(scene)));
    updateWriteButton(scene.write);
    updatePlaySelection(scene.isSelected);
}

void PlayWriteSceneCell::updateWriteButton(bool on) {
    // setChecked() does not emit clicked, so painting a state from the model never reports back to
    // the delegate.
    writeButton->setChecked(on);
    writeButton->setStyleSheet(buttonStyle(PlayWriteCellLooks::writeSceneButton(on)));
}

void PlayWriteSceneCell::updatePlaySelection(bool on) {
    m_selected = on;
    const auto look = PlayWriteCellLooks::playSelection(on);
    // QLabel is a QFrame too: without the object name in the selector, the labels in the row would
    // take this background as well. The name set in the constructor must stay equal to it.
    setStyleSheet(
        QStringLiteral("QFrame#PlayWriteSceneCell { background: %1; }").arg(grey(look.background)));
    sceneNameLabel->setStyleSheet(QStringLiteral("color: %1").arg(grey(look.foreground)));
    // The length is painted with its own two greys, 220 on a selected row and 110 otherwise, apart
    // from the look's foreground.
    lenghtSceneLabel->setStyleSheet(QStringLiteral("color: %1").arg(grey(on ? 220 : 110)));
    loopNumberLabel->setStyleSheet(QStringLiteral("color: %1").arg(grey(look.foreground)));
    settingsButton->setStyleSheet(QStringLiteral("color: %1").arg(grey(look.foreground)));
}

}  // namespace Plendra
