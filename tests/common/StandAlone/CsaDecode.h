#pragma once

#include <string>
#include <vector>

#include "support/Qor_ToolRunner.h"

// The JSON summary csa_decode.py gives of a computed-show image (ok: it read the image whole);
// big names the device's byte order for layout 2.
inline std::string csaDecode(const std::vector<unsigned char>& image, bool big, bool* ok) {
    Qor_ToolRunner::TempDir dir;
    Qor_ToolRunner::writeFile(dir.file("show.bin"),
                              Qor_ToolRunner::Bytes(image.begin(), image.end()));
    const std::string script =
        std::string(QOR_SOURCE_DIR) + "/tests/common/StandAlone/csa_decode.py";
    return runTool(
        "python3 '" + script + "' '" + dir.file("show.bin") + "' " + (big ? "big" : "little"), ok);
}
