/*
 * Keeps at most one play and write screen in step with the menu's flag. toggle() compares the flag
 * with the screen held: it builds, places and opens one when the flag is on and none is held,
 * closes it when the flag is off, and otherwise does nothing. The navigation stack owns this
 * object as its QObject parent.
 */
#include "Shell/Views/PlayWriteNavigation.h"

#include <QVBoxLayout>

#include "Canvas/Views/PlayWriteViewController.h"
#include "Canvas/Views/PlayWriteViewControllerPhone.h"
#include "HardwareLink/PlayWriteSelection.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/ScreenPopovers.h"
#include "Stage/FixtureViewModel.h"

namespace Plendra {

PlayWriteNavigation::PlayWriteNavigation(MenuViewModel& menu, NavigationStack* stack,
                                         Presenter* presenter, Idiom idiom,
                                         PlayWriteScreenContext context)
    : QObject(stack),
      m_menu(menu),
      m_stack(stack),
      m_presenter(presenter),
      m_idiom(idiom),
      m_context(std::move(context)) {}

PlayWriteNavigation* PlayWriteNavigation::install(MenuViewModel& menu, NavigationStack* stack,
                                                  Presenter* presenter, Idiom idiom,
                                                  PlayWriteScreenContext context) {
    if (presenter) installPlayWriteScreenPopovers(*presenter);
    return new PlayWriteNavigation(menu, stack, presenter, idiom, std::move(context));
}

void PlayWriteNavigation::toggle() {
    const PlayWriteScreenContext& context = m_context;
    if (m_menu.showPlayAndWriteScreen && !m_screen) {
        if (context.screens) context.screens->showPlayAndWriteScreen = true;
        if (m_idiom == Idiom::Phone)
            m_screen = new PlayWriteViewControllerPhone(context, m_presenter);
        else
            m_screen = new PlayWriteViewController(context, m_presenter);
        // Over the canvas, in its panel, when the canvas is shown; else a screen of its own.
        QWidget* panel =
            m_stack->top()
                ? m_stack->top()->findChild<QWidget*>(QStringLiteral("playAndWriteContainer"))
                : nullptr;
        if (panel) {
            // A widget takes only one layout, so it is made on first use and found again by later
            // screens.
            if (!panel->layout()) {
                auto* layout = new QVBoxLayout(panel);
                layout->setContentsMargins(0, 0, 0, 0);
            }
            panel->layout()->addWidget(m_screen);
            m_screen->show();
        } else {
            m_stack->push(m_screen);
        }
        context.model.openScreen();
    } else if (!m_menu.showPlayAndWriteScreen && m_screen) {
        context.model.closeScreen();
        if (context.screens) context.screens->showPlayAndWriteScreen = false;
        // The index is -1 for a screen that was put in the canvas's panel, which the stack does
        // not hold.
        if (m_stack->indexOf(m_screen) >= 0) m_stack->removeWidget(m_screen);
        m_screen->hide();
        m_screen->deleteLater();
        // Cleared by hand, because deleteLater() deletes only once control is back in the event
        // loop; a toggle before then would still find the old screen and build no new one.
        m_screen = nullptr;
    }
}

void PlayWriteNavigation::clearSelection() { stopPlayingScenes(m_context.model); }

}  // namespace Plendra
