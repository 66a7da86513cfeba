#pragma once

#include <QInputDialog>
#include <QMessageBox>
#include <QString>
#include <functional>
#include <string>
#include <vector>

namespace Plendra {

// The confirmation and name alerts of the scene, area and layer lists; none
// blocks the event loop.
class SceneAlerts {
public:
    // `confirm` is the default action and runs `confirmed`; `keep` only closes.
    static QMessageBox* confirm(QWidget* parent, const char* title, const char* message,
                                const char* confirm, const char* keep,
                                std::function<void()> confirmed);
    // "Cancel" and "Save" over the name at `row` of `names`; Save hands over the field's text.
    static QInputDialog* askName(QWidget* parent, const char* title, const char* message,
                                 const std::vector<std::string>& names, int64_t row,
                                 std::function<void(const std::string&)> saved);
    // Shows "Name cannot be empty" for the exactly empty text and answers false.
    static bool nameAccepted(const std::string& name, QWidget* parent);
};

}  // namespace Plendra
