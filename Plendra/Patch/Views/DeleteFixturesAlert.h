#pragma once

#include <QMessageBox>
#include <QPushButton>
#include <functional>

namespace Plendra {

// "Delete Fixtures" with "Ok" and "Cancel"; `confirmed` runs on "Ok" only.
QMessageBox* showDeleteFixturesAlert(QWidget* parent, std::function<void()> confirmed);

}  // namespace Plendra
