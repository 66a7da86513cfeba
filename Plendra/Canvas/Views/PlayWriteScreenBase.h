#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>

#include "Canvas/PlayWriteScreenContext.h"
#include "Canvas/PlayWriteScreenController.h"

class QVBoxLayout;

namespace Plendra {

class Presenter;
class WritingProgressionPopover;

// What the tablet and the phone screens share: the write buttons, the model
// callbacks both install, the alerts and the progress popover.
class PlayWriteScreenBase : public QWidget {
    Q_OBJECT
public:
    PlayWriteScreenBase(PlayWriteScreenContext context, PlayWriteScreenController::Idiom idiom,
                        Presenter* presenter, QWidget* parent);
    ~PlayWriteScreenBase() override;

    QPushButton* writeAllButton;
    QPushButton* writeSelButton;
    QWidget* popoverAnchor;
    // The embedded calendar, hidden until the canvas's calendar button shows it.
    QWidget* calendarContainerView = nullptr;
    PlayWriteScreenController controller;

    Presenter* presenter() const { return m_presenter; }
    // What the screen works with; the shell's popovers show it too.
    const PlayWriteScreenContext& context() const { return m_context; }
    // The alert shown last, while it is open.
    QMessageBox* lastAlert() const { return m_lastAlert; }
    QPointer<WritingProgressionPopover> progressPopover;

    void updateWriteButtons();
    void presentExceedCapacityAlert(const std::string& what);
    void presentProgressPopover();
    void showSceneSetting();
    void toggleCalendar(bool show);

protected:
    // Model callbacks both screens install, then the ones of each idiom.
    void installCommonCallbacks();
    // Adds the calendar container to `layout` and answers the model's calendar callback.
    void installCalendar(QVBoxLayout* layout, int height);
    virtual void reloadAll() = 0;
    virtual void reloadAreaAt(int64_t area) = 0;
    virtual QPoint progressAnchor() const = 0;
    virtual QPoint settingsAnchor() const = 0;
    // A popover this screen presented: taps outside follow the model.
    void guardPresented();
    QWidget* perform(const QString& id, QPoint anchor);

    PlayWriteScreenContext m_context;
    PlayWriteScreenController::Idiom m_idiom;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    // Runs f on the main thread while this screen exists.
    std::function<void()> guarded(std::function<void()> f) const;

private:
    Presenter* m_presenter;
    QPointer<QMessageBox> m_lastAlert;
};

}  // namespace Plendra
