/*
 * Pins down how a listener manager calls, adds and removes listeners, above all when the change
 * comes from inside a callback. The tests register Recorder objects that append to a shared log
 * and compare that log as a whole, so order and repetition count as much as presence. A Recorder's
 * action is the place where a test re-enters the manager during an emission. Several tests also
 * read the static last error of Qor_Object, so they set it to a known value before the step they
 * check.
 */
#include "Runtime/Qor_ListenerManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Qor_Error.h"

namespace {

class Listener : public Qor_Listener {
public:
    virtual void onEvent(int value) = 0;
    virtual bool onAsk(int value, const std::string& text) = 0;
    virtual void onCopy(std::string text) = 0;
};

using Manager = Qor_ListenerManager<Listener>;

// Records its calls in a shared log and runs an optional action inside each call.
class Recorder : public Listener {
public:
    Recorder(std::string name, std::vector<std::string>* log) : name(std::move(name)), log(log) {}
    void onEvent(int value) override {
        log->push_back(name + std::to_string(value));
        if (action) action(this);
    }
    bool onAsk(int, const std::string&) override {
        log->push_back(name);
        return answer;
    }
    void onCopy(std::string text) override {
        log->push_back(name + ":" + text);
        // Changes its own parameter on purpose: were one string shared by the listeners, the next
        // log entry would read b:changed instead of b:original.
        text = "changed";
    }
    std::string name;
    std::vector<std::string>* log;
    bool answer = false;
    // Called by onEvent alone, after the log entry is written, so a nested emission is logged
    // behind the call that started it. May be empty.
    std::function<void(Recorder*)> action;
};

class WarningCapture {
public:
    WarningCapture() { Qor_Object::setClassWarningStream(&text); }
    // Unsets the stream while text still exists; members are destroyed after the destructor body
    // has run.
    ~WarningCapture() { Qor_Object::setClassWarningStream(nullptr); }
    std::ostringstream text;
};

TEST(QorListenerManager, EmptyManagerDoesNothing) {
    Manager manager;
    Qor_Object::setErrorD(Qor_Error_Qor_NotSupported, "kept");
    manager.emitListener(&Listener::onEvent, 1);
    EXPECT_FALSE(manager.emitOrListener(&Listener::onAsk, 1, std::string("x")));
    EXPECT_FALSE(manager.isEmiting());
    EXPECT_EQ(Qor_Object::getLastErrorDescription(),
              Qor_Error::getErrorDescription(Qor_Error_Qor_NotSupported) + "\nkept");
}

TEST(QorListenerManager, DuplicatesAreCalledTwiceAndRemovedTogether) {
    std::vector<std::string> log;
    Recorder a("a", &log);
    Manager manager;
    manager.addListener(&a);
    manager.addListener(&a);
    EXPECT_EQ(manager.getListenerCount(), 2u);
    manager.emitListener(&Listener::onEvent, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a3", "a3"}));
    EXPECT_TRUE(manager.hasListener(&a));
    bool pending = true;
    manager.removeListener(&a, &pending);
    EXPECT_FALSE(pending);
    EXPECT_EQ(manager.getListenerCount(), 0u);
    EXPECT_FALSE(manager.hasListener(&a));
    Recorder stranger("s", &log);
    pending = true;
    manager.removeListener(&stranger, &pending);  // not recorded: nothing happens
    EXPECT_FALSE(pending);
}

TEST(QorListenerManager, SelfRemovalIsDeferredToTheWalk) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    Manager manager;
    bool pending = false;
    // b removes itself while it is being called, so the manager reports the removal as pending.
    // The first emission still goes on to c1, and the second reaches a and c alone.
    b.action = [&](Recorder* self) { manager.removeListener(self, &pending); };
    for (Recorder* r : {&a, &b, &c}) manager.addListener(r);
    manager.emitListener(&Listener::onEvent, 1);
    EXPECT_TRUE(pending);
    manager.emitListener(&Listener::onEvent, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1", "a2", "c2"}));
    EXPECT_EQ(manager.getListenerCount(), 2u);
}

TEST(QorListenerManager, CallbackMayRemoveAnotherAndAddForTheNextEmission) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    Manager manager;
    bool addedSeen = false, done = false;
    a.action = [&](Recorder*) {
        if (std::exchange(done, true)) return;
        manager.removeListener(&c);  // c is not being called: removed at once
        manager.addListener(&b);     // joins once this emission has ended
        // The queued b already counts here: a and c make 2, removing c leaves 1, adding b gives 2,
        // although b gets no call in this emission.
        addedSeen = manager.hasListener(&b) && manager.getListenerCount() == 2;
    };
    manager.addListener(&a);
    manager.addListener(&c);
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    manager.emitListener(&Listener::onEvent, 1);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);
    EXPECT_TRUE(addedSeen);
    EXPECT_EQ(log, (std::vector<std::string>{"a1"}));
    EXPECT_EQ(manager.getListenerCount(), 2u);
    manager.emitListener(&Listener::onEvent, 2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a2", "b2"}));
}

TEST(QorListenerManager, AdditionFromANestedEmissionJoinsAfterTheOutermost) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    Manager manager;
    int depth = 0;
    a.action = [&](Recorder*) {
        // Only the first call nests: emission 9 raises depth to 2 and skips this block. b is added
        // after the nested emission has ended but inside the outer one, and the log has no b1, so
        // it is the outer end that counts.
        if (++depth == 1) {
            manager.emitListener(&Listener::onEvent, 9);  // nested: a is called again
            manager.addListener(&b);
        }
    };
    manager.addListener(&a);
    manager.emitListener(&Listener::onEvent, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "a9"}));
    EXPECT_TRUE(manager.hasListener(&b));

    // Added and removed again inside one callback: never recorded.
    log.clear();
    a.action = [&](Recorder*) {
        manager.addListener(&c);
        manager.removeListener(&c);
    };
    manager.emitListener(&Listener::onEvent, 2);
    // A second emission is needed because additions take effect after the first has ended: a c
    // left in the queue would show up here as c3.
    manager.emitListener(&Listener::onEvent, 3);
    EXPECT_EQ(log, (std::vector<std::string>{"a2", "b2", "a3", "b3"}));
    EXPECT_FALSE(manager.hasListener(&c));
    EXPECT_EQ(manager.getListenerCount(), 2u);
}

