#include "RoadWrite.h"

#include <QApplication>
#include <QMessageBox>

namespace PlendraRoad {

QString RoadWrite::shownMessage() {
    QString said;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible())
            said = box->text() + " " + box->informativeText();
    return said;
}

RoadWrite::Seen RoadWrite::watch(RoadUi& ui, QWidget* button, int endMs) {
    Seen seen;
    ui.click(button);
    // The program asks nothing before it writes: an Ok shown already is the end message's,
    // which a short write can show within the click's own pause.
    const auto ended = [&] {
        if (const QString said = shownMessage(); !said.isEmpty()) seen.said = said;
        return !seen.said.isEmpty();
    };
    // A short write may end before the progress is looked at: its end message counts as seen.
    seen.progress = RoadUi::waitFor(
        [&] { return ui.find("WritingProgressionPopoverViewController") || ended(); }, 5000);
    if (seen.progress && seen.said.isEmpty()) {
        RoadUi::pause(400);
        ui.save("13-write-progress");
    }
    seen.ended = RoadUi::waitFor(ended, endMs);
    ui.save("14-written");
    return seen;
}

}  // namespace PlendraRoad
