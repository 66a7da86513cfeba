#pragma once

#include "Qor_Interface.h"

// A device's file store. The generic device only keeps and hands out pointers to
// the ones its model creates; the file functions belong to the storage classes.
class Qor_FileManagerInterface : public Qor_Interface {
public:
    Qor_FileManagerInterface() : Qor_Interface(Qor_InterfaceType_FileManager) {}
};
