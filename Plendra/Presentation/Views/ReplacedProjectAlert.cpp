/*
 * Builds the warning shown when an operation did nothing because its project was replaced, and
 * offers a check that shows it only when needed.
 */
#include "Presentation/Views/ReplacedProjectAlert.h"

#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/AlertHelper.h"

namespace Plendra {

bool ReplacedProjectAlert::answeredInTime(bool stillOpen, QWidget* parent, const char* doneTo,
                                          QPointer<QMessageBox>* shown) {
    if (stillOpen) return true;
    QMessageBox* box = show(parent, doneTo);
    // `shown` is written only when an alert is made: while the project is open, the caller's
    // pointer keeps what it held.
    if (shown) *shown = box;
    return false;
}

QMessageBox* ReplacedProjectAlert::show(QWidget* parent, const char* doneTo, const char* when) {
    return AlertHelper::show(parent, QString::fromStdString(localizedText("Warning")),
                             QStringLiteral("The project was replaced by its cloud version %1: "
                                            "nothing was done to %2.")
                                 .arg(QString::fromUtf8(when), QString::fromUtf8(doneTo)),
                             QString::fromStdString(localizedText("Ok")));
}

}  // namespace Plendra
