#include "HardwareLink/Views/InfoDevicePopoverViewcontroller.h"

#include <QVBoxLayout>

#include "Ground/LocalizedTexts.h"
#include "HardwareLink/Views/PlainRowList.h"

namespace Plendra {

InfoDevicePopoverViewcontroller::InfoDevicePopoverViewcontroller(
    std::shared_ptr<const InfoDeviceViewModel::Device> device, QWidget* parent)
    : QWidget(parent), model(std::move(device)) {
    setObjectName(QStringLiteral("InfoDevicePopoverViewcontroller"));
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    infoDeviceTableView = new QTableWidget(this);
    PlainRowList::apply(infoDeviceTableView);
    layout->addWidget(infoDeviceTableView);
    setFixedSize(340, InfoDeviceViewModel::numberRow * 44 + 4);
    reload();
}

void InfoDevicePopoverViewcontroller::reload() {
    infoDeviceTableView->setRowCount(InfoDeviceViewModel::numberRow);
    for (int r = 0; r < InfoDeviceViewModel::numberRow; ++r) {
        auto* c = cell(r);
        if (!c) {
            c = new InfoDeviceCell;
            c->setObjectName(QStringLiteral("InfoDeviceCell"));
            infoDeviceTableView->setCellWidget(r, 0, c);
            infoDeviceTableView->setRowHeight(r, 44);
        }
        const auto [caption, value] = model.row(r);
        c->infoType->setText(QString::fromStdString(lookUpText(caption.c_str())));
        c->infoValue->setText(QString::fromStdString(value));
    }
}

InfoDeviceCell* InfoDevicePopoverViewcontroller::cell(int row) const {
    return qobject_cast<InfoDeviceCell*>(infoDeviceTableView->cellWidget(row, 0));
}

}  // namespace Plendra
