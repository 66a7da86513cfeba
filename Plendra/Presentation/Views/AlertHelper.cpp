#include "Presentation/Views/AlertHelper.h"

#include <QApplication>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>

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
    box->open();
    return box;
}

QMessageBox* AlertHelper::showAlert(const char* titleKey, const char* messageKey, QWidget* parent) {
    return show(parent, QString::fromStdString(lookUpText(titleKey)),
                QString::fromStdString(lookUpText(messageKey)),
                QString::fromStdString(localizedText("Ok")));
}

QMessageBox* AlertHelper::showLocalNetworkAlert(QWidget* parent) {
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
    QObject::connect(dialog, &QInputDialog::finished, dialog,
                     [dialog, entered, cancelled](int result) {
                         if (result == QDialog::Accepted) {
                             std::string password = dialog->textValue().toStdString();
                             dialog->setTextValue(QString());
                             if (entered) entered(std::move(password));
                         } else if (cancelled) {
                             cancelled();
                         }
                     });
    dialog->open();
}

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
