#include "Runtime/Qor_ErrorKept.h"

#include "Runtime/Qor_MasterObject.h"

Qor_ErrorKept::Qor_ErrorKept()
    : _table(Qor_MasterObject::masterObjectValid ? Qor_MasterObject::instance().errorTable()
                                                 : nullptr),
      _kept(_table ? _table->getLastEntry() : Qor_Error::ErrorWithMsg{}) {}

Qor_ErrorKept::~Qor_ErrorKept() {
    if (_table) _table->restoreEntry(_kept);
}
