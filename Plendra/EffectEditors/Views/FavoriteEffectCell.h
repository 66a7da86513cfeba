#pragma once

#include <QWidget>

class QLabel;

namespace Plendra {

class TessaroGradientView;
class TessaroLabel;

// A favourite of the phone chooser's last section: its type's picture, its colours and its
// name; the chooser fills them.
class FavoriteEffectCell : public QWidget {
public:
    static constexpr const char* reuseIdentifier = "FavoriteEffectCellPhone";

    explicit FavoriteEffectCell(QWidget* parent = nullptr);

    TessaroLabel* effectName;
    TessaroGradientView* gradientView;
    QLabel* effectImage;
};

}  // namespace Plendra
