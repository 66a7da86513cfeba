/*
 * Puts a label and a combo box in one row, the combo box taking the spare width.
 */
#include "Controls/Views/PickerCell.h"

#include <QHBoxLayout>

namespace Plendra {

PickerCell::PickerCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    categoryLabel = new QLabel(this);
    pickerView = new QComboBox(this);
    row->addWidget(categoryLabel);
    row->addWidget(pickerView, 1);
}

}  // namespace Plendra
