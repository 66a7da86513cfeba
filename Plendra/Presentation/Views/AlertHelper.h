#pragma once

#include <QLabel>
#include <QMessageBox>
#include <QRect>
#include <QString>
#include <functional>
#include <string>

namespace Plendra {

// The app's alerts, on QMessageBox; none blocks the event loop.
class AlertHelper {
public:
    // Title and message as given, one button titled `button`.
    static QMessageBox* show(QWidget* parent, const QString& title, const QString& message,
                             const QString& button);
    // A message too tall for the screen would put the buttons off it: the message scrolls in
    // what the screen leaves. Call once the message is set, before the box shows.
    static void keepOnScreen(QMessageBox* box);
    // Title and message looked up by key, one "Ok" button.
    static QMessageBox* showAlert(const char* titleKey, const char* messageKey, QWidget* parent);
    // Shuts a popup that is open first.
    static QMessageBox* showLocalNetworkAlert(QWidget* parent);
    // Masked entry; the password goes to `entered` and is not kept here.
    static void askDevicePassword(QWidget* parent, std::function<void(std::string)> entered,
                                  std::function<void()> cancelled);
    // A rounded grey message label the caller adds to a view and removes.
    static QLabel* makeMessageLabel(const QString& text, const QRect& frame);
};

}  // namespace Plendra
