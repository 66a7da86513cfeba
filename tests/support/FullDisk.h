#pragma once

#include <dirent.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

// A file system of its own, small, that a test fills to the brim to see what a write does on a
// full disk: a tmpfs mounted on a fresh folder for the object's life, unmounted and removed when
// it goes. Mounting needs root: elsewhere mounted() is false and reason() says why, for the test
// to skip (SKIP_WITHOUT_FULL_DISK). Header only, so that test programs linking another library
// than the hardware library's take it too.
class FullDisk {
public:
    explicit FullDisk(size_t bytes = 1 << 20) {
        char folder[] = "/tmp/qor-full-disk-XXXXXX";
        if (!::mkdtemp(folder)) {
            m_reason = std::string("no folder to mount on: ") + std::strerror(errno);
            return;
        }
        m_path = folder;
        if (::geteuid() != 0) {
            m_reason = "mounting a small file system to fill needs root";
            return;
        }
        const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
        if (::mount("tmpfs", m_path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) != 0) {
            m_reason = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
            return;
        }
        m_mounted = true;
    }
    ~FullDisk() {
        if (m_mounted) ::umount2(m_path.c_str(), MNT_DETACH);
        if (!m_path.empty()) ::rmdir(m_path.c_str());
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    bool mounted() const { return m_mounted; }
    const std::string& reason() const { return m_reason; }
    const std::string& path() const { return m_path; }

    // Takes up the free room but about `leave` bytes (tmpfs counts whole pages), with a file of
    // its own that no listing of the test's files shows.
    void fill(size_t leave = 0) {
        const int fd = ::open(filler().c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
        if (fd < 0) return;
        const std::vector<char> block(64 * 1024, 'f');
        while (::write(fd, block.data(), block.size()) > 0) {
        }
        const off_t size = ::lseek(fd, 0, SEEK_END);
        const off_t keep = size > off_t(leave) ? size - off_t(leave) : 0;
        if (leave && ::ftruncate(fd, keep) != 0) {
        }
        ::close(fd);
    }
    // Gives the room back: a later write may succeed.
    void release() { ::unlink(filler().c_str()); }
    size_t freeBytes() const {
        struct statvfs info {};
        if (::statvfs(m_path.c_str(), &info) != 0) return 0;
        return size_t(info.f_bavail) * info.f_frsize;
    }

    // The names in a folder of the disk (the filler left out).
    std::set<std::string> names(const std::string& folder = {}) const {
        std::set<std::string> found;
        DIR* dir = ::opendir((folder.empty() ? m_path : folder).c_str());
        if (!dir) return found;
        while (dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name != "." && name != ".." && name != kFiller) found.insert(name);
        }
        ::closedir(dir);
        return found;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static void write(const std::string& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

private:
    static constexpr const char* kFiller = ".full-disk-filler";
    std::string filler() const { return m_path + "/" + kFiller; }

    std::string m_path;
    std::string m_reason;
    bool m_mounted = false;
};

#define SKIP_WITHOUT_FULL_DISK(disk) \
    if (!(disk).mounted()) GTEST_SKIP() << (disk).reason()
