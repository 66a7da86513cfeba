#pragma once

#include <cstddef>
#include <string>

// Replaces a file's content whole or not at all. The bytes go into a temporary file beside the
// file (its name, ".part" and a number), which is flushed to the disk, closed and renamed over
// the file; the folder is then flushed so the rename outlasts a power cut. A write, flush, close
// or rename that fails (a full disk, an I/O error, a quota) leaves the file as it was and no
// temporary beside it, and sets the calling thread's last error with the system's reason. The
// file takes the mode of the file it replaces, or that of a file made anew. A temporary that a
// killed write left beside the file is removed by the next write of the file.
class Qor_FileReplace {
public:
    // What a path naming a link, a pipe or a device gets.
    enum class Entry {
        // As a file opened for writing: a link stays a link and the file it names is replaced; a
        // pipe or a device, which cannot be replaced, is written into.
        WriteThrough,
        // The name itself is replaced by the new file, whatever it was: nothing is written
        // outside the path's folder.
        Replace,
    };

    explicit Qor_FileReplace(const std::string& path, Entry entry = Entry::WriteThrough);
    // Not committed: the temporary goes and the file stays as it was.
    ~Qor_FileReplace();
    Qor_FileReplace(const Qor_FileReplace&) = delete;
    Qor_FileReplace& operator=(const Qor_FileReplace&) = delete;

    // Makes the temporary file.
    bool open();
    // Appends the bytes to the temporary file.
    bool write(const void* data, size_t size);
    // Flushes, closes and renames the temporary over the file. False also when only the
    // folder's flush after the rename failed: the new content is then in place.
    bool commit();

    // The three in one.
    static bool replace(const std::string& path, const void* data, size_t size,
                        Entry entry = Entry::WriteThrough);

private:
    bool pFail(const std::string& what, int code);
    void pDiscard();
    void pUnlock();
    void pRemoveLeftovers() const;

    std::string _path;
    Entry _entry;
    std::string _target;
    std::string _temporary;
    int _fd = -1;
    int _lock = -1;
    bool _direct = false;
};
