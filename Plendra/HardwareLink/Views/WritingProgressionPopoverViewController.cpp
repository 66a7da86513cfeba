/*
 * Shows the progress of a running write and closes when told to. The owner fills colorAreaArray
 * and then calls load(), which lays out the dots, sets the title and creates the receiver. From
 * then on the receiver drives the popover through showValue() and dismiss(). load() adds dots
 * without removing earlier ones, so it is meant to run once per popover.
 */
#include "HardwareLink/Views/WritingProgressionPopoverViewController.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "HardwareLink/CircularProgressGeometry.h"
#include "HardwareLink/Views/AreaColorDot.h"
#include "HardwareLink/Views/TessaroCircularProgressBar.h"
#include "Platform/DispatchQueue.h"
#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

namespace {
constexpr int kDotHeight = 20;
}

WritingProgressionPopoverViewController::WritingProgressionPopoverViewController(QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("WritingProgressionPopoverViewController"));
    setFixedSize(260, 260);
    auto* layout = new QVBoxLayout(this);
    titleLabel = new QLabel(this);
    titleLabel->setAlignment(Qt::AlignCenter);
    layout->addWidget(titleLabel);
    // Its frame is set by hand, as the dots ask; the layout only keeps its row.
    auto* row = new QWidget(this);
    row->setFixedHeight(kDotHeight);
    layout->addWidget(row);
    projectCirclesStackView = new QWidget(row);
    // The width stays 0 until load() knows the number of dots; without areas, nothing is shown in
    // the row.
    projectCirclesStackView->setGeometry(0, 0, 0, kDotHeight);
    auto* dots = new QHBoxLayout(projectCirclesStackView);
    dots->setContentsMargins(0, 0, 0, 0);
    dots->setSpacing(4);
    circularProgressBar = new TessaroCircularProgressBar(this);
    circularProgressBar->lineWidth = 24;
    layout->addWidget(circularProgressBar, 1);
}

void WritingProgressionPopoverViewController::load(const ProjectManager& store,
                                                   QorStandAloneManager& writer) {
    if (!colorAreaArray.empty()) {
        const int h = projectCirclesStackView->height();
        const int w = int(CircularProgressGeometry::dotsWidth(int64_t(colorAreaArray.size()), h));
        // The height of 20 is also the side of each dot. In the popover's width of 260, a strip 68
        // wide starts at 130 - 34 = 96.
        projectCirclesStackView->setGeometry(width() / 2 - w / 2, projectCirclesStackView->y(), w,
                                             h);
        for (const auto& c : colorAreaArray) {
            auto* dot = new AreaColorDot(projectCirclesStackView);
            dot->setFixedSize(h, h);
            dot->setFillColor(c);
            projectCirclesStackView->layout()->addWidget(dot);
        }
    }
    titleLabel->setText(QString::fromStdString(WritingProgressionViewModel::title(store)));
    // The closures capture this widget, which owns the receiver. The main queue is passed because
    // widgets may be touched only on the GUI thread.
    m_receiver = std::make_unique<WritingProgressionViewModel>(
        writer, Platform::DispatchQueue::main(),
        WritingProgressionViewModel::Popover{.showValue = [this](int64_t p) { showValue(p); },
                                             .dismiss = [this] { dismiss(); }});
}

void WritingProgressionPopoverViewController::showValue(int64_t percent) {
    circularProgressBar->value = double(percent);
    // Both layers are switched off and on again for the update() calls, which make the new value
    // visible.
    circularProgressBar->removeLayers();
    circularProgressBar->drawBackgroundBar();
    circularProgressBar->drawProgressBar();
}

void WritingProgressionPopoverViewController::dismiss() {
    // Reports queued behind this one find nothing.
    m_receiver.reset();
    // Only a direct parent counts as the popover. Shown in any other way, the widget closes
    // itself.
    if (auto* popover = qobject_cast<PopoverWidget*>(parentWidget())) {
        popover->dismiss();
    } else {
        close();
    }
}

}  // namespace Plendra
