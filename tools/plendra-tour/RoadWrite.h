#pragma once

#include <QString>
#include <QWidget>

#include "RoadUi.h"

namespace PlendraRoad {

// A show write as the user sees it after tapping its button: the progress popover, then the
// program's end message, both looked for among the visible windows.
class RoadWrite {
public:
    struct Seen {
        // The progress popover, or already the end message.
        bool progress = false;
        bool ended = false;
        // The end message's title and text.
        QString said;
    };

    // Clicks `button`, waits up to 5 s for the progress and up to `endMs` for the end message,
    // and saves the pictures "13-write-progress" and "14-written". The message stays open.
    static Seen watch(RoadUi& ui, QWidget* button, int endMs = 120000);
    // The title and text of the message box shown last, empty while none is.
    static QString shownMessage();
};

}  // namespace PlendraRoad
