/*
 * Lays the main content over the whole container and slides the menu's x position between minus
 * its width and 0 above it. Open, close and toggle all go through slide, which records the target
 * state first; the end of the animation and a resize both read that state.
 */
#include "Shell/Views/SlideContainerController.h"

#include <QPropertyAnimation>
#include <QResizeEvent>

namespace Plendra {

SlideContainerController::SlideContainerController(QWidget* parent) : QWidget(parent) {}

void SlideContainerController::setMainContent(QWidget* content) {
    m_main = content;
    content->setParent(this);
    // Qt hides a widget when its parent is set, hence the show below; lowering keeps it under the
    // menu.
    content->setGeometry(rect());
    content->lower();
    content->show();
}

void SlideContainerController::setLeftMenu(QWidget* menu, int width) {
    m_menu = menu;
    m_menuWidth = width;
    menu->setParent(this);
    menu->setGeometry(-width, 0, width, height());
    menu->raise();
    menu->hide();
    m_animation = new QPropertyAnimation(menu, "pos", this);
    m_animation->setDuration(kAnimationMs);
    connect(m_animation, &QPropertyAnimation::finished, this, [this] {
        // Checks the state at the end, so a menu reopened meanwhile stays visible.
        if (!m_open && m_menu) m_menu->hide();
    });
}

void SlideContainerController::slide(bool open) {
    m_open = open;
    if (!m_menu) return;
    m_animation->stop();
    m_menu->show();
    m_menu->raise();
    // Starts from the present position, so reversing halfway, say at -160, does not jump.
    m_animation->setStartValue(m_menu->pos());
    m_animation->setEndValue(QPoint(open ? 0 : -m_menuWidth, 0));
    m_animation->start();
}

void SlideContainerController::openMenu() { slide(true); }
void SlideContainerController::closeMenu() { slide(false); }
void SlideContainerController::toggleMenu() { slide(!m_open); }

void SlideContainerController::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_main) m_main->setGeometry(rect());
    if (m_menu)
        m_menu->setGeometry(m_open ? 0 : -m_menuWidth, 0, m_menuWidth, event->size().height());
}

}  // namespace Plendra
