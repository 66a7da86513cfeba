#pragma once

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Canvas/PlayWriteScreenContext.h"
#include "Canvas/PlayWriteScreenController.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Selection/SceneSettingViewModel.h"

class QVBoxLayout;

namespace Plendra {

class Presenter;
class WritingProgressionPopoverViewController;

// What the tablet and the phone screens share: the write buttons, the model's screen (attached
// for the screen's life, the newest screen answering), the alerts and the progress popover.
class PlayWriteViewControllerBase : public QWidget,
                                    private PlayWriteViewModel::Screen,
                                    private SceneSettingViewModel::SceneChanges {
    Q_OBJECT
public:
    PlayWriteViewControllerBase(PlayWriteScreenContext context,
                                PlayWriteScreenController::Idiom idiom, Presenter* presenter,
                                QWidget* parent);
    ~PlayWriteViewControllerBase() override;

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
    QPointer<WritingProgressionPopoverViewController> progressPopover;

    void updateWriteButtons() override;
    void presentExceedCapacityAlert(const std::string& what);
    // Write / Cancel before the previous show is erased first; closed any other way (the
    // screen gone too), it answers Cancel.
    void presentEraseFirstQuestion(const std::string& title, const std::string& message);
    void presentProgressPopover();
    void showSceneSetting() override;
    void toggleCalendar(bool show);

protected:
    // Adds the calendar container to `layout`; the model's calendar call shows and hides it.
    void installCalendar(QVBoxLayout* layout, int height);
    virtual void reloadAll() = 0;
    virtual void reloadAreaAt(int64_t area) = 0;
    virtual QPoint progressAnchor() const = 0;
    virtual QPoint settingsAnchor() const = 0;
    // A popover this screen presented at `pointInAnchor` of `anchor`, which it follows: taps
    // outside follow the model.
    QWidget* perform(const QString& id, QWidget* anchor, QPoint pointInAnchor);
    // The same on `control` (a scene row's button; null: the screen), at the place in it
    // `popoverAnchor` has just been moved to.
    QWidget* performOnControl(const QString& id, QWidget* control);
    // Keeps `popoverAnchor` where the settings or the progress popover open at the screen's size.
    void resizeEvent(QResizeEvent* event) override;

    // The model's calls the tablet and the phone answer alike; the edit popover's position
    // only the tablet (the phone's rows open it themselves).
    void updateCollection() override { reloadAll(); }
    void reloadArea(int64_t area) override { reloadAreaAt(area); }
    void showEditScene(int64_t, double, double, int64_t) override {}
    void showCalendar(bool show) override { toggleCalendar(show); }
    void showExceedCapacityAlert(const std::string& what) override {
        presentExceedCapacityAlert(what);
    }
    void showProgressPopover() override { presentProgressPopover(); }
    void showEraseFirstQuestion(const std::string& title, const std::string& message) override {
        presentEraseFirstQuestion(title, message);
    }
    // Queued to the main thread while this screen exists.
    void showMessageAlert(const std::string& title, const std::string& message) override;
    // A saved scene redraws its cell and area while the play and write screen is shown.
    void updateScene(int64_t area, int64_t scene) override;

    PlayWriteScreenContext m_context;
    PlayWriteScreenController::Idiom m_idiom;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);

private:
    Presenter* m_presenter;
    QPointer<QMessageBox> m_lastAlert;
    // Where `popoverAnchor` goes at the screen's size, for the popover open on it (none: it
    // stays where it was moved).
    QPoint (PlayWriteViewControllerBase::*m_anchorPlace)() const = nullptr;
    // Moves `popoverAnchor` to `place`, kept there at each new size, and opens `id` on it.
    QWidget* performAtAnchor(const QString& id,
                             QPoint (PlayWriteViewControllerBase::*place)() const);
    // Last: attached once the screen is made, detached before it goes.
    std::optional<ListenerSlot<PlayWriteViewModel::Screen>::Registration> m_attached;
    std::optional<ListenerSlot<SceneSettingViewModel::SceneChanges>::Registration> m_sceneChanges;

protected:
    // Each screen attaches at the end of its constructor, once it can answer; the scene
    // settings' changes redraw its areas from then on too.
    void attach();
};

}  // namespace Plendra
