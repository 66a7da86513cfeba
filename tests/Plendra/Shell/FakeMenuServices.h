/*
 * Stands in for the menu's services in tests: actions have no effect beyond the word they record,
 * while the two queries answer from fields the test sets and leave no trace in the record.
 */
#pragma once

#include <string>
#include <vector>

#include "Shell/MenuServices.h"

namespace ShellTest {

// Menu services that only note their calls, by name, in `log` when one is given.
class FakeMenuServices final : public Plendra::MenuServices {
public:
    // Not owned, so the vector must outlive the calls; the same one given to a FakeMenuViews keeps
    // both fakes' notes in one order.
    std::vector<std::string>* log = nullptr;
    bool signedIn = false;
    std::string cloudId;

    void rewindClock() override { note("rewind"); }
    void clearProjectImage() override { note("clear image"); }
    void saveStore() override { note("save"); }
    void clearProjectSelection() override { note("clear selection"); }
    void readDeviceLocation() override { note("read location"); }
    void showTips(bool shown) override { note(shown ? "tips on" : "tips off"); }
    bool isSignedIn() const override { return signedIn; }
    std::string currentProjectCloudId() const override { return cloudId; }
    void updateProjectInCloud() override { note("update"); }
    void uploadProjectToCloud() override { note("upload"); }
    void touchProjectDate() override { note("touch date"); }

private:
    void note(const char* what) {
        // Without a log the call is simply dropped.
        if (log) log->push_back(what);
    }
};

}  // namespace ShellTest
