#pragma once

#include <array>
#include <cstddef>

#include "ObjectModel/Qor_Interface.h"
#include "ObjectModel/Qor_InterfaceType.h"

// A device model's interfaces as a table of rows, each a type, how the model answers it and
// when the model supports it (while open unless the row says otherwise); a type the table does
// not hold goes to the model's base. Rows are searched in order. One table answers both
// isInterfaceSupported (isSupported) and getInterface (get).
template <typename Model>
class Qor_InterfaceTable {
public:
    using Getter = Qor_Interface* (*)(Model&);
    using Supported = bool (*)(const Model&);

    static bool whenOpen(const Model& model) { return model.isOpen(); }
    static bool always(const Model&) { return true; }
    static bool never(const Model&) { return false; }

    struct Row {
        Qor_InterfaceType type;
        // Null: the base gives the interface, the row says only when it is supported.
        Getter get;
        Supported supported = &whenOpen;
        // Under getSupported, the row answers even while unsupported (a refusal, say).
        bool answersUnsupported = false;
    };

    // The model itself, seen as its base Face.
    template <typename Face>
    static constexpr Row as(Qor_InterfaceType type, Supported when = &whenOpen) {
        return {type, [](Model& model) -> Qor_Interface* { return static_cast<Face*>(&model); },
                when};
    }

    // A face whose interface is another object's root, e.g. the Wi-Fi face, which is also its
    // carrier's Ethernet interface.
    template <typename Face>
    static constexpr Row rootOf(Qor_InterfaceType type, Supported when = &whenOpen) {
        return {type,
                [](Model& model) -> Qor_Interface* {
                    return static_cast<Face*>(&model)->asInterface();
                },
                when};
    }

    static constexpr Row nsa(Qor_InterfaceType type = Qor_InterfaceType_Nsa,
                             Supported when = &whenOpen) {
        return {type, [](Model& model) -> Qor_Interface* { return model.getNsaInterface(); }, when};
    }

    static constexpr Row fileManager(Qor_InterfaceType type = Qor_InterfaceType_FileManager,
                                     Supported when = &whenOpen) {
        return {type,
                [](Model& model) -> Qor_Interface* { return model.fileManagerDefaultInterface(); },
                when};
    }

    // Supported as the row says, the interface being the base's (or refused, when never).
    static constexpr Row fromBase(Qor_InterfaceType type, Supported when = &whenOpen) {
        return {type, nullptr, when};
    }

    // Never supported, and nothing for its interface.
    static constexpr Row none(Qor_InterfaceType type) {
        return {type, [](Model&) -> Qor_Interface* { return nullptr; }, &never, true};
    }

    // Rows shared by several models first, then the model's own (std::to_array of its rows).
    template <std::size_t N, std::size_t M>
    static constexpr std::array<Row, N + M> join(const std::array<Row, N>& first,
                                                 const std::array<Row, M>& then) {
        std::array<Row, N + M> rows{};
        for (std::size_t i = 0; i < N; ++i) rows[i] = first[i];
        for (std::size_t i = 0; i < M; ++i) rows[N + i] = then[i];
        return rows;
    }

    // nullptr for a type no row holds.
    template <typename Rows>
    static const Row* find(const Rows& rows, Qor_InterfaceType type) {
        for (const Row& row : rows)
            if (row.type == type) return &row;
        return nullptr;
    }

    // The row's answer, or the base class's for a type no row holds (named apart from the
    // models' own private Base alias, which a qualified member lookup would find first).
    template <typename TheBase, typename Rows>
    static bool isSupported(const Rows& rows, const Model& model, Qor_InterfaceType type) {
        const Row* row = find(rows, type);
        return row ? row->supported(model) : model.TheBase::isInterfaceSupported(type);
    }
    template <typename TheBase, typename Rows>
    static Qor_Interface* get(const Rows& rows, Model& model, Qor_InterfaceType type) {
        const Row* row = find(rows, type);
        return row && row->get ? row->get(model) : model.TheBase::getInterface(type);
    }
    // As get, but a row the model does not support now leaves the type to the base.
    template <typename TheBase, typename Rows>
    static Qor_Interface* getSupported(const Rows& rows, Model& model, Qor_InterfaceType type) {
        const Row* row = find(rows, type);
        return row && row->get && (row->answersUnsupported || row->supported(model))
                   ? row->get(model)
                   : model.TheBase::getInterface(type);
    }
};

// A model declares its lookups once, among its public members (which it leaves public): the
// overrides of isInterfaceSupported and getInterface over its rows, interfaceRows(), made of
// the table's rows. Its source defines interfaceRows() and then QOR_INTERFACE_LOOKUP.
#define QOR_INTERFACE_TABLE(Model)                                    \
    bool isInterfaceSupported(Qor_InterfaceType type) const override; \
    Qor_Interface* getInterface(Qor_InterfaceType type) override;     \
                                                                      \
private:                                                              \
    using Table = Qor_InterfaceTable<Model>;                          \
    static const auto& interfaceRows();                               \
                                                                      \
public:                                                               \
    static_assert(true)

// The lookups QOR_INTERFACE_TABLE declares: a type no row holds goes to TheBase; getInterface
// answers as the table's Getter (get, or getSupported to leave an unsupported row's type to
// the base).
#define QOR_INTERFACE_LOOKUP(Model, TheBase, Getter)                      \
    bool Model::isInterfaceSupported(Qor_InterfaceType type) const {      \
        return Table::isSupported<TheBase>(interfaceRows(), *this, type); \
    }                                                                     \
    Qor_Interface* Model::getInterface(Qor_InterfaceType type) {          \
        return Table::Getter<TheBase>(interfaceRows(), *this, type);      \
    }                                                                     \
    static_assert(true)

// The same lookups defined in place, for a model whose rows are defined in its class (a
// template's): its interfaceRows() follows, among its own members.
#define QOR_INTERFACE_TABLE_INLINE(Model, TheBase, Getter)                         \
    bool isInterfaceSupported(Qor_InterfaceType type) const override {             \
        return Table::template isSupported<TheBase>(interfaceRows(), *this, type); \
    }                                                                              \
    Qor_Interface* getInterface(Qor_InterfaceType type) override {                 \
        return Table::template Getter<TheBase>(interfaceRows(), *this, type);      \
    }                                                                              \
                                                                                   \
private:                                                                           \
    using Table = Qor_InterfaceTable<Model>;                                       \
                                                                                   \
public:                                                                            \
    static_assert(true)
