/*
 * Builds the side menu as a one-column table whose rows come from MenuViewModel, and passes clicks
 * and the space bar back to it. The model counts its rows in two sections while the table has one
 * run of them, so tableRow() and selectTableRow() convert between the two. reload() makes every
 * cell anew from the model; between reloads selectTableRow() changes the clicked cell in place.
 * The password and firmware alerts hand their answers to the model through callbacks.
 */
#include "Shell/Views/MenuViewController.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>

#include "Canvas/Views/FixtureArrangerCanvas.h"
#include "Controls/Views/AppPictures.h"
#include "Ground/LocalizedTexts.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/FirmwareUpdateHelper.h"
#include "Shell/Views/MenuNavigationCell.h"

namespace Plendra {

MenuViewController::MenuViewController(MenuViewModel& model, Presenter& presenter, Idiom idiom,
                                       QString companionPage, QWidget* parent)
    : QWidget(parent),
      companionPage(std::move(companionPage)),
      m_model(model),
      m_presenter(presenter),
      m_idiom(idiom) {
    setObjectName(QStringLiteral("LeftMenu"));
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    menuTableView = new QTableWidget(this);
    menuTableView->setColumnCount(1);
    menuTableView->horizontalHeader()->hide();
    menuTableView->horizontalHeader()->setStretchLastSection(true);
    menuTableView->verticalHeader()->hide();
    menuTableView->verticalHeader()->setDefaultSectionSize(int(MenuViewModel::kRowHeight));
    menuTableView->setShowGrid(false);
    menuTableView->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    menuTableView->setSelectionMode(QAbstractItemView::NoSelection);
    menuTableView->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(menuTableView, 1);
    showTipsButton = new QPushButton(this);
    showTipsButton->setObjectName(QStringLiteral("tips"));
    showTipsButton->setText(QString::fromStdString(localizedText("tips")));
    AppPictures::decorate(showTipsButton, "tips");
    layout->addWidget(showTipsButton);
    qorVersion = new QLabel(this);
    tessaroVersion = new QLabel(this);
    layout->addWidget(qorVersion);
    layout->addWidget(tessaroVersion);
    popoverAnchor = new QWidget(this);
    popoverAnchor->setFixedSize(1, 1);
    // The anchor lies outside the layout and showDeviceInfo() moves it over the menu, so it must
    // let clicks through to what is beneath.
    popoverAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);

    connect(menuTableView, &QTableWidget::cellClicked, this,
            [this](int row, int) { selectTableRow(row); });
    connect(showTipsButton, &QPushButton::clicked, this, [this] {
        showTipsButton->setObjectName(QString::fromStdString(m_model.toggleTips()));
        AppPictures::decorate(showTipsButton, showTipsButton->objectName().toStdString());
        showTipsButton->setStyleSheet(QStringLiteral("background: transparent"));
    });

    reload();
}

void MenuViewController::presentErrorAlert(const std::string& title, const std::string& message) {
    AlertHelper::show(this, QString::fromStdString(title), QString::fromStdString(message),
                      QString::fromStdString(localizedText("OK")));
}

void MenuViewController::showLocalNetworkAlert() { AlertHelper::showLocalNetworkAlert(this); }

// The shared pointer in the callback keeps the device alive while the question is open, so the
// password reaches the model with the device it was asked for.
void MenuViewController::askDevicePassword(std::shared_ptr<ShellDevice> device) {
    AlertHelper::askDevicePassword(
        this, [this, device](std::string password) { m_model.passwordEntered(device, password); },
        [this] { m_model.passwordCancelled(); });
}

void MenuViewController::showFirmwareTooOld(std::shared_ptr<ShellDevice> device) {
    FirmwareUpdateHelper::showFirmwareTooOldAlert(
        window(), {.closeCurrentDevice = [this, device] { m_model.closeTooOldDevice(device); },
                   .storePage = companionPage});
}

// With 5 rows in section 0, row 2 of section 1 is table row 7.
int MenuViewController::tableRow(int section, int row) const {
    return section == 0 ? row : m_model.rowCount(0) + row;
}

// Null when the table has no cell at that place, so callers test the result.
MenuNavigationCell* MenuViewController::cell(int section, int row) const {
    return qobject_cast<MenuNavigationCell*>(menuTableView->cellWidget(tableRow(section, row), 0));
}

