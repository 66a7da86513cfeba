/*
 * Gives the presenter factories for the editors the canvas opens by name, and hooks that hand
 * preparation, dismissal and presentation back to the canvas. A factory or hook that needs the
 * canvas finds it by casting the sender, or the sender's ancestors for the effect chooser, so each
 * has an answer for a sender of another kind. The factories keep references to the models, and the
 * patch one to the presenter as well, so these must outlive the registered segues.
 */
#include "Shell/Views/CanvasSegues.h"

#include <QEvent>
#include <QPointer>

#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Canvas/Views/PhoneListButton.h"
#include "Controls/NotificationHelper.h"
#include "Controls/Views/EditParameterEffectPopoverViewController.h"
#include "Controls/Views/PopoverPresentation.h"
#include "Controls/Views/SelectColorViewController.h"
#include "EffectEditors/EffectEditorModels.h"
#include "EffectEditors/Views/EffectSelectionViewController.h"
#include "EffectEditors/Views/EffectSelectionViewControllerPhone.h"
#include "Effects/EffectEngine.h"
#include "Effects/EffectManager.h"
#include "Patch/Views/PatchViewController.h"
#include "Patch/Views/PatchViewControllerPhone.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/AppModels.h"
#include "Shell/Views/SegueOnce.h"
#include "Stage/FixtureValuesHelper.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {

// Shuts the effect chooser's popover once the editor it opens shows, whichever list
// (effect, matrix, favourite) made the choice.
class CloseWhenShown : public QObject {
public:
    // The chooser is the parent, so this object dies with it, and Qt then drops the event filter
    // from `watched` without an explicit removal.
    CloseWhenShown(QWidget* watched, QWidget* chooser) : QObject(chooser), m_chooser(chooser) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        // A chooser with no popover around it yet is a window itself, and a Show is then ignored.
        // Once it is embedded, window() is the top-level widget holding it.
        if (event->type() == QEvent::Show && !m_chooser->isWindow()) m_chooser->window()->close();
        // False lets the event go on to the watched widget, which is only observed here.
        return false;
    }

private:
    QWidget* m_chooser;
};

// The walk starts at `w` itself, so both the canvas and a button nested in it lead to the canvas.
// Null comes back for a null `w` or when no ancestor is a canvas.
QWidget* findCanvasScreen(QWidget* w) {
    while (w && !dynamic_cast<FixtureArrangerViewController*>(w)) w = w->parentWidget();
    return w;
}

// The callbacks hold references to the engine and its fixture model, not copies, so the engine
// must outlive whatever keeps the returned value.
PatchViewModel::Neighbours patchNeighbours(EffectEngine& engine) {
    FixtureModel& model = engine.fixtureModel;
    return {
        .selectedFixtures =
            [&model, &engine] {
                std::vector<PatchViewModel::Selected> out;
                // Selection order is kept, and a view the model has no entry for is left out. With
                // three views selected and the second lacking an entry, the result holds the first
                // and third, in that order.
                for (const auto& v :
                     FixtureValuesHelper::selectedFixtureViewsInSelectionOrder(model))
                    if (const auto* e = model.entryOf(v.get()))
                        out.push_back({v, FixtureViewModel::storedFixtureOf(e->storedFixture),
                                       engine.manager().sdkFixtureOfView(v.get())});
                return out;
            },
        .redraw = [&engine] { engine.fixturePainter.updateFixturesImage(false); },
        .libraryFixtureOf =
            [&engine](const TessaroTouchMoveView& v) {
                return engine.manager().sdkFixtureOfView(&v);
            },
    };
}

// The picker covers the canvas and points at the long-pressed fixture.
QWidget* makeColorPicker(const AppModels& models, QWidget* sender) {
    if (!sender) return nullptr;
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
    // A sender that is not the canvas has no anchor, and the picker then points at (0, 0).
    const QPointF at = canvas ? QPointF(canvas->anchorColorSlider) : QPointF();
    auto* picker =
        new SelectColorViewController(sender, at, models.colorMixing, models.notifications, canvas);
    // rect() starts at (0, 0) in the sender's own coordinates, which is what a child's geometry
    // needs. The size is taken once, at creation.
    picker->setGeometry(sender->rect());
    return picker;
}

