#include "Tarnwick/Calibration.h"

#include <cmath>
#include <string>

#include "Tarnwick/FYXValue.h"

namespace Tarnwick {
namespace {

// Without its fraction; values past the 64-bit range are held at its ends and
// non-finite ones written as 0.
std::string integerText(double value) {
    if (!std::isfinite(value)) return "0";
    if (value >= 9.2e18) return std::to_string(INT64_MAX);
    if (value <= -9.2e18) return std::to_string(INT64_MIN);
    return std::to_string(static_cast<int64_t>(std::trunc(value)));
}

}  // namespace

bool VRBRect::contains(const VRBPoint& point) const {
    double x0 = std::min(point1.x, point2.x), x1 = std::max(point1.x, point2.x);
    double y0 = std::min(point1.y, point2.y), y1 = std::max(point1.y, point2.y);
    return point.x >= x0 && point.x < x1 && point.y >= y0 && point.y < y1;
}

void VRBRect::offset(double x, double y) {
    point1.x += x;
    point2.x += x;
    point1.y += y;
    point2.y += y;
}

VRBPoint Calibration::getAdjustedCenter(const VRBPoint& point) {
    double dx = std::fabs(mLimitation.getRight() - mLimitation.getLeft()) * point.x / MAX_SIZE;
    double dy = std::fabs(mLimitation.getBottom() - mLimitation.getTop()) * point.y / MAX_SIZE;
    if (panIsInversed()) dx = -dx;
    if (tiltIsInversed()) dy = -dy;
    mAdjustedCenter = {mLimitation.getLeft() + dx, mLimitation.getTop() + dy};
    return mAdjustedCenter;
}

XmlElement Calibration::createJdomElement() {
    auto document = std::make_shared<pugi::xml_document>();
    XmlElement element{document, document->append_child("CALIBRATION")};
    element.node.append_attribute("LEFT") = integerText(mLimitation.getLeft()).c_str();
    element.node.append_attribute("TOP") = integerText(mLimitation.getTop()).c_str();
    element.node.append_attribute("RIGHT") = integerText(mLimitation.getRight()).c_str();
    element.node.append_attribute("BOTTOM") = integerText(mLimitation.getBottom()).c_str();
    return element;
}

void Calibration::parseJdomElement(const XmlElement& element) {
    if (!element) return;
    auto read = [&](const char* name, void (VRBRect::*set)(double)) {
        pugi::xml_attribute attribute = element.node.attribute(name);
        if (!attribute) return;
        if (auto number = FYXValue::decimal(attribute.value())) (mLimitation.*set)(*number);
    };
    read("LEFT", &VRBRect::setLeft);
    read("TOP", &VRBRect::setTop);
    read("RIGHT", &VRBRect::setRight);
    read("BOTTOM", &VRBRect::setBottom);
}

}  // namespace Tarnwick
