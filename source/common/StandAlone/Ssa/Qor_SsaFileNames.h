#pragma once

#include <cstdint>
#include <string>

// The files a sampled show's writer puts in the show's folder, named in this one place so
// that the writer and the check of the custom files' names cannot disagree.
class Qor_SsaFileNames {
public:
    static constexpr const char* Parameters = "Show.sdp2";
    static constexpr const char* StaticParameters = "Show.sdp";
    static constexpr const char* ColorMap = "color.sdp2";
    static constexpr const char* TimeTriggers = "time.sdp2";
    static constexpr const char* AreaIni = "area.ini";
    static constexpr const char* Timestamp = "timestamp.sdp2";
    static constexpr const char* Sync = "Sync.ini";
    // The extensions of a scene's files.
    static constexpr const char* SceneValues = ".sdv";
    static constexpr const char* SceneStaticParameters = ".sdp";
    static constexpr const char* SceneParameters = ".sdp2";
    static constexpr const char* ScenePicture = ".bmp";

    static std::string scene(uint64_t index, const char* extension);
    static std::string page(uint64_t index);
    static std::string zone(uint64_t index);
    // True when `name` is, where names compare as on a FAT card, one of these files (for
    // any index).
    static bool isOwn(const std::string& name);
};
