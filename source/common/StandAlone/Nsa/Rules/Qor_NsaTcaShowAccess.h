#pragma once

#include <cstdint>

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_NsaZone;

// The questions rule entries ask of the show that holds their rule: where a
// scene or zone is stored, which one is stored there, and two scene settings.
// Rules refer to scenes and zones by number, so this is all they need. The
// built-in answers are the NSA show's own; tests install stand-ins.
class Qor_NsaTcaShowAccess {
public:
    static constexpr uint32_t NotFound = 0xFFFFFFFFu;

    virtual ~Qor_NsaTcaShowAccess() = default;

    virtual uint32_t getIndexOfScene(const Qor_NsaShow* show, const Qor_NsaScene* scene) const;
    virtual const Qor_NsaScene* getScene(const Qor_NsaShow* show, uint32_t index) const;
    virtual uint32_t getIndexOfZone(const Qor_NsaShow* show, const Qor_NsaZone* zone) const;
    virtual const Qor_NsaZone* getZone(const Qor_NsaShow* show, uint32_t index) const;
    virtual bool isVirtualStartTimeEnabled(const Qor_NsaScene* scene) const;
    virtual bool isStopAtEndEnabled(const Qor_NsaScene* scene) const;

    static const Qor_NsaTcaShowAccess& current();
    // Null restores the built-in answers; the caller keeps the object alive.
    static void install(const Qor_NsaTcaShowAccess* access);
};
