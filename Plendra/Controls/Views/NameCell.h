#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace Plendra {

// An entry row holding a name field and its category label.
class NameCell : public QWidget {
    Q_OBJECT
public:
    explicit NameCell(QWidget* parent = nullptr);
    QPointer<QLineEdit> nameTextField;
    QPointer<QLabel> categoryLabel;
};

}  // namespace Plendra
