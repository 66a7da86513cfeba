/*
 * Builds a confirmation box, opens it without blocking and returns it while the question is still
 * unanswered. The answer comes later through the box's button signal, and the box deletes itself
 * once closed, so a caller that keeps the pointer needs one that notices the deletion.
 */
#include "Patch/Views/DeleteFixturesAlert.h"

#include "Ground/LocalizedTexts.h"

namespace Plendra {

QMessageBox* showDeleteFixturesAlert(QWidget* parent, std::function<void()> confirmed) {
    auto text = [](const char* key, const char* comment = "") {
        return QString::fromStdString(lookUpText(key, comment));
    };
    auto* box = new QMessageBox(parent);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(text("Delete Fixtures", "Deleting fixtures from this project"));
    box->setText(box->windowTitle());
    box->setInformativeText(text("Are you sure you want to delete these fixtures?",
                                 "Telling the user that fixtures will be removed"));
    auto* ok = box->addButton(text("Ok"), QMessageBox::AcceptRole);
    box->addButton(text("Cancel"), QMessageBox::RejectRole);
    // The box is also the connection's context, so the callback and its captures go away with it.
    // An empty `confirmed` is skipped.
    QObject::connect(box, &QMessageBox::buttonClicked, box,
                     [ok, confirmed = std::move(confirmed)](QAbstractButton* clicked) {
                         if (clicked == static_cast<QAbstractButton*>(ok) && confirmed) confirmed();
                     });
    box->open();
    return box;
}

}  // namespace Plendra
