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
#include "Stage/FixtureValuesHelper.h"
#include "Store/ColorMixingViewModel.h"

namespace Plendra {

namespace {

void addOnce(Presenter& presenter, const char* id, Presenter::Style style,
             Presenter::Factory factory) {
    const QString name = QString::fromLatin1(id);
    if (!presenter.hasSegue(name)) presenter.addSegue(name, style, std::move(factory));
}

// Shuts the effect chooser's popover once the editor it opens shows, whichever list
// (effect, matrix, favourite) made the choice.
class CloseWhenShown : public QObject {
public:
    CloseWhenShown(QWidget* watched, QWidget* chooser) : QObject(chooser), m_chooser(chooser) {
        watched->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Show && !m_chooser->isWindow()) m_chooser->window()->close();
        return false;
    }

private:
    QWidget* m_chooser;
};

QWidget* findCanvasScreen(QWidget* w) {
    while (w && !dynamic_cast<FixtureArrangerViewController*>(w)) w = w->parentWidget();
    return w;
}

PatchViewModel::Neighbours patchNeighbours(EffectEngine& engine) {
    FixtureModel& model = engine.fixtureModel;
    return {
        .selectedFixtures =
            [&model, &engine] {
                std::vector<PatchViewModel::Selected> out;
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

}  // namespace

void installCanvasSegues(Presenter& presenter, const AppModels& models, bool phone) {
    ColorMixingViewModel& colorMixing = models.colorMixing;
    NotificationHelper& notifications = models.notifications;
    EffectEditorModels& editors = models.editors;
    ProjectManager& pm = models.store;
    EffectEngine& engine = models.engine;
    // The picker covers the canvas and points at the long-pressed fixture.
    addOnce(presenter, "SelectColorSegue", Presenter::Style::Overlay,
            [&colorMixing, &notifications](QWidget* sender) -> QWidget* {
                auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
                if (!sender) return nullptr;
                const QPointF at = canvas ? QPointF(canvas->anchorColorSlider) : QPointF();
                auto* picker =
                    new SelectColorViewController(sender, at, colorMixing, notifications, canvas);
                picker->setGeometry(sender->rect());
                return picker;
            });
    addOnce(presenter, "SingleChannelSliderSegue", Presenter::Style::Popover,
            [&notifications](QWidget* sender) -> QWidget* {
                // The canvas hears the slider's colour deleted and its values.
                auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
                return new EditParameterEffectPopoverViewController(&notifications, canvas, canvas);
            });
    addOnce(presenter, "EffectSelectionSegue", Presenter::Style::Popover,
            [phone, &editors, &pm](QWidget* sender) -> QWidget* {
                auto& model = editors.selection;
                EffectSelectionViewController* chooser = nullptr;
                if (phone) {
                    // After a choice the editor takes the chooser's place.
                    chooser = new EffectSelectionViewControllerPhone(
                        model, pm, [](const char*, QWidget* shown) { dismissPopover(shown); });
                } else {
                    chooser = new EffectSelectionViewController(model, &pm);
                }
                if (auto* canvas =
                        dynamic_cast<FixtureArrangerViewController*>(findCanvasScreen(sender)))
                    new CloseWhenShown(canvas->sceneEditContainerView, chooser);
                return chooser;
            });
    addOnce(presenter, "PatchSegue", Presenter::Style::Push,
            [&presenter, phone, &engine, &pm](QWidget*) -> QWidget* {
                if (phone)
                    return new PatchViewControllerPhone(pm, patchNeighbours(engine), &presenter,
                                                        nullptr);
                return new PatchViewController(pm, patchNeighbours(engine), &presenter, nullptr);
            });
    // The phone's area and layer lists, kept by their buttons between openings.
    if (phone)
        for (const char* id : {"AreaSelectorSegue", "LayerSelectorSegue"})
            addOnce(presenter, id, Presenter::Style::Popover, [](QWidget* sender) -> QWidget* {
                auto* button = qobject_cast<PhoneListButton*>(sender);
                return button ? button->takeList() : nullptr;
            });
    presenter.addPrepare([](const QString& id, QWidget* destination, QWidget* sender) {
        if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender))
            canvas->prepareForSegue(id, destination);
    });
    presenter.addShouldDismiss([](const QString& id, QWidget* sender) {
        auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender);
        return !canvas || canvas->popoverShouldDismiss(id);
    });
    presenter.addPresented([](const QString& id, PopoverWidget* popover, QWidget* sender) {
        if (auto* button = qobject_cast<PhoneListButton*>(sender)) button->listPresented(popover);
        if (auto* canvas = dynamic_cast<FixtureArrangerViewController*>(sender))
            canvas->popoverPresented(id, popover);
    });
}

}  // namespace Plendra