TEST(QorListenerManager, OrOfResultsCallsEveryListener) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log), c("c", &log);
    b.answer = true;
    Manager manager;
    for (Recorder* r : {&a, &b, &c}) manager.addListener(r);
    // b answers true between two listeners that answer false: c must still be called, and its
    // false must not replace the true.
    EXPECT_TRUE(manager.emitOrListener(&Listener::onAsk, 1, std::string("q")));
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    b.answer = false;
    EXPECT_FALSE(manager.emitOrListener(&Listener::onAsk, 1, std::string("q")));
}

TEST(QorListenerManager, ByValueArgumentIsCopiedForEachListener) {
    std::vector<std::string> log;
    Recorder a("a", &log), b("b", &log);
    Manager manager;
    manager.addListener(&a);
    manager.addListener(&b);
    std::string text = "original";
    manager.emitListener(&Listener::onCopy, text);
    EXPECT_EQ(log, (std::vector<std::string>{"a:original", "b:original"}));
    EXPECT_EQ(text, "original");
}

// One row: the last error before the emission, the one the listener raises, the one expected
// afterwards, and whether a warning is written. An error raised over none is kept; over 5 a
// different one is undone with a warning; raising 5 over 5 leaves nothing to undo.
struct ErrorCase {
    Qor_ErrorCode before;
    Qor_ErrorCode raised;
    Qor_ErrorCode after;
    bool warned;
};

TEST(QorListenerManager, LastErrorSurvivesListeners) {
    const ErrorCase cases[] = {
        {Qor_Error_NoError, Qor_Error_Qor_TimeOut, Qor_Error_Qor_TimeOut, false},
        {static_cast<Qor_ErrorCode>(5), Qor_Error_Qor_TimeOut, static_cast<Qor_ErrorCode>(5), true},
        {static_cast<Qor_ErrorCode>(5), static_cast<Qor_ErrorCode>(5),
         static_cast<Qor_ErrorCode>(5), false},
    };
    for (const ErrorCase& c : cases) {
        std::vector<std::string> log;
        Recorder a("a", &log);
        a.action = [&](Recorder*) { Qor_Object::setErrorD(c.raised, "from listener"); };
        Manager manager;
        manager.addListener(&a);
        WarningCapture warnings;
        Qor_Object::setErrorD(c.before, "before");
        manager.emitListener(&Listener::onEvent, 0);
        EXPECT_EQ(Qor_Object::getLastError(), c.after) << c.before << "/" << c.raised;
        EXPECT_EQ(warnings.text.str().empty(), !c.warned);
        if (c.warned) {
            EXPECT_EQ(warnings.text.str(),
                      "[Qor_ListenerManager] Last error was modified by callback, restore the "
                      "previous one\n");
            // The restored error has the standard text of its code only; the detail "before" is
            // not brought back.
            EXPECT_EQ(Qor_Object::getLastErrorDescription(),
                      Qor_Error::getErrorDescription(c.after));
        }
    }
}

TEST(QorListenerManager, WaitEmitingDone) {
    Manager manager;
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_TRUE(manager.waitEmitingDone(1000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_NoError);

    // From inside a callback it waits for its own emission and times out.
    std::vector<std::string> log;
    Recorder a("a", &log);
    bool waited = true;
    // The emission being waited for cannot end until this callback returns, so the wait is bound
    // to use up its time.
    a.action = [&](Recorder*) { waited = manager.waitEmitingDone(30); };
    manager.addListener(&a);
    manager.emitListener(&Listener::onEvent, 0);
    EXPECT_FALSE(waited);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    EXPECT_FALSE(manager.isEmiting());
}

TEST(QorListenerManager, StopEmittingAtZeroStaysZero) {
    Manager manager;
    // A stop without a start must leave the count at 0; at -1, the next start would only bring it
    // back to 0 and isEmiting() would stay false.
    manager.stopEmitting();
    EXPECT_FALSE(manager.isEmiting());
    manager.startEmitting();
    EXPECT_TRUE(manager.isEmiting());
    manager.stopEmitting();
    EXPECT_FALSE(manager.isEmiting());
    EXPECT_TRUE(manager.waitEmitingDone(10));
}

}  // namespace
