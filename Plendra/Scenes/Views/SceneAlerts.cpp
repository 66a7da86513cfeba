/*
 * Builds message and name dialogs that open without waiting and report through callbacks. Both
 * dialogs delete themselves on closing, so a caller that keeps the returned pointer needs a
 * guarded one such as QPointer.
 */
#include "Scenes/Views/SceneAlerts.h"

#include <QAbstractButton>
#include <QPushButton>

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/AlertHelper.h"

namespace Plendra {

static QString text(const char* key) { return QString::fromStdString(localizedText(key)); }

QMessageBox* SceneAlerts::confirm(QWidget* parent, const char* title, const char* message,
                                  const char* confirmText, const char* keep,
                                  std::function<void()> confirmed) {
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(text(title));
    box->setText(text(title));
    box->setInformativeText(text(message));
    auto* yes = box->addButton(text(confirmText), QMessageBox::AcceptRole);
    box->addButton(text(keep), QMessageBox::RejectRole);
    box->setDefaultButton(yes);
    // The signal fires for either button, so the pressed one is compared with the confirming one;
    // any other way of closing the box leaves the callback alone.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [yes, confirmed](QAbstractButton* pressed) {
                         if (pressed == yes && confirmed) confirmed();
                     });
    box->open();
    return box;
}

QInputDialog* SceneAlerts::askName(QWidget* parent, const char* title, const char* message,
                                   const std::vector<std::string>& names, int64_t row,
                                   std::function<void(const std::string&)> saved) {
    auto* dialog = new QInputDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowTitle(text(title));
    dialog->setLabelText(text(message));
    // A row outside the list, such as -1, opens the dialog with an empty field instead of reading
    // past the names.
    if (row >= 0 && size_t(row) < names.size())
        dialog->setTextValue(QString::fromStdString(names[size_t(row)]));
    dialog->setOkButtonText(text("Save"));
    dialog->setCancelButtonText(text("Cancel"));
    // Qt emits textValueSelected only when the dialog is accepted, so Cancel never reaches the
    // callback.
    QObject::connect(dialog, &QInputDialog::textValueSelected, dialog,
                     [saved](const QString& value) {
                         if (saved) saved(value.toStdString());
                     });
    dialog->open();
    return dialog;
}

bool SceneAlerts::nameAccepted(const std::string& name, QWidget* parent) {
    // Nothing is trimmed: a single space counts as a name.
    if (!name.empty()) return true;
    AlertHelper::showAlert("Name cannot be empty", "Please enter a valid name", parent);
    return false;
}

}  // namespace Plendra
