#pragma once

#include <atomic>

#include "Runtime/Qor_Listener.h"
#include "Runtime/Qor_Object.h"

template <typename T>
class Qor_ListenerManager;

// A library object that applications may hold. Its one service is the notice
// of its destruction, given to every destroyed-object listener on the
// destroying thread once the derived parts are gone.
class Qor_ApiObject : public virtual Qor_Object {
public:
    class DestroyedObjectListener : public Qor_Listener {
    public:
        // The object is half destroyed: use the pointer as a key only.
        virtual void onDestroyedObject(Qor_ApiObject* object) = 0;
    };

    Qor_ApiObject();
    // A copy starts without listeners; assignment keeps each object's own.
    Qor_ApiObject(const Qor_ApiObject& other);
    Qor_ApiObject& operator=(const Qor_ApiObject& other);
    ~Qor_ApiObject() override;

    // Ignored for objects made before the master object (static initialisation).
    void addObjectDestroyedListener(DestroyedObjectListener* listener);
    // Deferred when called from the listener's own callback.
    void removeObjectDestroyedListener(DestroyedObjectListener* listener);
    bool hasDestroyedListenerManager() const { return _destroyedListeners.load() != nullptr; }

protected:
    // Tells the listeners now, while the derived parts still stand; a holder whose parts may
    // be walked from another thread calls it first in its destructor.
    void pAnnounceDestruction();

private:
    std::atomic<Qor_ListenerManager<DestroyedObjectListener>*> _destroyedListeners{nullptr};
};
