/*
 * Shows and removes the play and write screen as the menu's flag asks. install() hangs two
 * closures on the menu, through which it reaches toggle() and clearSelection(). toggle() compares
 * the flag with m_screen and does nothing when they already agree, so the flag has to be changed
 * before the call. The context is fetched anew on each call and not kept.
 */
#include "HardwareLink/Views/PlayWriteNavigation.h"

#include "Canvas/FixtureViewModel.h"
#include "HardwareLink/PlayWriteViewModel.h"
#include "HardwareLink/Views/PlayWriteScreen.h"
#include "HardwareLink/Views/PlayWriteScreenPhone.h"
#include "Shell/MenuViewModel.h"
#include "Shell/Views/Presenter.h"

namespace Plendra {

// The stack is the QObject parent, so it owns this object and deletes it with itself.
PlayWriteNavigation::PlayWriteNavigation(MenuViewModel& menu, NavigationStack* stack,
                                         Presenter* presenter, Idiom idiom, ContextSource context)
    : QObject(stack),
      m_menu(menu),
      m_stack(stack),
      m_presenter(presenter),
      m_idiom(idiom),
      m_context(std::move(context)) {}

PlayWriteNavigation* PlayWriteNavigation::install(MenuViewModel& menu, NavigationStack* stack,
                                                  Presenter* presenter, Idiom idiom,
                                                  ContextSource context) {
    auto* navigation = new PlayWriteNavigation(menu, stack, presenter, idiom, std::move(context));
    menu.togglePlayAndWriteScreen = [navigation] { navigation->toggle(); };
    menu.hooks.clearPlayWriteSelection = [navigation] { navigation->clearSelection(); };
    return navigation;
}

void PlayWriteNavigation::toggle() {
    PlayWriteScreenContext context = m_context();
    if (m_menu.showPlayAndWriteScreen && !m_screen) {
        if (context.screens) context.screens->showPlayAndWriteScreen = true;
        if (m_idiom == Idiom::Phone)
            m_screen = new PlayWriteScreenPhone(context, m_presenter);
        else
            m_screen = new PlayWriteScreen(context, m_presenter);
        m_stack->push(m_screen);
        context.model.openScreen();
    } else if (!m_menu.showPlayAndWriteScreen && m_screen) {
        context.model.closeScreen();
        if (context.screens) context.screens->showPlayAndWriteScreen = false;
        m_stack->removeWidget(m_screen);
        // Taking the screen off the stack does not delete it. The deletion waits for the event
        // loop, so a toggle started by a widget of the screen itself can still return into it.
        m_screen->deleteLater();
        m_screen = nullptr;
    }
}

void PlayWriteNavigation::clearSelection() {
    auto& model = m_context().model;
    // The loops hold references into the model's lists, so deselectScene() and reloadArea must not
    // add or remove areas or scenes. Each area is reloaded, even one with nothing selected.
    for (auto& area : model.areaCellViewModels) {
        for (const auto& scene : area.scenes)
            if (scene.isSelected) model.deselectScene(scene.index, area.index);
        if (model.reloadArea) model.reloadArea(area.index);
    }
}

}  // namespace Plendra