// The canvas hears the slider's colour deleted and its values.
QWidget* makeChannelSlider(NotificationHelper& notifications, QWidget* sender) {
    // The cast gives null for a null sender or one of another class, and the slider is then built
    // with both listeners null.
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
    return new EditParameterEffectPopoverViewController(&notifications, canvas, canvas);
}

QWidget* makeEffectChooser(const AppModels& models, bool phone, QWidget* sender) {
    auto& model = models.editors.selection;
    EffectSelectionViewController* chooser = nullptr;
    if (phone) {
        // After a choice the editor takes the chooser's place.
        chooser = new EffectSelectionViewControllerPhone(
            model, models.store, [](const char*, QWidget* shown) { dismissPopover(shown); });
    } else {
        chooser = new EffectSelectionViewController(model, &models.store);
    }
    // The dropped result of `new` is owned by the chooser. The sender may sit deep inside the
    // canvas, hence the walk up its parents. With no canvas above it, no closing filter is
    // installed.
    if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(findCanvasScreen(sender)))
        new CloseWhenShown(canvas->sceneEditContainerView, chooser);
    return chooser;
}

// Each call builds a new screen with its own set of callbacks into the engine. `phone` picks the
// class, and the data handed over is the same.
QWidget* makePatchScreen(Presenter& presenter, const AppModels& models, bool phone) {
    if (phone)
        return new PatchViewControllerPhone(models.store, patchNeighbours(models.engine),
                                            &presenter, nullptr);
    return new PatchViewController(models.store, patchNeighbours(models.engine), &presenter,
                                   nullptr);
}

// The phone's area and layer lists, kept by their buttons between openings.
QWidget* takeKeptList(QWidget* sender) {
    // A null sender or another kind of widget gives null, so there is no list to present.
    auto* button = qobject_cast<PhoneListButton*>(sender);
    return button ? button->takeList() : nullptr;
}

void prepareCanvasSegue(const QString& id, QWidget* destination, QWidget* sender) {
    if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender))
        canvas->prepareForSegue(id, destination);
}

// Only the canvas can hold a popover open. For any other sender the answer is true without asking
// anyone.
bool canvasLetsPopoverGo(const QString& id, QWidget* sender) {
    auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
    return !canvas || canvas->popoverShouldDismiss(id);
}

void tellPopoverPresented(const QString& id, PopoverWidget* popover, QWidget* sender) {
    if (auto* button = qobject_cast<PhoneListButton*>(sender)) button->listPresented(popover);
    if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender))
        canvas->popoverPresented(id, popover);
}

}  // namespace

void installCanvasSegues(Presenter& presenter, const AppModels& models, bool phone) {
    using Style = Presenter::Style;
    addSegueOnce(presenter, "SelectColorSegue", Style::Overlay,
                 [&models](QWidget* sender) { return makeColorPicker(models, sender); });
    // The capture binds straight to the notifications object inside `models`.
    addSegueOnce(presenter, "SingleChannelSliderSegue", Style::Popover,
                 [&notifications = models.notifications](QWidget* sender) {
                     return makeChannelSlider(notifications, sender);
                 });
    addSegueOnce(
        presenter, "EffectSelectionSegue", Style::Popover,
        [&models, phone](QWidget* sender) { return makeEffectChooser(models, phone, sender); });
    addSegueOnce(presenter, "PatchSegue", Style::Push, [&presenter, &models, phone](QWidget*) {
        return makePatchScreen(presenter, models, phone);
    });
    // These two ids are registered here for the phone alone, since their lists come from the
    // phone's own buttons.
    if (phone)
        for (const char* id : {"AreaSelectorSegue", "LayerSelectorSegue"})
            addSegueOnce(presenter, id, Style::Popover, &takeKeptList);
    // The hooks are not tied to one segue: they receive the id and the sender, which is why each
    // tests the sender's type before acting.
    presenter.addPrepare(&prepareCanvasSegue);
    presenter.addShouldDismiss(&canvasLetsPopoverGo);
    presenter.addPresented(&tellPopoverPresented);
}

}  // namespace Plendra
