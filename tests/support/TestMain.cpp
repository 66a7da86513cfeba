#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

// Each test program gets data, settings and cache folders of its own: programs run side by
// side would otherwise share the default store and settings under the user's home. A test
// that sets a folder of its own still does.
// The temp directory (TMPDIR) is one inside it too: a child run of this program (a death
// test's, a killed writer's) repeats its test's set-up and makes folders there that its end
// (exit, _exit, a kill) never removes; this parent removes them with the home.
class PrivateHome {
public:
    PrivateHome() {
        // A death test's or child test's run of this program keeps its parent's folders.
        if (::getenv("QOR_TEST_HOME") != nullptr) return;
        std::error_code failed;
        std::string pattern =
            (std::filesystem::temp_directory_path(failed) / "qor-test-home.XXXXXX").string();
        if (failed || ::mkdtemp(pattern.data()) == nullptr) return;
        _path = pattern;
        _owner = ::getpid();
        const std::string temp = _path + "/tmp";
        // As /tmp: tests that switch to another user still reach their folders there.
        if (::chmod(_path.c_str(), 0711) == 0 && ::mkdir(temp.c_str(), 01777) == 0 &&
            ::chmod(temp.c_str(), 01777) == 0)
            ::setenv("TMPDIR", temp.c_str(), 1);
        ::setenv("QOR_TEST_HOME", _path.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (_path + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (_path + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (_path + "/cache").c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code ignored;
        // A forked child that exits leaves its parent's folder alone.
        if (!_path.empty() && ::getpid() == _owner) std::filesystem::remove_all(_path, ignored);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string _path;
    pid_t _owner = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Static, so that a test that ends the program with exit() still removes it.
    static PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
