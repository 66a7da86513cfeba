#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <cstdint>
#include <functional>

#include "HardwareLink/PlayWriteViewModel.h"

namespace Plendra {

// The play/write screen's small popover on its edited scene: edit it in the
// scene settings, or delete it after a confirmation.
class EditScenePopoverViewController : public QWidget {
    Q_OBJECT
public:
    // `numberScene` is the number of scenes in the edited scene's area; `dismissed` is called,
    // with this popover, once it is done.
    EditScenePopoverViewController(PlayWriteViewModel& model, int64_t numberScene,
                                   std::function<void(QWidget* shown)> dismissed,
                                   QWidget* parent = nullptr);
    QSize sizeHint() const override;

    QPushButton* editSceneButton() const { return m_edit; }
    QPushButton* deleteSceneButton() const { return m_delete; }
    QMessageBox* deleteAlert() const { return m_alert; }

    void editSceneAction();
    void deleteSceneAction();

private:
    PlayWriteViewModel& m_model;
    int64_t m_numberScene;
    // The cells the popover was opened over: a project opened since has other scenes there.
    uint64_t m_askedOver;
    std::function<void(QWidget* shown)> m_dismissed;
    QPushButton *m_edit, *m_delete;
    QPointer<QMessageBox> m_alert;
};

}  // namespace Plendra
