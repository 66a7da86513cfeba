#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "../../Store/StoreTestSupport.h"
#include "../FakeShellLibrary.h"
#include "Canvas/Views/FixtureArrangerViewController.h"
#include "Presentation/Views/Presenter.h"
#include "Shell/Views/ShellApp.h"
#include "Store/ProjectManager.h"
#include "Store/TessaroFileManager.h"

namespace ShellTest {

// The window sizes a feature is tried at: the tablet's and the phone's, with their idiom.
struct WindowSize {
    const char* name;
    bool phone;
    QSize size;
};
inline const WindowSize kWindowSizes[] = {{"tablet", false, {1280, 800}},
                                          {"phone", true, {390, 844}}};
inline void PrintTo(const WindowSize& size, std::ostream* out) { *out << size.name; }
inline std::string windowSizeName(const ::testing::TestParamInfo<WindowSize>& info) {
    return info.param.name;
}

// The program's assembly at one size and idiom with a project open on its canvas, over an
// empty data folder and the build's resources; each test runs in a process of its own
// (OWN_PROCESS_TEST), so the idiom is read fresh. `application` is the test program's one
// application object.
struct CanvasApp {
    StoreTest::TempFolder data;
    std::shared_ptr<FakeLibrary> library = std::make_shared<FakeLibrary>();
    std::unique_ptr<Plendra::ShellApp> app;
    Plendra::FixtureArrangerViewController* canvas = nullptr;
    bool phone;

    // `prepare` runs on the data folder ($XDG_DATA_HOME) before the program is made.
    CanvasApp(QApplication&, bool phone, QSize size, bool openCanvas = true,
              const std::function<void(const std::string& dataHome)>& prepare = {})
        : phone(phone) {
        setenv("XDG_DATA_HOME", data.file("data").c_str(), 1);
        setenv("PLENDRA_IDIOM", phone ? "phone" : "tablet", 1);
        if (prepare) prepare(data.file("data"));
        app =
            std::make_unique<Plendra::ShellApp>(QStringLiteral(QOR_BUILD_DIR "/Plendra/Resources"),
                                                Plendra::MainWindow::Versions{"1.0", "1", {}},
                                                [this](Plendra::AppModels&) { return library; });
        EXPECT_TRUE(app->start()) << app->startError();
        app->window()->resize(size);
        EXPECT_TRUE(QTest::qWaitForWindowExposed(app->window()));
        EXPECT_TRUE(app->assembly().files()->waitUntilLoaded(std::chrono::seconds(20)));
        if (!openCanvas) return;
        store().createProject("Hall");
        store().projectPosition = 0;
        canvas = dynamic_cast<Plendra::FixtureArrangerViewController*>(
            presenter().perform(QStringLiteral("FixtureArrangerSegue"), nullptr));
        settle();
    }
    ~CanvasApp() {
        while (presenter().unwind()) {
        }
        app->terminate();
    }
    Plendra::ProjectManager& store() { return app->assembly().store(); }
    Plendra::Presenter& presenter() { return *app->window()->presenter(); }
    // Posted work and the layouts it asks for run to the end of their chain whatever the
    // machine's load (one pass of the wait's loop could leave a grid half laid out), then
    // timers get their moment.
    static void settle() {
        flush();
        QTest::qWait(50);
        flush();
    }
    static void flush() {
        for (int i = 0; i < 8; ++i) {
            QCoreApplication::sendPostedEvents();
            QApplication::processEvents();
        }
    }
    void menu(int row) {
        app->menu().select(0, row);
        settle();
    }
    // A click at `at` in the widget (its middle by default), which must be shown.
    void click(QWidget* w, QPoint at = {}) {
        ASSERT_TRUE(w && w->isVisible()) << (w ? w->objectName().toStdString() : "none");
        QTest::mouseClick(w, Qt::LeftButton, {}, at.isNull() ? w->rect().center() : at);
        settle();
    }
    // The visible screen on top: the canvas or a pushed screen such as the patch.
    QWidget* top() const { return app->window()->navigation()->top(); }
};

}  // namespace ShellTest
