#pragma once

#include <QMessageBox>
#include <QPointer>

namespace Plendra {

// An answer that came after its project was replaced by the cloud copy: the places its question
// named hold that copy's rows now, so it did nothing, and the designer is told so.
class ReplacedProjectAlert {
public:
    // Whether the question's project is open still; the alert otherwise, kept in `shown` when
    // given. `doneTo` names what the answer would have changed ("it", "its fixtures").
    static bool answeredInTime(bool stillOpen, QWidget* parent, const char* doneTo,
                               QPointer<QMessageBox>* shown = nullptr);
    // The alert alone; `when` tells what the replacement came before or while.
    static QMessageBox* show(QWidget* parent, const char* doneTo,
                             const char* when = "before the answer came");
};

}  // namespace Plendra
