#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "Ground/RgbaColor.h"

class QLabel;
class QListWidget;
class QListWidgetItem;

namespace Plendra {

class TessaroGradientView;

// A row of the tablet's matrix and favourite lists: the effect's picture, its colours and
// its name.
class MatrixEffectSelectionCell : public QWidget {
public:
    // "MatrixEffectSelectionCell" in the matrix list, "FavoriteEffectSelectionCell" in the
    // favourites.
    explicit MatrixEffectSelectionCell(const char* reuseIdentifier, QWidget* parent = nullptr);

    QLabel* matrixEffectName;
    TessaroGradientView* gradientColorView;
    QLabel* imageEffect;

    // The cell filled and shown over `item` of `list` (which keeps the name for its search).
    static MatrixEffectSelectionCell* show(QListWidget& list, QListWidgetItem& item,
                                           const char* reuseIdentifier, const std::string& image,
                                           std::vector<RgbaColor> colors);
};

}  // namespace Plendra
