#pragma once

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <functional>
#include <memory>
#include <string>

#include "Shell/MenuViewModel.h"
#include "Shell/Views/MenuNavigationCellDelegate.h"

namespace Plendra {

class MenuNavigationCell;
class Presenter;

// The side menu: navigation rows, the device list, the versions and the tips switch.
class MenuViewController : public QWidget, public MenuNavigationCellDelegate {
    Q_OBJECT
public:
    // The device information popover opens through the presenter; `companionPage` is the page
    // the firmware alert's "Yes" opens when the companion app is not installed ("": none).
    MenuViewController(MenuViewModel& model, Presenter& presenter, Idiom idiom,
                       QString companionPage, QWidget* parent = nullptr);

    QTableWidget* menuTableView;
    QPushButton* showTipsButton;
    QLabel* qorVersion;
    QLabel* tessaroVersion;
    QWidget* popoverAnchor;

    const QString companionPage;

    // What the model asks of its view (through the shell's menu views).
    void reload();
    void presentErrorAlert(const std::string& title, const std::string& message);
    void showLocalNetworkAlert();
    void askDevicePassword(std::shared_ptr<ShellDevice> device);
    void showFirmwareTooOld(std::shared_ptr<ShellDevice> device);
    MenuNavigationCell* cell(int section, int row) const;
    int tableRow(int section, int row) const;
    void showDeviceInfo(int deviceIndex) override;
    int indexDeviceInfo = -1;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void selectTableRow(int tableRow);
    MenuViewModel& m_model;
    Presenter& m_presenter;
    Idiom m_idiom;
};

}  // namespace Plendra
