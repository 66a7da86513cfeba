/*
 * Gathers the version numbers, scene markers, patch records and small day and hour helpers that
 * the stand-alone classes share. The class has no instance data, so Qor_TimeTrigger can inherit
 * from it just to use these names unqualified. Show versions are grouped in blocks of 0x100;
 * isShowVersionOf tests membership of a block, and the two operators after the class step from one
 * version value to another.
 */
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ObjectModel/Qor_CodedDay.h"
#include "ObjectModel/Qor_CodedHour.h"
#include "Runtime/Qor_Types.h"
#include "StandAlone/Qor_IoMode.h"

class Qor_NsaScene;

// The CSA layout number inside scene and step records.
enum Qor_CSA_ShowVersion : int { Qor_CSA_ShowVersion_2 = 2, Qor_CSA_ShowVersion_3 = 3 };

// The numbers every stand-alone generation and device specification shares.
class Qor_StandAloneTypeAndConstants {
public:
    // Generation base + version within the generation.
    enum ShowVersion : int32_t {
        // Bases lie 0x100 apart, which leaves room for versions 1 to 255 in a generation.
        // ShowVersion_CsaBase + 3 is 0x103, the value of ShowVersion_CsaV3.
        ShowVersion_CsaBase = 0x100,
        ShowVersion_CsaV2 = 0x102,
        ShowVersion_CsaV3 = 0x103,
        ShowVersion_SsaBase = 0x200,
        ShowVersion_NsaBase = 0x300,
        ShowVersion_Nsa = 0x301,
    };
    enum StandAloneType : int32_t { StandAloneCsa = 1, StandAloneSsa = 2, StandAloneNsa = 3 };
    // These markers sit at the top of the 16-bit range, so ordinary scene numbers must stay below
    // them. They fit a two-byte scene field, but Qor_TimeTrigger refuses them in a one-byte field
    // because 0xFFFE is above 0xFF.
    enum SceneIndex : uint16_t {
        SceneIndex_NotSet = 0xFFFC,
        SceneIndex_Blackout = 0xFFFE,
        SceneIndex_Reserved = 0xFFFF,
    };
    enum ZonesMergeMode : int32_t {
        ZonesMerge_Na = 0,
        ZonesMerge_Ltp = 1,
        ZonesMerge_ZoneOrder = 2,
        ZonesMerge_Htp = 3,
    };
    enum PatchIoType : int32_t { PatchIo_Dmx = 0, PatchIo_Relay = 1 };

    struct PatchIoInformation {
        std::string name;
        uint16_t maxChannelCount = 0;
        std::vector<Qor_IoMode> ioModes;
    };

    struct PatchIoInfo {
        PatchIoInfo() = default;
        PatchIoInfo(uint16_t startChannel, uint16_t startAddress, uint16_t channelCount,
                    PatchIoType ioType, uint8_t ioUniverse, Qor_IoMode ioMode)
            : startChannel(startChannel),
              startAddress(startAddress),
              channelCount(channelCount),
              ioType(ioType),
              ioUniverse(ioUniverse),
              ioMode(ioMode) {}
        // Two entries are equal only when all six fields match.
        bool operator==(const PatchIoInfo& other) const = default;
        uint16_t startChannel = 0;
        uint16_t startAddress = 0;
        uint16_t channelCount = 0;
        PatchIoType ioType = PatchIo_Dmx;
        uint8_t ioUniverse = 0;
        Qor_IoMode ioMode = Qor_IoMode_Output;
    };

    struct PatchIoSpecification {
        PatchIoType ioType = PatchIo_Dmx;
        uint8_t universeCount = 0;
    };

    struct Qor_NsaSceneAndIndex {
        // A plain default-constructed object has no defined index or scene, so set both before
        // reading them. The struct does not delete the scene it points to.
        Qor_NsaSceneAndIndex() = default;
        Qor_NsaSceneAndIndex(uint64_t index, Qor_NsaScene* scene) : index(index), scene(scene) {}
        uint64_t index;
        Qor_NsaScene* scene;
    };

    static constexpr uint8_t ALIGN_DATA = 0x00;
    // The map is const, so look entries up with find or at, not with operator[]. It is filled
    // during start-up, so static initialisers in other source files cannot count on it.
    static const std::map<PatchIoType, PatchIoInformation> patchOutMap;

    Qor_StandAloneTypeAndConstants() = default;
    // There is no instance data to copy, so the copy constructor and the assignment have nothing
    // to do.
    Qor_StandAloneTypeAndConstants(const Qor_StandAloneTypeAndConstants&) {}
    Qor_StandAloneTypeAndConstants& operator=(const Qor_StandAloneTypeAndConstants&) {
        return *this;
    }
    virtual ~Qor_StandAloneTypeAndConstants() = default;

    // True when 0 < version - base < 0x100.
    static bool isShowVersionOf(int32_t version, int32_t base) {
        // With base 0x100, version 0x103 gives 3 and belongs; 0x100 itself gives 0 and 0x200 gives
        // 0x100, and neither belongs.
        const int32_t delta = version - base;
        return delta > 0 && delta < 0x100;
    }

    static Qor_CodedHour::SunHourMode getSunHourMode(const Qor_CodedHour& hour) {
        return hour.getSunHourMode();
    }
    static Qor_CodedHour ToCodedHour(uint32_t hour, uint32_t minute) {
        return Qor_CodedHour(hour, minute);
    }
    static std::string CodedHourToString(const Qor_CodedHour& hour) { return hour.toString(); }
    static std::string CodedDayToString(const Qor_CodedDay& day) { return day.toString(); }
};

// The cast to int selects the built-in addition; without it this operator would call itself. The
// result need not be a named enumerator, so 0x100 + 5 gives 0x105.
inline Qor_StandAloneTypeAndConstants::ShowVersion operator+(
    Qor_StandAloneTypeAndConstants::ShowVersion version, int value) {
    return static_cast<Qor_StandAloneTypeAndConstants::ShowVersion>(int(version) + value);
}
// Takes the same int route as operator+. Subtracting a base leaves the version within its
// generation: 0x103 - 0x100 gives 3, still typed as ShowVersion.
inline Qor_StandAloneTypeAndConstants::ShowVersion operator-(
    Qor_StandAloneTypeAndConstants::ShowVersion version, int value) {
    return static_cast<Qor_StandAloneTypeAndConstants::ShowVersion>(int(version) - value);
}
