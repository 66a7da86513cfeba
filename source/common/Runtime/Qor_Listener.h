#pragma once

// Root of every listener type. Listener types are nested abstract classes of
// their event source whose callbacks are virtual operations.
class Qor_Listener {
public:
    virtual ~Qor_Listener() = default;

    // Called once per entry added to a listener manager; kept for subclasses
    // that want to count their registrations.
    void incrementRecordCount() {}
    void decrementRecordCount() {}

    // Called by a listener manager once a removal has taken the listener out of it for good:
    // no entry of it is left and no call of it runs. An object that lives only to be
    // listed (the exported interface's ports) may then free itself.
    virtual void onListenerDropped() {}
};
