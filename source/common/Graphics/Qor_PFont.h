#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

// The FreeType objects of a font; only the font and the bitmap's text drawing see them.
struct Qor_PFont {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
};
