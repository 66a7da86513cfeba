#include "Timeline/Views/TimelineEditorTimeViewController.h"

#include <QGridLayout>
#include <QLabel>
#include <QSlider>
#include <QToolButton>

#include "Presentation/Views/PopoverWidget.h"

namespace Plendra {

namespace {
QString twoDigits(int64_t v) { return QStringLiteral("%1").arg(v, 2, 10, QLatin1Char('0')); }
}  // namespace

TimelineEditorTimeViewController::TimelineEditorTimeViewController(
    TimelineEditorTimeViewModel& model, TimeViewModel& clock, QWidget* parent)
    : QWidget(parent), m_model(model), m_clock(clock), m_modelLink(model.attach(*this)) {
    auto* grid = new QGridLayout(this);
    for (size_t row = 0; row < 4; ++row) {
        m_titles[row] = new QLabel(QString::fromStdString(model.titleProperty[row]), this);
        grid->addWidget(m_titles[row], 0, int(row) * 4, 1, 4, Qt::AlignCenter);
        for (size_t f = 0; f < 4; ++f) {
            auto* b = new QToolButton(this);
            b->setObjectName(QStringLiteral("time%1_%2").arg(row).arg(f));
            grid->addWidget(b, 1, int(row * 4 + f));
            m_fields[row][f] = b;
            connect(b, &QToolButton::clicked, this,
                    [this, row, f] { timeFieldTapped(row, TimeProperty(f)); });
        }
    }
    setVisible(false);
    reload();
}

void TimelineEditorTimeViewController::updateCollectionView() {
    setVisible(m_model.showCollectionView);
}

void TimelineEditorTimeViewController::reload() {
    for (size_t row = 0; row < 4; ++row)
        for (size_t f = 0; f < 4; ++f) {
            auto* b = m_fields[row][f];
            b->setText(twoDigits(m_model.timePropertyValues[row][f]));
            // A field whose maximum is 0 cannot be edited; hundredths always can.
            b->setEnabled(f == 3 || m_model.maxSliderValue[row][f] != 0);
        }
}

void TimelineEditorTimeViewController::timeFieldTapped(size_t row, TimeProperty field) {
    m_model.timeProperty = field;
    m_model.selectedCellIndex = row;
    if (m_popover) m_popover->close();
    m_popover = new PopoverWidget(this, [this] {
        m_clock.playMode = m_clock.previousPlayMode;
        m_clock.applyPlayMode();
        return true;
    });
    m_popover->setAttribute(Qt::WA_DeleteOnClose);
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setObjectName(QStringLiteral("editTimeSlider"));
    slider->setMinimumWidth(240);
    slider->setRange(0, int(m_model.selectedPropertyMaxValue()));
    slider->setValue(int(m_model.selectedPropertyValue()));
    connect(slider, &QSlider::valueChanged, this,
            [this](int v) { m_model.setSelectedPropertyValue(v); });
    m_popover->setContent(slider);
    auto* b = fieldButton(row, field);
    m_popover->showAt(b->mapToGlobal(QPoint(b->width(), b->height() / 2)));
}

}  // namespace Plendra
