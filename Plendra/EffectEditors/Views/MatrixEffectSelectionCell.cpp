#include "EffectEditors/Views/MatrixEffectSelectionCell.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

#include "Controls/Views/AppPictures.h"
#include "Controls/Views/TessaroGradientView.h"
#include "Presentation/Views/ElidedLabel.h"

namespace Plendra {

namespace {
constexpr int pictureSide = 24;
}  // namespace

MatrixEffectSelectionCell::MatrixEffectSelectionCell(const char* reuseIdentifier, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QLatin1String(reuseIdentifier));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(8, 4, 8, 4);
    imageEffect = new QLabel(this);
    imageEffect->setObjectName(QStringLiteral("imageEffect"));
    imageEffect->setFixedSize(pictureSide, pictureSide);
    row->addWidget(imageEffect);
    auto* column = new QVBoxLayout;
    column->setSpacing(2);
    // A favourite's long name ends with an ellipsis; the item's tooltip tells it whole.
    matrixEffectName = new ElidedLabel(this);
    matrixEffectName->setObjectName(QStringLiteral("matrixEffectName"));
    column->addWidget(matrixEffectName);
    gradientColorView = new TessaroGradientView(this);
    gradientColorView->setObjectName(QStringLiteral("gradientColorView"));
    gradientColorView->setFixedHeight(8);
    gradientColorView->setCornerRadius(4);
    column->addWidget(gradientColorView);
    row->addLayout(column, 1);
    // The row's clicks are the list's.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

MatrixEffectSelectionCell* MatrixEffectSelectionCell::show(QListWidget& list, QListWidgetItem& item,
                                                           const char* reuseIdentifier,
                                                           const std::string& image,
                                                           std::vector<RgbaColor> colors) {
    auto* cell = new MatrixEffectSelectionCell(reuseIdentifier);
    cell->matrixEffectName->setText(item.text());
    // The row takes no mouse events: the list shows the item's tooltip.
    item.setToolTip(item.text());
    cell->imageEffect->setProperty("imageName", QString::fromStdString(image));
    cell->imageEffect->setPixmap(AppPictures::picture(image, {pictureSide, pictureSide})
                                     .pixmap(QSize(pictureSide, pictureSide), 2.0));
    cell->gradientColorView->setGradientColors(std::move(colors));
    // The list keeps the item's name for its search; the cell draws it.
    item.setForeground(Qt::transparent);
    item.setIcon({});
    list.setItemWidget(&item, cell);
    return cell;
}

}  // namespace Plendra
