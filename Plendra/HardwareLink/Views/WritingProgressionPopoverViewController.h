#pragma once

#include <QLabel>
#include <QWidget>
#include <memory>
#include <vector>

#include "Ground/RgbaColor.h"
#include "HardwareLink/WritingProgressionViewModel.h"

namespace Plendra {

class TessaroCircularProgressBar;
class ProjectManager;
class QorStandAloneManager;

// The popover of a running write: the project's name, one dot per area being
// written and the progress ring; it closes itself at 99 percent.
class WritingProgressionPopoverViewController : public QWidget {
    Q_OBJECT
public:
    explicit WritingProgressionPopoverViewController(QWidget* parent = nullptr);

    // Filled before load().
    std::vector<RgbaColor> colorAreaArray;
    QLabel* titleLabel;
    QWidget* projectCirclesStackView;
    TessaroCircularProgressBar* circularProgressBar;

    // The dots, the title and the writer's progress receiver for this showing.
    void load(const ProjectManager& store, QorStandAloneManager& writer);
    void showValue(int64_t percent);
    // Closes the popover it sits in, even while the screen refuses taps outside.
    void dismiss();

private:
    std::unique_ptr<WritingProgressionViewModel> m_receiver;
};

}  // namespace Plendra
