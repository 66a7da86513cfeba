/*
 * Holds the write buttons, popovers, alerts and calendar of a play and write screen, leaving the
 * area views and anchor places to its subclass. Button clicks go to the controller, while calls
 * from the model come back through the attached interfaces and end in reloads or alerts. Popovers
 * go through perform, either on a given control or at the movable anchor widget. Work that may run
 * late holds a weak reference to m_alive and checks it before touching the screen. A subclass
 * calls attach once its own views are ready.
 */
#include "Canvas/Views/PlayWriteViewControllerBase.h"

#include <QCoreApplication>
#include <QDate>
#include <QMetaObject>
#include <QVBoxLayout>
#include <memory>
#include <utility>

#include "HardwareLink/PlayWriteCellLooks.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/CalendarViewController.h"
#include "HardwareLink/Views/WritingProgressionPopoverViewController.h"
#include "Presentation/Views/AlertHelper.h"
#include "Presentation/Views/PopoverWidget.h"
#include "Presentation/Views/Presenter.h"

namespace Plendra {

PlayWriteViewControllerBase::PlayWriteViewControllerBase(PlayWriteScreenContext context,
                                                         PlayWriteScreenController::Idiom idiom,
                                                         Presenter* presenter, QWidget* parent)
    : QWidget(parent),
      controller(context.model, context.store, idiom,
                 {.anyDeviceOpen = context.anyDeviceOpen.value(),
                  .showAlert =
                      [this](const char* title, const char* message) {
                          m_lastAlert = AlertHelper::showAlert(title, message, this);
                      }}),
      m_context(std::move(context)),
      m_idiom(idiom),
      m_presenter(presenter ? presenter : new Presenter(nullptr, this)) {
    // The background is filled with the palette's Window colour, so both this flag and the white
    // set below are needed.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    writeAllButton = new QPushButton(this);
    writeAllButton->setObjectName(QStringLiteral("writeAllButton"));
    writeSelButton = new QPushButton(this);
    writeSelButton->setObjectName(QStringLiteral("writeSelButton"));
    popoverAnchor = new QWidget(this);
    popoverAnchor->setObjectName(QStringLiteral("popoverAnchor"));
    popoverAnchor->setFixedSize(1, 1);
    // The anchor only marks a place. A subclass may raise it above everything, so it must let
    // clicks through.
    popoverAnchor->setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(writeAllButton, &QPushButton::clicked, this, [this] { controller.writeAll(); });
    connect(writeSelButton, &QPushButton::clicked, this, [this] { controller.writeSelection(); });
}

PlayWriteViewControllerBase::~PlayWriteViewControllerBase() = default;

// Presents the popover and gives it a question to ask before it shuts. The popover can outlive the
// screen, so the closure carries a weak reference: once the screen is gone it answers true and
// lets the popover go, without reading any member.
QWidget* PlayWriteViewControllerBase::perform(const QString& id, QWidget* anchor,
                                              QPoint pointInAnchor) {
    std::weak_ptr<int> alive = m_alive;
    // The screen stays the sender: the popovers' makers read it.
    return m_presenter->perform(id, this, anchor, pointInAnchor, PopoverWidget::Corner::LeftMiddle,
                                [this, alive] {
                                    if (!alive.lock()) return true;
                                    // The context is asked anew at each attempt, so the answer
                                    // follows the state at that moment and not the one at
                                    // presentation.
                                    return controller.shouldDismissPopover(
                                        m_context.sceneSettingsShown(), m_context.endEditing());
                                });
}

QWidget* PlayWriteViewControllerBase::performOnControl(const QString& id, QWidget* control) {
    // This popover belongs to a control, so a later resize must not move the anchor to the place
    // of an earlier one.
    m_anchorPlace = nullptr;
    // Mapped into the control, not looked up under the anchor: a row cut off by a short screen
    // still carries it.
    const QPoint at = popoverAnchor->pos();
    if (!control) control = this;
    // With the anchor at (742, 200) and the control at (730, 190) in the screen, the point handed
    // on is (12, 10).
    return perform(id, control, control->mapFrom(this, at));
}

// Takes the place as a method and not as a point, so that resizeEvent can work it out again for
// the new size. The call through the pointer is still virtual and reaches the subclass's version.
QWidget* PlayWriteViewControllerBase::performAtAnchor(const QString& id,
                                                      QPoint (PlayWriteViewControllerBase::*place)()
                                                          const) {
    m_anchorPlace = place;
    popoverAnchor->move((this->*place)());
    return perform(id, popoverAnchor, {});
}

void PlayWriteViewControllerBase::resizeEvent(QResizeEvent* event) {
    // Laid out already: the collection's frame is the new one. The popover follows the anchor.
    if (m_anchorPlace) popoverAnchor->move((this->*m_anchorPlace)());
    QWidget::resizeEvent(event);
}

// Subscribes the screen to scene changes, when there are scene settings, and to the model. The
// casts pick the interface each side calls. Calls may arrive from here on, so the subclass must
// already be able to reload.
void PlayWriteViewControllerBase::attach() {
    if (m_context.sceneSettings)
        m_sceneChanges.emplace(m_context.sceneSettings->sceneChanges(),
                               static_cast<SceneSettingViewModel::SceneChanges&>(*this));
    m_attached.emplace(m_context.model.screens(), static_cast<PlayWriteViewModel::Screen&>(*this));
}

// Does nothing while the screen is not shown. The model's cell is refreshed first because the
// column is then configured from the model; the other way round it would show the old values.
void PlayWriteViewControllerBase::updateScene(int64_t area, int64_t scene) {
    if (!m_context.playAndWriteShown()) return;
    m_context.model.refreshSceneCell(area, scene);
    reloadAreaAt(area);
}

// The alert is queued on the application's thread, so this returns before it shows and may be
// called from another thread. The texts are copied into the closure, as the references may be gone
// when it runs, and the screen is checked for at that point.
void PlayWriteViewControllerBase::showMessageAlert(const std::string& title,
                                                   const std::string& message) {
    std::weak_ptr<int> alive = m_alive;
    QMetaObject::invokeMethod(
        qApp,
        [this, alive, title, message] {
            if (alive.lock())
                m_lastAlert = AlertHelper::showAlert(title.c_str(), message.c_str(), this);
        },
        Qt::QueuedConnection);
}

void PlayWriteViewControllerBase::updateWriteButtons() {
    const auto look = PlayWriteCellLooks::writeSelectionButton(m_context.model.numberScenesToWrite);
    writeSelButton->setEnabled(look.enabled);
    // One argument fills all three places, giving a grey: a text value of 153 becomes
    // rgb(153,153,153).
    writeSelButton->setStyleSheet(
        QStringLiteral("QPushButton { color: rgb(%1,%1,%1); }").arg(look.text));
    writeSelButton->setProperty("tintGrey", look.tint);
    writeSelButton->setProperty("textGrey", look.text);
}

void PlayWriteViewControllerBase::presentExceedCapacityAlert(const std::string& what) {
    const auto [title, message] = controller.capacityAlertTexts(what);
    const auto [cancel, force] = controller.capacityAlertButtons();
    auto* box = new QMessageBox(this);
    // The box deletes itself on closing, so nothing here has to free it.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(message));
    box->addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
    QPushButton* forced = box->addButton(QString::fromStdString(force), QMessageBox::AcceptRole);
    // Only the force button is connected: cancelling or closing the box leaves the write undone.
    connect(forced, &QPushButton::clicked, this, [this] { controller.forceWrite(); });
    m_lastAlert = box;
    // Opens without blocking, so the caller goes on before the user has answered.
    box->open();
}

// Asks whether to write, and sends the model exactly one answer. The finished signal covers a box
// that is clicked or closed, and destroyed covers one that goes without finishing, such as when
// its parent screen is deleted. Both share the answered flag, so whichever comes second does
// nothing.
void PlayWriteViewControllerBase::presentEraseFirstQuestion(const std::string& title,
                                                            const std::string& message) {
    const auto [cancel, write] = PlayWriteScreenController::eraseFirstButtons();
    auto* box = new QMessageBox(this);
    box->setObjectName(QStringLiteral("eraseFirstQuestion"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowTitle(QString::fromStdString(title));
    box->setText(QString::fromStdString(title));
    box->setInformativeText(QString::fromStdString(message));
    box->addButton(QString::fromStdString(cancel), QMessageBox::RejectRole);
    QPushButton* written = box->addButton(QString::fromStdString(write), QMessageBox::AcceptRole);
    written->setObjectName(QStringLiteral("eraseFirstWrite"));
    // One answer, whichever way the box goes; the writer takes only the first.
    auto answered = std::make_shared<bool>(false);
    // The handlers hold the model itself, not the screen: when the screen is destroyed, Qt deletes
    // the box after the members of this class are gone, and going through m_context would then
    // read a dead object.
    PlayWriteViewModel& model = m_context.model;
    connect(box, &QMessageBox::finished, this, [box, written, answered, &model] {
        if (std::exchange(*answered, true)) return;
        // Only the write button counts as yes; cancel, Escape or the window's close button all
        // answer false.
        model.answerEraseFirst(box->clickedButton() == written);
    });
    // The box is its own context here, so the connection does not depend on the screen and lasts
    // until the box is deleted.
    connect(box, &QObject::destroyed, box, [answered, &model] {
        if (!std::exchange(*answered, true)) model.answerEraseFirst(false);
    });
    m_lastAlert = box;
    // The ring is up while the write waits for this answer: it steps aside until the box has
    // gone, or it would take the click meant for the box.
    if (m_presenter) m_presenter->stepAsideFor(box);
    box->open();
}

void PlayWriteViewControllerBase::presentProgressPopover() {
    performAtAnchor(QStringLiteral("WritingProgressionSegue"),
                    &PlayWriteViewControllerBase::progressAnchor);
}

void PlayWriteViewControllerBase::showSceneSetting() {
    popoverAnchor->move(settingsAnchor());
    if (!m_context.sceneSettings) return;
    // The settings are filled before the popover is made, so it opens on the current scene's
    // values.
    controller.fillSceneSetting(*m_context.sceneSettings);
    const bool tablet = m_idiom == PlayWriteScreenController::Idiom::Tablet;
    // Raised before presenting, so that shouldDismissPopover already sees it if a dismissal is
    // tried while the popover opens.
    if (tablet) m_context.setSceneSettingsShown(true);
    // Without a settings screen to clear it, the flag would block every dismissal.
    if (!performAtAnchor(QStringLiteral("SceneSettingSegue"),
                         &PlayWriteViewControllerBase::settingsAnchor) &&
        tablet)
        m_context.setSceneSettingsShown(false);
}

// The container is made even without a calendar, so toggling still works and shows an empty strip.
// While hidden it takes no room in the layout.
void PlayWriteViewControllerBase::installCalendar(QVBoxLayout* layout, int height) {
    calendarContainerView = new QWidget(this);
    calendarContainerView->setObjectName(QStringLiteral("calendarContainerView"));
    calendarContainerView->setFixedHeight(height);
    calendarContainerView->hide();
    if (m_context.calendar) {
        auto* calendarLayout = new QVBoxLayout(calendarContainerView);
        calendarLayout->setContentsMargins(0, 0, 0, 0);
        calendarLayout->addWidget(
            new CalendarViewController(*m_context.calendar, calendarContainerView));
    }
    layout->addWidget(calendarContainerView);
}

void PlayWriteViewControllerBase::toggleCalendar(bool show) {
    // Null until installCalendar has run, and then there is nothing to toggle.
    if (!calendarContainerView) return;
    calendarContainerView->setVisible(show);
    if (show) {
        // Read at each showing, so a screen left open past midnight comes back on the right day.
        const QDate today = QDate::currentDate();
        m_context.refreshCalendar(today.year(), today.month(), today.day());
    }
    // The scenes below follow their new height.
    layout()->activate();
    // The layout was activated at once and not left for the event loop, since a reload that sizes
    // its columns from the viewport would otherwise read the height from before the toggle.
    reloadAll();
}

}  // namespace Plendra
