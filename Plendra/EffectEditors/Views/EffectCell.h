#pragma once

#include <QWidget>

class QLabel;

namespace Plendra {

// An effect of the phone chooser's static, dynamic and matrix sections: its picture over its
// name; the chooser fills both.
class EffectCell : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "EffectCell";

    explicit EffectCell(QWidget* parent = nullptr);

    QLabel* effectImage;
    QLabel* effectName;

    // A chooser cell's column, its picture on top: both phone chooser cells start with it.
    static QLabel* addPictureColumn(QWidget* cell);
};

}  // namespace Plendra
