#pragma once

#include <QInputDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <vector>

namespace Plendra {

// The project screens' alerts; none blocks the event loop. Texts are keys of
// the app's text table.
class StoreAlerts {
public:
    struct Action {
        const char* key;
        QMessageBox::ButtonRole role = QMessageBox::AcceptRole;
        std::function<void()> handler;
    };
    static QString text(const char* key);
    static QMessageBox* show(QWidget* parent, const QString& title, const QString& message,
                             std::vector<Action> actions);
    // One text field; `accepted` gets its text.
    static QInputDialog* askText(QWidget* parent, const char* titleKey, const char* messageKey,
                                 const QString& initial, const char* acceptKey,
                                 std::function<void(const QString&)> accepted);
};

}  // namespace Plendra
