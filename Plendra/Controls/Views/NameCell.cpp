#include "Controls/Views/NameCell.h"

#include <QHBoxLayout>

namespace Plendra {

NameCell::NameCell(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    // The field takes the row's height, a finger's room on a phone.
    const QMargins m = row->contentsMargins();
    row->setContentsMargins(m.left(), 0, m.right(), 0);
    categoryLabel = new QLabel(this);
    nameTextField = new QLineEdit(this);
    row->addWidget(categoryLabel);
    row->addWidget(nameTextField, 1);
}

}  // namespace Plendra
