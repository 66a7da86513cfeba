#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace ShellTest {

// The program makes its shared models once in a process, over the data folder and the
// resources of that moment (the store file, the fixture library folder, the open project
// the other models point into). A test that assembles the program therefore runs in a
// process of its own: in place when it is the first and only test its process runs (as
// CTest runs it), else in a child process that runs just this test, whatever the order
// or the repeats of the tests around it.
inline void inOwnProcess(const std::function<void()>& body) {
    static constexpr const char* kMark = "QOR_OWN_PROCESS_MARK";
    static int runs = 0;
    if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1 && runs++ == 0) {
        body();
        // Tells the parent that the child found and ran its test.
        if (const char* mark = std::getenv(kMark)) std::fclose(std::fopen(mark, "w"));
        return;
    }
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::string filter =
        std::string("--gtest_filter=") + test->test_suite_name() + "." + test->name();
    std::string mark = (std::filesystem::temp_directory_path() / "qor-own-process-XXXXXX").string();
    const int fd = mkstemp(mark.data());
    ASSERT_GE(fd, 0);
    close(fd);
    std::filesystem::remove(mark);
    std::vector<std::string> env{std::string(kMark) + "=" + mark};
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind(kMark, 0) != 0) env.emplace_back(*e);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string brief = "--gtest_brief=1";
    std::string arg = filter;
    char* argv[] = {self.data(), arg.data(), brief.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    const bool ran = std::filesystem::exists(mark);
    std::filesystem::remove(mark);
    if (WIFSIGNALED(status))
        ADD_FAILURE() << "the test's own process ended by signal " << WTERMSIG(status);
    else if (WEXITSTATUS(status) != 0)
        ADD_FAILURE() << "the test failed in its own process (above)";
    else
        EXPECT_TRUE(ran) << "the test's own process did not run it: " << filter;
}

}  // namespace ShellTest

// TEST and TEST_P of a test that assembles the program: the body runs through inOwnProcess.
// A parameterized body reads its parameter as `param`.
#define OWN_PROCESS_TEST(suite, name)                                        \
    void suite##_##name##_Body();                                            \
    TEST(suite, name) { ::ShellTest::inOwnProcess(&suite##_##name##_Body); } \
    void suite##_##name##_Body()
#define OWN_PROCESS_TEST_P(fixture, name)                                           \
    void fixture##_##name##_Body(const fixture::ParamType& param);                  \
    TEST_P(fixture, name) {                                                         \
        ::ShellTest::inOwnProcess([this] { fixture##_##name##_Body(GetParam()); }); \
    }                                                                               \
    void fixture##_##name##_Body(const fixture::ParamType& param)
