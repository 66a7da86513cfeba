#pragma once

#include <QPointer>
#include <QWidget>

class QPropertyAnimation;

namespace Plendra {

// The main content fills the container; the left menu is a panel that slides
// in over it (the content is not shrunk) in 0.2 s and out again.
class SlideContainerController : public QWidget {
    Q_OBJECT
public:
    static constexpr int kAnimationMs = 200;

    explicit SlideContainerController(QWidget* parent = nullptr);
    void setMainContent(QWidget* content);
    void setLeftMenu(QWidget* menu, int width = 320);
    QWidget* mainContent() const { return m_main; }
    QWidget* leftMenu() const { return m_menu; }

    bool isMenuOpen() const { return m_open; }
    void openMenu();
    void closeMenu();
    void toggleMenu();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void slide(bool open);
    QPointer<QWidget> m_main;
    QPointer<QWidget> m_menu;
    QPropertyAnimation* m_animation = nullptr;
    int m_menuWidth = 320;
    bool m_open = false;
};

}  // namespace Plendra
