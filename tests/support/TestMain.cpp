#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

constexpr const char* kHomePrefix = "qor-test-home.";

// A program killed before its end (a runner's time-out) leaves its home; a later program
// removes it. Each owner holds a lock on its home's "owner" file from just after making it:
// one unlocked after a minute is no running program's. Homes without that file are left.
void removeAbandonedHomes(const std::filesystem::path& temp) {
    std::error_code ec;
    const auto now = std::filesystem::file_time_type::clock::now();
    for (const auto& entry : std::filesystem::directory_iterator(temp, ec)) {
        if (entry.path().filename().string().rfind(kHomePrefix, 0) != 0) continue;
        struct stat home {};
        if (::lstat(entry.path().c_str(), &home) != 0 || !S_ISDIR(home.st_mode) ||
            home.st_uid != ::geteuid())
            continue;
        const std::string owner = (entry.path() / "owner").string();
        const int fd = ::open(owner.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0) continue;
        std::error_code unknown;
        const auto made = std::filesystem::last_write_time(owner, unknown);
        if (!unknown && now - made > std::chrono::minutes(1) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            std::filesystem::remove_all(entry.path(), ec);
        ::close(fd);
    }
}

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
        const auto temp = std::filesystem::temp_directory_path(failed);
        if (failed) return;
        removeAbandonedHomes(temp);
        std::string pattern = (temp / (std::string(kHomePrefix) + "XXXXXX")).string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        _path = pattern;
        _owner = ::getpid();
        _lock = ::open((_path + "/owner").c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (_lock >= 0) ::flock(_lock, LOCK_EX);
        const std::string ownTemp = _path + "/tmp";
        // As /tmp: tests that switch to another user still reach their folders there.
        if (::chmod(_path.c_str(), 0711) == 0 && ::mkdir(ownTemp.c_str(), 01777) == 0 &&
            ::chmod(ownTemp.c_str(), 01777) == 0)
            ::setenv("TMPDIR", ownTemp.c_str(), 1);
        ::setenv("QOR_TEST_HOME", _path.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (_path + "/data").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (_path + "/config").c_str(), 1);
        ::setenv("XDG_CACHE_HOME", (_path + "/cache").c_str(), 1);
    }
    ~PrivateHome() {
        std::error_code ignored;
        // A forked child that exits leaves its parent's folder alone.
        if (!_path.empty() && ::getpid() == _owner) std::filesystem::remove_all(_path, ignored);
        if (_lock >= 0) ::close(_lock);
    }
    PrivateHome(const PrivateHome&) = delete;
    PrivateHome& operator=(const PrivateHome&) = delete;

private:
    std::string _path;
    pid_t _owner = 0;
    int _lock = -1;
};

}  // namespace

int main(int argc, char** argv) {
    // Static, so that a test that ends the program with exit() still removes it.
    static PrivateHome home;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
