/*
 * Checks the popover that offers editing or deleting a scene by clicking its buttons against the
 * model and store of the shared fixture. The scene count handed to the popover decides whether
 * deletion is offered. Both choices report through the closing callback, deletion only once its
 * question has been answered with Ok.
 */
#include "Scenes/Views/EditScenePopoverViewController.h"

#include <gtest/gtest.h>

#include <QAbstractButton>

#include "../../HardwareLink/PlayWriteFixture.h"
#include "SceneViewsApp.h"

using namespace Plendra;

namespace {

class EditScene : public PlayWriteTest::PlayWrite {
protected:
    QApplication& app = SceneViewsTest::application();
    int closed = 0;
    // Returns right after the first match, so the box is not touched once its click handlers have
    // run; a missing button fails the test.
    static void press(QWidget* box, const char* text) {
        for (auto* b : box->findChildren<QAbstractButton*>())
            if (b->text() == text) return b->click();
        ADD_FAILURE() << "no button " << text;
    }
};

TEST_F(EditScene, OneSceneOffersOnlyEdit) {
    std::vector<std::string> order;
    EditScenePopoverViewController popover(model, 1, [&](QWidget* shown) {
        EXPECT_EQ(shown, &popover);
        order.push_back("closed");
    });
    EXPECT_EQ(popover.sizeHint(), QSize(170, 50));
    EXPECT_TRUE(popover.deleteSceneButton()->isHidden());
    struct Settings : PlendraTest::QuietPlayWriteScreen {
        explicit Settings(std::vector<std::string>& order) : order(order) {}
        void showSceneSetting() override { order.push_back("settings"); }
        std::vector<std::string>& order;
    } settings{order};
    const auto attached = model.attach(settings);
    popover.editSceneButton()->click();
    // Both callbacks write to one list, which checks their order too: the popover closes before
    // the settings open.
    EXPECT_EQ(order, (std::vector<std::string>{"closed", "settings"}));
}

TEST_F(EditScene, DeleteAsksFirst) {
    const auto before = pm.scenesOfCurrentArea().size();
    model.editScene = std::make_pair(int64_t(1), int64_t(0));
    EditScenePopoverViewController popover(model, int64_t(before), [&](QWidget*) { ++closed; });
    popover.deleteSceneButton()->click();
    ASSERT_TRUE(popover.deleteAlert());
    EXPECT_EQ(popover.deleteAlert()->text(), "Delete Scene");
    press(popover.deleteAlert(), "Cancel");
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(pm.scenesOfCurrentArea().size(), before);
    popover.deleteSceneButton()->click();
    press(popover.deleteAlert(), "Ok");
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(pm.scenesOfCurrentArea().size(), before - 1);
}

}  // namespace
