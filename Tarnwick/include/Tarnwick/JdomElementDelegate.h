#pragma once

#include "Tarnwick/XmlElement.h"

namespace Tarnwick {

// An object that writes itself as an XML element and reads itself back.
class JdomElementDelegate {
public:
    virtual ~JdomElementDelegate() = default;
    virtual XmlElement createJdomElement() = 0;
    virtual void parseJdomElement(const XmlElement& element) = 0;
};

}  // namespace Tarnwick
