#pragma once

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace Plendra {

// An entry row holding a picker and its category label.
class PickerCell : public QWidget {
    Q_OBJECT
public:
    explicit PickerCell(QWidget* parent = nullptr);
    QPointer<QComboBox> pickerView;
    QPointer<QLabel> categoryLabel;
};

}  // namespace Plendra
