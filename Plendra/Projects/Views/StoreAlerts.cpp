#include "Projects/Views/StoreAlerts.h"

#include <QPushButton>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/AlertHelper.h"

namespace Plendra {

QString StoreAlerts::text(const char* key) { return QString::fromStdString(lookUpText(key)); }

QMessageBox* StoreAlerts::show(QWidget* parent, const QString& title, const QString& message,
                               std::vector<Action> actions) {
    auto* box = new QMessageBox(parent);
    box->setObjectName(QStringLiteral("StoreAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(title);
    box->setText(title);
    box->setInformativeText(message);
    for (auto& action : actions) {
        QPushButton* button = box->addButton(text(action.key), action.role);
        button->setObjectName(QString::fromUtf8(action.key));
        if (action.handler)
            QObject::connect(button, &QPushButton::clicked, box,
                             [handler = std::move(action.handler)] { handler(); });
    }
    AlertHelper::keepOnScreen(box);
    box->open();
    return box;
}

QInputDialog* StoreAlerts::askText(QWidget* parent, const char* titleKey, const char* messageKey,
                                   const QString& initial, const char* acceptKey,
                                   std::function<void(const QString&)> accepted) {
    auto* dialog = new QInputDialog(parent);
    dialog->setObjectName(QStringLiteral("StoreNameDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(text(titleKey));
    dialog->setLabelText(text(messageKey));
    dialog->setTextValue(initial);
    dialog->setOkButtonText(text(acceptKey));
    dialog->setCancelButtonText(text("Cancel"));
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [accepted = std::move(accepted)](const QString& value) { accepted(value); });
    dialog->open();
    return dialog;
}

}  // namespace Plendra
