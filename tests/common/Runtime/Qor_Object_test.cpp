/*
 * Pins down the base class's last-error store, ownership, class names and output streams through
 * small local subclasses. The last error belongs to the calling thread, so most error tests set it
 * and read it back on one thread, or start further threads to show that nothing crosses over. The
 * class streams are static pointers shared by the whole program, so a test that attaches one must
 * detach it before its stream dies. The last part sets an error before main starts and checks the
 * recorded result in an ordinary test.
 */
#include "Runtime/Qor_Object.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

#include "Qor_UnixError.h"
#include "Runtime/Qor_Error.h"
#include "Runtime/Qor_NullOStream.h"
#include "Runtime/Qor_Thread.h"

namespace {

// Adds one to the caller's counter on destruction, which is how the ownership tests see who
// deleted what. The counter must outlive the object.
struct Counted : Qor_Object {
    explicit Counted(int* deletions) : _deletions(deletions) {}
    ~Counted() override { ++*_deletions; }
    int* _deletions;
};

class Plain : public Qor_Object {};

// Attaches a string stream as the warning stream for one test.
class WarningCapture {
public:
    // The stream is set for the whole class, so warnings from any object or thread land in this
    // text while the capture lives.
    WarningCapture() { Qor_Object::setClassWarningStream(&text); }
    // Runs before the member text is destroyed, so the library is not left with a pointer to a
    // dead stream. It sets null rather than an earlier stream, so captures do not nest.
    ~WarningCapture() { Qor_Object::setClassWarningStream(nullptr); }
    std::ostringstream text;
};

// The main thread holds a timeout error while the new thread reads its own slot. Starting from
// Qor_Error_NotSet makes the test fail if the thread stores nothing, and join() makes the results
// readable without a lock.
TEST(QorObjectLastError, NewThreadStartsWithNoError) {
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "main thread failure");
    Qor_ErrorCode seen = Qor_Error_NotSet;
    std::string description;
    std::thread([&] {
        seen = Qor_Object::getLastError();
        description = Qor_Object::getLastErrorDescription();
    }).join();
    EXPECT_EQ(seen, Qor_Error_NoError);
    EXPECT_EQ(description, "[Qor] No error");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // The detail follows the standard text after a line break. With no detail there is no break,
    // as the description read in the new thread shows.
    EXPECT_EQ(Qor_Object::getLastErrorDescription(), "[Qor] Timeout error\nmain thread failure");
}

// An error store keyed by thread id would hand the first thread's "old" error to the second when
// the id is reused, so the first thread must be joined before the second starts.
TEST(QorObjectLastError, RecycledThreadIdDoesNotInheritError) {
    // glibc hands a joined thread's id straight to the next thread.
    uint64_t firstId = 0, secondId = 0;
    std::thread([&] {
        firstId = Qor_Thread::callingThreadID();
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, "old");
    }).join();
    Qor_ErrorCode seen = Qor_Error_NotSet;
    std::thread([&] {
        secondId = Qor_Thread::callingThreadID();
        seen = Qor_Object::getLastError();
    }).join();
    EXPECT_EQ(seen, Qor_Error_NoError);
    // Reuse of the id is not guaranteed, so it is only noted. The test passes with either outcome
    // as long as the second thread saw no error.
    if (firstId == secondId) SUCCEED() << "thread id was recycled";
}

// The two ends are treated differently: 500 becomes Qor_Error_UnknownError and keeps its detail,
// while -5 is stored as it is and, with an empty detail, has an empty description.
TEST(QorObjectLastError, OutOfRangeAndNegativeCodes) {
    Qor_Object::setErrorD(static_cast<Qor_ErrorCode>(500), "detail");
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
    EXPECT_EQ(Qor_Object::getLastErrorDescription(), "[Qor] Unknown error\ndetail");
    Qor_Object::setErrorD(static_cast<Qor_ErrorCode>(-5), "");
    EXPECT_EQ(Qor_Object::getLastError(), -5);
    EXPECT_EQ(Qor_Object::getLastErrorDescription(), "");
}

// Each thread sets its own code and reads it straight back 1000 times, so a shared slot would soon
// show the other's code. A failed ASSERT leaves only the lambda it is in, so the other thread runs
// on and both joins still happen.
TEST(QorObjectLastError, ThreadsDoNotOverwriteEachOther) {
    std::thread a([] {
        for (int i = 0; i < 1000; ++i) {
            Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "a");
            ASSERT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
        }
    });
    std::thread b([] {
        for (int i = 0; i < 1000; ++i) {
            Qor_Object::setErrorD(Qor_Error_InvalidArgument, "b");
            ASSERT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
        }
    });
    a.join();
    b.join();
}

