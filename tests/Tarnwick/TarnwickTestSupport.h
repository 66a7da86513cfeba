/*
 * Gives tests a private documents folder, a way to wait for background callbacks, and helpers that
 * run outside tools. DocumentsTest points the process-wide folder and settings at a temporary
 * directory for one test and puts them back afterwards. Events counts callbacks under one mutex,
 * which also covers whatever data the callbacks store. The tool helpers build on run(), which
 * reports a command by its exit status.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>

#include "Platform/Folders.h"
#include "Tarnwick/ARACrypt.h"
#include "Tarnwick/TarnwickSettings.h"

namespace TarnwickTest {

// A fresh documents folder per test, removed afterwards.
class DocumentsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tarnwick-test-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs the string's own buffer, and the pattern
        // then holds the real path.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        documents = root + "/Documents";
        std::filesystem::create_directories(documents);
        Platform::Folders::setDocuments(documents);
        Tarnwick::TarnwickSettings::reset();
    }
    void TearDown() override {
        Platform::Folders::setDocuments("");
        Tarnwick::TarnwickSettings::reset();
        // With an error code remove_all does not throw, so a failed removal cannot end the test
        // run.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string write(const std::string& relative, const std::string& bytes) {
        std::string path = documents + "/" + relative;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete when the path is returned.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    // Writes `xml` enciphered with library key `keyIndex`.
    std::string writeEnciphered(const std::string& relative, const std::string& xml,
                                size_t keyIndex = 0) {
        // at() throws for an index past the last key.
        auto keys = Tarnwick::TarnwickSettings::libraryKeys();
        return write(relative, Tarnwick::ARACrypt().transformString(keys.at(keyIndex), xml));
    }
    static std::string read(const std::string& path) {
        // A file that cannot be opened reads as an empty string, the same as an empty file.
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    std::string root;
    std::string documents;
};

// Waits for a number of events from background threads, within a bound.
class Events {
public:
    void add(std::function<void()> record = nullptr) {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Runs under the lock and before the count goes up, so a waiter that sees the new count
        // also sees what was recorded. The callback must not call back into this object, because
        // the mutex is not recursive.
        if (record) record();
        ++m_count;
        m_changed.notify_all();
    }
    bool waitFor(int count, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        std::unique_lock<std::mutex> lock(m_mutex);
        // The count is a running total that is never reset: after two events waitFor(2) returns at
        // once, and waitFor(3) needs one more.
        return m_changed.wait_for(lock, limit, [&] { return m_count >= count; });
    }
    int count() {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_count;
    }
    // For reading data that add() callbacks wrote. Release it before calling count() or waitFor(),
    // which lock it themselves.
    std::mutex& mutex() { return m_mutex; }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_count = 0;
};

// Runs a shell command; its exit status and standard output.
inline int run(const std::string& command, std::string* output = nullptr) {
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return -1;
    char buffer[4096];
    size_t n;
    // Drains the pipe even when no output is wanted, so that a talkative command is not stopped by
    // a full pipe.
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        if (output) output->append(buffer, n);
    }
    int status = ::pclose(pipe);
    // A command ended by a signal has no exit status and gives -1, as does a pipe that could not
    // be opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline bool haveTool(const std::string& name) {
    return run("command -v " + name + " >/dev/null 2>&1") == 0;
}

// Checks well-formedness with xmllint when it is installed.
inline void expectWellFormed(const std::string& xml, const std::string& where) {
    // The skip marks the running test but returns only from this helper, so the caller's next
    // statements still run.
    if (!haveTool("xmllint")) GTEST_SKIP() << "xmllint not installed";
    std::string path = where + ".check.xml";
    std::ofstream(path, std::ios::binary) << xml;
    EXPECT_EQ(run("xmllint --noout '" + path + "' 2>&1"), 0) << xml;
}

inline std::string fixtureSource(const std::string& name) {
    return std::string(QOR_SOURCE_DIR) + "/Tarnwick/Resources/Fixtures/Generic/" + name + ".xml";
}
inline std::string fixtureBuilt(const std::string& name) {
    return std::string(QOR_BUILD_DIR) + "/Tarnwick/Resources/FYXLibrary/Generic/" + name + ".fyx2";
}

}  // namespace TarnwickTest
