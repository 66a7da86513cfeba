/*
 * Builds the app's message boxes, its password prompt and a plain message label. The message
 * alerts all go through show(), which fills the box, lets keepOnScreen() fit it to the screen and
 * only then opens it. Boxes and prompt open without blocking and delete themselves on closing, so
 * a caller that keeps the returned pointer must expect it to go stale. The password prompt answers
 * through callbacks instead of a return value.
 */
#include "Presentation/Views/AlertHelper.h"

#include <QApplication>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <algorithm>

#include "Ground/LocalizedTexts.h"

namespace Plendra {

QMessageBox* AlertHelper::show(QWidget* parent, const QString& title, const QString& message,
                               const QString& button) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    box->addButton(button, QMessageBox::AcceptRole);
    // Must follow setInformativeText(), which creates the label that keepOnScreen() looks for.
    keepOnScreen(box);
    box->open();
    return box;
}

void AlertHelper::keepOnScreen(QMessageBox* box) {
    // Found by the object name Qt gives it inside QMessageBox; if the name or the grid layout is
    // not there, the box is left as it was built.
    auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
    auto* grid = qobject_cast<QGridLayout*>(box->layout());
    QScreen* screen = box->parentWidget() ? box->parentWidget()->screen() : box->screen();
    if (!label || !grid || !screen || label->text().isEmpty()) return;
    const QRect available = screen->availableGeometry();
    // A screen 1280 wide gives 600, one 390 wide gives 310, and one 240 wide gives 200, not 160.
    const int width = std::clamp(available.width() - 80, 200, 600);
    const QFontMetrics metrics = label->fontMetrics();
    // A word no line can hold (a long file or device name) would widen the alert past the
    // screen's side: the message scrolls sideways to it instead.
    int widest = 0;
    for (const QString& word : label->text().split(QRegularExpression(QStringLiteral("\\s+"))))
        widest = std::max(widest, metrics.horizontalAdvance(word));
    const bool sideways = widest > width;
    const int laidOut = std::max(width, widest);
    // Without sideways scrolling the text is measured wrapped at `width`, in a rectangle so tall
    // that its height sets no limit.
    const int needed =
        sideways
            ? label->heightForWidth(laidOut)
            : metrics.boundingRect(QRect(0, 0, laidOut, 1 << 20), Qt::TextWordWrap, label->text())
                  .height();
    // The title, the buttons and the margins keep their room.
    const int room = available.height() - 240;
    // A message that fits keeps its plain label. With 768 available, room is 528, so a 500 high
    // message stays and a 700 high one scrolls. Below 320 available, room drops under 80, too
    // little for a useful scroll area, and the box is left alone.
    if ((needed <= room && !sideways) || room < 80) return;
    auto* scroll = new QScrollArea(box);
    scroll->setObjectName(QStringLiteral("alertMessageScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(sideways ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    // replaceWidget() hands back the layout item that held the label, and the caller owns it. Only
    // that item is deleted; the label lives on and moves into the scroll area.
    delete grid->replaceWidget(label, scroll);
    label->setWordWrap(true);
    scroll->setWidget(label);
    const int bar = scroll->verticalScrollBar()->sizeHint().width();
    const int across = sideways ? scroll->horizontalScrollBar()->sizeHint().height() : 0;
    // The bars' own sizes are added so that they do not cover the text; the height is the
    // message's need, capped at room.
    scroll->setFixedSize(width + bar, std::min(room, needed + across + 2));
    // The scroll area resizes its widget to the viewport, so without this minimum the label would
    // be squeezed to `width` and there would be nothing to scroll sideways to.
    if (sideways) label->setMinimumWidth(widest);
}

QMessageBox* AlertHelper::showAlert(const char* titleKey, const char* messageKey, QWidget* parent) {
    return show(parent, QString::fromStdString(lookUpText(titleKey)),
                QString::fromStdString(lookUpText(messageKey)),
                QString::fromStdString(localizedText("Ok")));
}

QMessageBox* AlertHelper::showLocalNetworkAlert(QWidget* parent) {
    // A popup grabs mouse and keyboard while it is open, so it goes before the alert comes up.
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    return show(parent, QString::fromStdString(lookUpText("Local Network", "Local Network Access")),
                QStringLiteral("Please allow 'Local Network' access in the app settings to see "
                               "devices"),
                QString::fromStdString(localizedText("OK")));
}

void AlertHelper::askDevicePassword(QWidget* parent, std::function<void(std::string)> entered,
                                    std::function<void()> cancelled) {
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(QString::fromStdString(localizedText("Enter device password")));
    dialog->setLabelText(QString::fromStdString(localizedText("Enter device password")));
    dialog->setTextEchoMode(QLineEdit::Password);
    dialog->setOkButtonText(QString::fromStdString(localizedText("OK")));
    dialog->setCancelButtonText(QString::fromStdString(localizedText("Cancel")));
    if (auto* field = dialog->findChild<QLineEdit*>())
        field->setPlaceholderText(QString::fromStdString(localizedText("Password")));
    // finished comes for OK, Cancel and a plain close alike, so one handler picks which callback
    // to run. Either callback may be empty.
    QObject::connect(dialog, &QInputDialog::finished, dialog,
                     [dialog, entered, cancelled](int result) {
                         if (result == QDialog::Accepted) {
                             std::string password = dialog->textValue().toStdString();
                             // The field is emptied before `entered` runs; from there on the
                             // password is in the string moved to the callback.
                             dialog->setTextValue(QString());
                             if (entered) entered(std::move(password));
                         } else if (cancelled) {
                             cancelled();
                         }
                     });
    dialog->open();
}

// The label has no parent, so the caller owns it until it is put under a widget, and `frame` then
// counts in that widget's coordinates.
QLabel* AlertHelper::makeMessageLabel(const QString& text, const QRect& frame) {
    auto* label = new QLabel(text);
    label->setGeometry(frame);
    label->setAlignment(Qt::AlignCenter);
    label->setFont(QFont(QStringLiteral("HelveticaNeue"), 12));
    label->setStyleSheet(QStringLiteral(
        "QLabel { background-color: rgb(51, 51, 51); color: white; border-radius: 10px; }"));
    label->setAutoFillBackground(false);
    return label;
}

}  // namespace Plendra
