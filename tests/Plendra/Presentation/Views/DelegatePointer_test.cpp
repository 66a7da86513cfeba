#include "Presentation/Views/DelegatePointer.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <memory>

#include "ViewsApp.h"

using namespace Plendra;

namespace {

struct Delegate {
    virtual ~Delegate() = default;
    virtual void told() = 0;
};

struct Plain : Delegate {
    void told() override {}
};

struct Screen : QWidget, Delegate {
    void told() override {}
};

}  // namespace

// A screen held as a delegate is let go of once it closes; a plain delegate stays, and a copy
// (an alert's answer outliving its popover) follows the screen it was copied with.
TEST(DelegatePointer, AScreenIsReachedOnlyWhileItExists) {
    PresentationViewsTest::application();
    auto plain = std::make_unique<Plain>();
    auto* screen = new Screen;
    DelegatePointer<Delegate> toPlain = plain.get();
    DelegatePointer<Delegate> toScreen = screen;
    const DelegatePointer<Delegate> copied = toScreen;
    EXPECT_EQ(toPlain.get(), plain.get());
    EXPECT_EQ(toScreen.get(), static_cast<Delegate*>(screen));
    delete screen;
    EXPECT_FALSE(toScreen);
    EXPECT_FALSE(copied);
    EXPECT_EQ(toPlain.get(), plain.get());
    toScreen = plain.get();
    EXPECT_EQ(toScreen.get(), plain.get());
    toScreen = nullptr;
    EXPECT_FALSE(toScreen);
}
