#include "Controls/Views/NameCell.h"

#include <QHBoxLayout>

namespace Plendra {

NameCell::NameCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    categoryLabel = new QLabel(this);
    nameTextField = new QLineEdit(this);
    row->addWidget(categoryLabel);
    row->addWidget(nameTextField, 1);
}

}  // namespace Plendra
