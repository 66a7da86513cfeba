#pragma once

#include <cstdint>

// The library's colour: red, green, blue, alpha bytes in this order.
struct _RGBA {
    uint8_t Red = 0;
    uint8_t Green = 0;
    uint8_t Blue = 0;
    uint8_t Alpha = 0;

    bool operator==(const _RGBA& other) const = default;
};

// A palette entry of BMP files: blue, green, red, alpha bytes in this order.
struct _BGRA {
    uint8_t Blue = 0;
    uint8_t Green = 0;
    uint8_t Red = 0;
    uint8_t Alpha = 0;

    bool operator==(const _BGRA& other) const = default;
};

static_assert(sizeof(_RGBA) == 4 && sizeof(_BGRA) == 4, "colours are four packed bytes");
