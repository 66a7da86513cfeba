#pragma once

#include <cstddef>

#include "Interfaces/Qor_Interface.h"
#include "Interfaces/Qor_InterfaceType.h"

// A device model's interfaces as a table of rows, each a type and how the model answers it;
// a type the table does not hold goes to the model's base. Rows are searched in order.
template <typename Model>
class Qor_InterfaceTable {
public:
    using Getter = Qor_Interface* (*)(Model&);
    struct Row {
        Qor_InterfaceType type;
        Getter get;
    };

    // The model itself, seen as its base Face.
    template <typename Face>
    static constexpr Row as(Qor_InterfaceType type) {
        return {type, [](Model& model) -> Qor_Interface* { return static_cast<Face*>(&model); }};
    }

    // A face whose interface is another object's root, e.g. the Wi-Fi face, which is also its
    // carrier's Ethernet interface.
    template <typename Face>
    static constexpr Row rootOf(Qor_InterfaceType type) {
        return {type, [](Model& model) -> Qor_Interface* {
                    return static_cast<Face*>(&model)->asInterface();
                }};
    }

    static constexpr Row nsa(Qor_InterfaceType type = Qor_InterfaceType_Nsa) {
        return {type, [](Model& model) -> Qor_Interface* { return model.getNsaInterface(); }};
    }

    static constexpr Row fileManager(Qor_InterfaceType type = Qor_InterfaceType_FileManager) {
        return {type,
                [](Model& model) -> Qor_Interface* { return model.fileManagerDefaultInterface(); }};
    }

    // nullptr for a type no row holds.
    template <std::size_t N>
    static const Row* find(const Row (&rows)[N], Qor_InterfaceType type) {
        for (const Row& row : rows)
            if (row.type == type) return &row;
        return nullptr;
    }
};
