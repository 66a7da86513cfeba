#pragma once

#include <QObject>
#include <QPointer>

#include "Canvas/PlayWriteScreenContext.h"
#include "Canvas/Views/PlayWriteViewControllerBase.h"
#include "Ground/ShellSettings.h"

namespace Plendra {

class MenuViewModel;
class NavigationStack;
class Presenter;

// The side menu's play and write row: the screen of the idiom goes into the
// canvas's play and write panel (pushed on its own without a canvas) when the
// menu shows it, and is taken away when the menu leaves it. The shell tells it
// of the menu's switch and of the menu's selection clearing. Each screen it shows works
// with the context it was installed with.
class PlayWriteNavigation : public QObject {
    Q_OBJECT
public:
    static PlayWriteNavigation* install(MenuViewModel& menu, NavigationStack* stack,
                                        Presenter* presenter, Idiom idiom,
                                        PlayWriteScreenContext context);
    PlayWriteViewControllerBase* screen() const { return m_screen; }
    // Follows the menu's play and write flag.
    void toggle();
    void clearSelection();

private:
    PlayWriteNavigation(MenuViewModel& menu, NavigationStack* stack, Presenter* presenter,
                        Idiom idiom, PlayWriteScreenContext context);

    MenuViewModel& m_menu;
    NavigationStack* m_stack;
    Presenter* m_presenter;
    Idiom m_idiom;
    PlayWriteScreenContext m_context;
    QPointer<PlayWriteViewControllerBase> m_screen;
};

}  // namespace Plendra
