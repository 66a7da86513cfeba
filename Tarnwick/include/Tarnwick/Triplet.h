#pragma once

#include <cstdint>
#include <memory>

namespace Tarnwick {

// Three values of three types, shared by reference.
template <class A, class B, class C>
class Triplet {
public:
    Triplet(A value1, B value2, C value3)
        : m_value1(std::move(value1)), m_value2(std::move(value2)), m_value3(std::move(value3)) {}
    const A& getValue1() const { return m_value1; }
    const B& getValue2() const { return m_value2; }
    const C& getValue3() const { return m_value3; }
    void setValue1(A value) { m_value1 = std::move(value); }
    void setValue2(B value) { m_value2 = std::move(value); }
    void setValue3(C value) { m_value3 = std::move(value); }

private:
    A m_value1;
    B m_value2;
    C m_value3;
};

// The DMX record of a fixture: universe, slot and value, universe and slot
// counted from 0.
using DMXTriplet = Triplet<int64_t, int64_t, int64_t>;
using DMXTripletRef = std::shared_ptr<DMXTriplet>;

}  // namespace Tarnwick
