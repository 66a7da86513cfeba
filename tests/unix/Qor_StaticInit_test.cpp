// The log mutex, the thread registry and the library clock are built on first
// use, so objects of other modules may log and run threads from their static
// constructors and destructors.
#include <gtest/gtest.h>

#include <sstream>

#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_System.h"
#include "Runtime/Qor_Thread.h"

namespace {

struct Named : Qor_Thread {
    Named() : Qor_Thread("static thread") {}
    void* run() override {
        seen = callingThreadName();
        return nullptr;
    }
    std::string seen;
};

struct EarlyUser {
    EarlyUser() {
        Qor_Object::setClassErrorStream(&text);
        Qor_Debug::writeErrorLine(nullptr, "EarlyUser::EarlyUser", "before main");
        Qor_Object::setClassErrorStream(nullptr);
        clockMs = Qor_System::getElapsedMilliSeconds();
        started = thread.start();
        thread.waitFor(true);
    }
    ~EarlyUser() {
        // At exit: the same services once more, after the test program's other statics.
        Named late;
        if (late.start()) late.waitFor(true);
        Qor_Debug::writeErrorLine(nullptr, "EarlyUser::~EarlyUser", "at exit");
    }
    std::ostringstream text;
    uint64_t clockMs = 0;
    Named thread;
    bool started = false;
};

EarlyUser early;

TEST(QorStaticInit, ServicesWorkBeforeMain) {
    EXPECT_NE(early.text.str().find("][EarlyUser::EarlyUser] before main\n"), std::string::npos)
        << early.text.str();
    EXPECT_EQ(early.text.str().rfind("[", 0), 0u);
    EXPECT_LE(early.clockMs, Qor_System::getElapsedMilliSeconds());
    EXPECT_TRUE(early.started);
    EXPECT_EQ(early.thread.seen, "static thread");
}

}  // namespace