// With 5 and 3 rows the total is 8, and t = 6 is row 1 of section 1. The table owns its cell
// widgets and deletes the one a new cell replaces, so a pointer got from cell() must not be kept
// across a reload.
void MenuViewController::reload() {
    const int first = m_model.rowCount(0);
    const int total = first + m_model.rowCount(1);
    menuTableView->setRowCount(total);
    for (int t = 0; t < total; ++t) {
        const int section = t < first ? 0 : 1;
        const MenuRow row = m_model.row(section, section == 0 ? t : t - first);
        const bool device = row.kind == MenuRow::Kind::Device;
        auto* c = new MenuNavigationCell(device ? this : nullptr);
        c->setObjectName(QString::fromStdString(row.reuseIdentifier));
        c->titleLabel->setText(QString::fromStdString(row.title));
        c->titleIcon->setObjectName(QString::fromStdString(row.icon));
        c->titleIcon->setPixmap(
            AppPictures::picture(row.icon, {28, 28}).pixmap(QSize(28, 28), 2.0));
        c->infoButton->setVisible(row.infoButtonVisible);
        c->setSpinning(row.connecting);
        if (device) {
            c->infoButton->setProperty("tag", int(row.deviceIndex));
            c->deviceConnected->show();
            c->isConnected = row.connected;
            c->updateConnectionLook();
        }
        menuTableView->setCellWidget(t, 0, c);
        menuTableView->setRowHeight(t, int(MenuViewModel::kRowHeight));
    }
}

void MenuViewController::selectTableRow(int t) {
    const int first = m_model.rowCount(0);
    const int section = t < first ? 0 : 1;
    const int row = section == 0 ? t : t - first;
    MenuNavigationCell* c = cell(section, row);
    // Read before select(), so that the test below concerns the row as it was clicked, even if
    // selecting changes the model.
    const MenuRow before = m_model.row(section, row);
    if (m_model.select(section, row) && c) {
        // A device row's info button gives way to the spinner; the next reload() sets both again
        // from the model.
        if (before.kind == MenuRow::Kind::Device) c->infoButton->hide();
        c->setSpinning(true);
    }
}

void MenuViewController::showDeviceInfo(int deviceIndex) {
    // Stored first, so that it is already set when perform() runs the segue's factory.
    indexDeviceInfo = deviceIndex;
    // Device 0 is row 2 of section 1. The offset must match the model's order of rows, or the
    // popover would point at another row.
    MenuNavigationCell* c = cell(1, deviceIndex + 2);
    if (!c) return;
    // The row as it lies in the menu now, whatever the table's scrolling.
    const QRect row(c->mapTo(this, QPoint(0, 0)), c->size());
    // The table and row rectangles are in this widget's coordinates, the button's in those of its
    // own parent.
    const QRect table = menuTableView->geometry();
    const QRect info = c->infoButton->geometry();
    const MenuPoint anchor = MenuViewModel::popoverAnchor(
        m_idiom,
        {double(table.x()), double(table.y()), double(table.width()), double(table.height())},
        {double(row.x()), double(row.y()), double(row.width()), double(row.height())},
        {double(info.x()), double(info.y()), double(info.width()), double(info.height())});
    popoverAnchor->move(int(anchor.x), int(anchor.y));
    m_presenter.perform(QStringLiteral("InfoDeviceSegue"), this,
                        QPoint(int(anchor.x), int(anchor.y)));
}

void MenuViewController::keyPressEvent(QKeyEvent* event) {
    // Auto-repeat skips the model, so a held key counts as one press. Keys the model does not take
    // go on to QWidget.
    if (event->isAutoRepeat() || !m_model.spacePresses({event->text().toStdString()}, true))
        QWidget::keyPressEvent(event);
}

void MenuViewController::keyReleaseEvent(QKeyEvent* event) {
    // A held key can send repeated releases too; passing them on would tell the model that the key
    // went up while it is still down.
    if (event->isAutoRepeat() || !m_model.spacePresses({event->text().toStdString()}, false))
        QWidget::keyReleaseEvent(event);
}

// With no focus widget at all the cast gives null as well, so the release is still sent to the
// model.
void MenuViewController::focusOutEvent(QFocusEvent* event) {
    // The space bar's release goes where the focus went; only the canvas ends the drag of all
    // itself.
    if (m_model.macAllFixtureDragging &&
        !dynamic_cast<FixtureArrangerCanvas*>(QApplication::focusWidget()))
        m_model.spacePresses({" "}, false);
    QWidget::focusOutEvent(event);
}

}  // namespace Plendra
