#include "Runtime/Qor_MasterObject.h"

#include <libxml/parser.h>

#include <cstdio>
#include <new>

#include "Qor_UnixError.h"
#include "Runtime/Qor_NullOStream.h"

std::atomic<bool> Qor_MasterObject::afterMasterObject{false};
std::atomic<bool> Qor_MasterObject::masterObjectValid{false};

Qor_MasterObject::Qor_MasterObject() {
    // The null stream is made first so that it outlives the master object.
    std::ostream* null = &Qor_NullOStream::getInstance();
    _errorTable = new (std::nothrow) Qor_UnixError();
    if (!_errorTable) {
        // Nothing can report errors without the table; say so rather than exit silently.
        std::fputs("Qorvane: cannot create the error table\n", stderr);
    }
    _errorStream = null;
    _warningStream = null;
    _infoStream = null;
    xmlInitParser();
    afterMasterObject = true;
    masterObjectValid = _errorTable != nullptr;
}

Qor_MasterObject::~Qor_MasterObject() {
    masterObjectValid = false;
    delete _errorTable;
    _errorTable = nullptr;
    xmlCleanupParser();
}

Qor_MasterObject& Qor_MasterObject::instance() {
    static Qor_MasterObject master;
    return master;
}

namespace {
// Builds the master object while the library loads, before any other library static.
[[maybe_unused]] const bool kMasterBuilt = (Qor_MasterObject::instance(), true);
}  // namespace