// Status 4294967295 is -1 as a signed 32-bit value, which the warning names Qor_Error_NotSet. Both
// it and 300 are replaced by the unknown error with a warning, while 36 is stored unchanged and
// silently.
TEST(QorObjectLastError, ErrorFromStatus) {
    struct Case {
        uint32_t status;
        Qor_ErrorCode code;
        const char* warning;
    } cases[] = {
        {4294967295u, Qor_Error_UnknownError,
         "Trying to set error Qor_Error_NotSet, set Qor_Error_UnknownError instead\n"},
        {300, Qor_Error_UnknownError,
         "Trying to set error 300 that is unknown. Set Qor_Error_UnknownError instead\n"},
        {36, Qor_Error_Qor_FirmwareTooOld, ""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case keeps the warning of one status out of the text compared
        // for the next.
        WarningCapture capture;
        Qor_SetErrorFromStatus(c.status);
        EXPECT_EQ(Qor_Object::getLastError(), c.code) << c.status;
        EXPECT_EQ(capture.text.str(), c.warning) << c.status;
    }
}

// A known system code gives its own error and the number in the detail, and ENETDOWN falls back to
// Qor_Error_UnknownError. Passing 4294967295 makes the call take the code from errno, so nothing
// that could change errno may come between setting it and the call.
TEST(QorObjectLastError, SystemErrors) {
    Qor_UnixError table;
    table.loadSystemError(false, ECONNRESET, "", 0);
    EXPECT_EQ(table.getLastError(), Qor_Error_System_Network_ConnectionResetByPeer);
    EXPECT_EQ(table.getLastErrorDescription(),
              "[System][Network] Connection disconnected by peer\nSystem Error: " +
                  std::to_string(ECONNRESET));
    table.loadSystemError(false, ENETDOWN, "", 0);
    EXPECT_EQ(table.getLastError(), Qor_Error_UnknownError);
    errno = EADDRINUSE;
    table.loadSystemError(false, 4294967295u, "", 0);
    EXPECT_EQ(table.getLastError(), Qor_Error_System_Network_AddressInUse);
}

TEST(QorObjectOwnership, OwnedObjectsDieWithOwner) {
    int deletions = 0;
    auto* owner = new Plain;
    auto* kept = new Counted(&deletions);
    owner->takeOwnerShip(new Counted(&deletions));
    owner->takeOwnerShip(new Counted(&deletions));
    owner->takeOwnerShip(kept);
    // Without this release the owner would delete kept too, and the explicit delete below would
    // free it a second time. Of the three objects, two die with the owner and the third makes the
    // count 3.
    owner->releaseOwnerShip(kept);
    delete owner;
    EXPECT_EQ(deletions, 2);
    delete kept;
    EXPECT_EQ(deletions, 3);
}

// After pAboutToBeDestroyed() the owner ignores takeOwnerShip(), so the object outlives it and
// stays the caller's to delete. The count is read after the inner scope has destroyed the owner.
TEST(QorObjectOwnership, NothingRecordedOnceAboutToBeDestroyed) {
    int deletions = 0;
    auto* orphan = new Counted(&deletions);
    {
        Plain owner;
        owner.pAboutToBeDestroyed();
        owner.takeOwnerShip(orphan);
    }
    EXPECT_EQ(deletions, 0);
    delete orphan;
}

TEST(QorObjectIdentity, ClassNamesAndCopies) {
    Plain plain;
    // The name is the readable C++ type name with its namespace, so moving or renaming Plain
    // changes the expected text.
    EXPECT_EQ(plain.getClassName(), "(anonymous namespace)::Plain");
    Qor_UnixError table;
    EXPECT_EQ(table.getClassName(), "Qor_UnixError");
    EXPECT_TRUE(plain.isCreatedAfterMasterObject());
}

TEST(QorObjectStreams, NullStreamWhenNothingAttached) {
    Plain plain;
    // The addresses are compared, so this must be the one shared null stream. It holds only while
    // no error or info stream is attached, which is why tests must detach theirs.
    EXPECT_EQ(&plain.getClassErrorStream(), &Qor_NullOStream::getInstance());
    EXPECT_EQ(&Qor_Object::Qor_StaticInfoStream("x"), &Qor_NullOStream::getInstance());
    Qor_NullOStream::getInstance() << "discarded" << 42;
    EXPECT_TRUE(Qor_NullOStream::getInstance().bad());

    std::ostringstream attached;
    Qor_Object::setClassInfoStream(&attached);
    plain.getClassInfoStream() << "hidden";  // info switch is off
    // Detached before the local stream goes out of scope, so later tests do not write to a
    // destroyed object.
    Qor_Object::setClassInfoStream(nullptr);
    EXPECT_EQ(attached.str(), "");
}

}  // namespace

namespace {

// Runs while the test program's statics are built, after the library's own:
// the error table and the master object must already be usable.
struct StaticUser {
    // Only records what it sees, because no test is running yet to which a failed expectation
    // could belong.
    StaticUser() {
        Qor_Object::setErrorD(Qor_Error_Qor_InternalError, "during static initialisation");
        code = Qor_Object::getLastError();
        afterMaster = Qor_Object().isCreatedAfterMasterObject();
    }
    Qor_ErrorCode code;
    bool afterMaster;
};
const StaticUser kStaticUser;

TEST(QorObjectStaticInitialisation, ErrorsWorkDuringStaticInitialisation) {
    // Compares the stored values, not the current last error, which other tests may have changed
    // since.
    EXPECT_EQ(kStaticUser.code, Qor_Error_Qor_InternalError);
    EXPECT_TRUE(kStaticUser.afterMaster);
}

}  // namespace
