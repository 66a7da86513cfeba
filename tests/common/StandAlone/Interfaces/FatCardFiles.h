/*
 * Copies files into and out of a FAT disk image with mtools, passing them through a temporary
 * folder that by default also holds the image.
 */
#pragma once

#include <string>
#include <vector>

#include "support/Qor_FatImage.h"
#include "support/Qor_ToolRunner.h"
#include "support/ToolRun.h"

// Files of a card image, put and read with mtools while the library has it unmounted.
struct FatCardFiles {
    using Bytes = std::vector<unsigned char>;

    // Puts a file on the card with mcopy, its folders made first.
    bool put(const std::string& path, const Bytes& content) {
        const std::string local = temp.file("in.bin");
        Qor_ToolRunner::writeFile(local, content);
        bool ok = false;
        // Makes each parent in turn: for "a/b/c.bin" first a, then a/b. The option skips folders
        // that already exist, and ok is overwritten each time, so only the final mcopy decides the
        // result.
        for (size_t slash = path.find('/'); slash != std::string::npos;
             slash = path.find('/', slash + 1))
            Qor_FatImage::mtools("mmd -D s", image, "::/" + path.substr(0, slash), &ok);
        Qor_FatImage::mtools("mcopy -o", image,
                             Qor_FatImage::quote(local) + " " + Qor_FatImage::quote("::/" + path),
                             &ok);
        return ok;
    }
    Bytes get(const std::string& path, bool* found = nullptr) {
        const std::string out = temp.file("out.bin");
        // Removes the copy left by an earlier call, so old content cannot be taken for this
        // file's.
        runTool("rm -f " + Qor_FatImage::quote(out));
        bool ok = false;
        Qor_FatImage::mtools("mcopy -n", image,
                             Qor_FatImage::quote("::/" + path) + " " + Qor_FatImage::quote(out),
                             &ok);
        // An empty file and a missing one both return no bytes; only this flag tells them apart.
        if (found) *found = ok;
        return ok ? Qor_ToolRunner::readFile(out) : Bytes();
    }
    bool exists(const std::string& path) {
        bool found = false;
        get(path, &found);
        return found;
    }

    // Must stay declared before image, whose initialiser uses it.
    Qor_ToolRunner::TempDir temp;
    std::string image = temp.file("card.img");
};
