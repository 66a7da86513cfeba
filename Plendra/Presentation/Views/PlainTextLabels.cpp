#include "Presentation/Views/PlainTextLabels.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>

namespace Plendra {

void PlainTextLabels::install() {
    auto* application = QCoreApplication::instance();
    static const char* const kName = "PlendraPlainTextLabels";
    if (!application || application->findChild<QObject*>(kName, Qt::FindDirectChildrenOnly)) return;
    auto* filter = new PlainTextLabels(application);
    filter->setObjectName(kName);
    application->installEventFilter(filter);
}

bool PlainTextLabels::eventFilter(QObject* watched, QEvent* event) {
    // Polished before its first size or paint, so no text of it has been laid out yet.
    if (event->type() == QEvent::Polish)
        if (auto* label = qobject_cast<QLabel*>(watched);
            label && label->textFormat() == Qt::AutoText)
            label->setTextFormat(Qt::PlainText);
    return QObject::eventFilter(watched, event);
}

}  // namespace Plendra
