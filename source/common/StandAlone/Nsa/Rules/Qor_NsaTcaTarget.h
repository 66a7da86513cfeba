#pragma once

#include "StandAlone/Nsa/Rules/Qor_NsaTcaVariable.h"

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_NsaZone;

// How rule entries turn scenes and zones into index variables of their show
// and back.
class Qor_NsaTcaTarget {
public:
    // The constant of the scene's index in the show. When the show does not
    // hold it, error 24 with the message, and a constant that names nothing.
    static Qor_NsaTcaVariable sceneIndexOf(const Qor_NsaShow* show, const Qor_NsaScene* scene,
                                           const char* unknownMessage);
    static Qor_NsaTcaVariable zoneIndexOf(const Qor_NsaShow* show, const Qor_NsaZone* zone,
                                          const char* unknownMessage);

    // The scene or zone a constant names, null when there is none. Error 24 with
    // the message (when one is given) for an index that is not a constant, which
    // is still looked up by its value.
    static const Qor_NsaScene* sceneAt(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index,
                                       const char* notConstantMessage);
    static const Qor_NsaZone* zoneAt(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index,
                                     const char* notConstantMessage);

    // Whether a constant names a scene or zone of the show.
    static bool hasScene(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index);
    static bool hasZone(const Qor_NsaShow* show, const Qor_NsaTcaVariable& index);
};
