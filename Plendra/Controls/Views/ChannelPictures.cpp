/*
 * Provides the channel pictures that AppPictures searches as one of its families. Emitter channels
 * are filled with the colour that ColorMix itself computes, so the pictures follow its conversion;
 * the other two are drawn in the tint alone.
 */
#include "Controls/Views/ChannelPictures.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "Controls/Views/PictureStrokes.h"
#include "Ground/ColorMix.h"
#include "Ground/ColorMixChannel.h"
#include "Ground/ColorTints.h"

namespace Plendra {

namespace {

using S = PictureStrokes;
using C = ColorMixChannel;

// The display colour of the channel alone at full, the dimmer full too.
QColor fullColour(C channel) {
    ColorMix mix;
    // The channel's field is picked by a pointer to member, so one function serves every emitter
    // channel.
    mix.*ColorMixChannels::field(channel) = 255;
    mix.dimmer = 255;
    const RgbaColor c = mix.uiColor(ColorTints{});
    // QColor accepts only parts from 0 to 1, so others are clamped and a non-finite one counts as
    // 0.
    auto part = [](double v) { return float(std::clamp(std::isfinite(v) ? v : 0.0, 0.0, 1.0)); };
    return QColor::fromRgbF(part(c.red), part(c.green), part(c.blue));
}

// One function is made per channel, because Draw is a plain function pointer and cannot carry the
// channel along.
template <C channel>
void emitter(QPainter& p, const QColor& c) {
    // The outline in the tint keeps the whites visible on a white row.
    p.setPen(S::line(c, 1.2));
    p.setBrush(fullColour(channel));
    p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
}

void temperature(QPainter& p, const QColor& c) {
    QPainterPath tube({10, 15});
    tube.lineTo(10, 5);
    tube.arcTo(QRectF(10, 3, 4, 4), 180, -180);
    tube.lineTo(14, 15);
    // Sweeps 300 degrees clockwise from 60 to 120, leaving the bulb open at the top where the tube
    // enters.
    tube.arcTo(QRectF(7.5, 13.5, 9, 9), 60, -300);
    p.setPen(S::line(c, 1.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(tube);
    S::dot(p, c, {12, 18}, 2.5);
    p.setPen(S::line(c, 1.5));
    p.drawLine(QPointF(12, 10), QPointF(12, 17));
    p.drawLine(QPointF(16.5, 7), QPointF(19, 7));
    p.drawLine(QPointF(16.5, 10.5), QPointF(19, 10.5));
}

void dimmer(QPainter& p, const QColor& c) {
    S::dot(p, c, {12, 12}, 4.5);
    p.setPen(S::line(c, 1.8));
    for (int i = 0; i < 8; ++i) {
        const double a = i * std::numbers::pi / 4;
        p.drawLine(QPointF(12 + 7 * std::cos(a), 12 + 7 * std::sin(a)),
                   QPointF(12 + 9.5 * std::cos(a), 12 + 9.5 * std::sin(a)));
    }
}

// In the order of the mixing rows.
constexpr std::array pictures{
    AppPictures::Named{"red_channel_L", emitter<C::RED>},
    AppPictures::Named{"green_channel_L", emitter<C::GREEN>},
    AppPictures::Named{"blue_channel_L", emitter<C::BLUE>},
    AppPictures::Named{"w_channel_L", emitter<C::WHITE>},
    AppPictures::Named{"cw_channel_L", emitter<C::COLD_WHITE>},
    AppPictures::Named{"ww_channel_L", emitter<C::WARM_WHITE>},
    AppPictures::Named{"a_channel_L", emitter<C::AMBER>},
    AppPictures::Named{"ct_channel_L", temperature},
    AppPictures::Named{"dimmer_channel_L", dimmer},
};
// Catches a channel added without a picture while compiling, though not a wrong order.
static_assert(pictures.size() == ColorMixChannels::all.size());

}  // namespace

std::span<const AppPictures::Named> ChannelPictures::all() { return pictures; }

}  // namespace Plendra
