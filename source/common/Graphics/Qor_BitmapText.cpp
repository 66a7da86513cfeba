/*
 * Draws centred lines of text into the bitmap with a font's FreeType face. Both drawText forms set
 * the font height and pass each line to pDrawLine, which renders glyph by glyph and lets
 * draw_bitmap blend the coverage into the pixels. Text height and baseline come from the picture
 * height, or from an equal share of it for several lines. The face is shared with the font object,
 * so its transform is reset once a line is done.
 */
#include <vector>

#include "Graphics/Qor_Bitmap.h"
#include "Graphics/Qor_Font.h"
#include "Graphics/Qor_PFont.h"

void Qor_Bitmap::draw_bitmap(const uint8_t* coverage, uint32_t glyphWidth, uint32_t glyphRows,
                             int32_t pitch, int32_t left, int32_t top, _RGBA foreground,
                             _RGBA background) {
    // Blends between the two given colours and ignores what the picture held: coverage 0 paints
    // the background colour over it.
    if (!coverage || !_pixels) return;
    const int64_t width = getWidth();
    const int64_t height = getHeight();
    auto blend = [](uint8_t a, uint8_t f, uint8_t b) {
        // The operands widen to int, so the sum of at most 65025 fits. Coverage 51 between 200 and
        // 100 gives (10200 + 20400) / 255 = 120.
        return static_cast<uint8_t>((a * f + (255 - a) * b) / 255);
    };
    for (uint32_t r = 0; r < glyphRows; ++r) {
        // 64 bits keep the sum from overflowing; rows and columns outside the picture are skipped
        // one by one.
        const int64_t y = static_cast<int64_t>(top) + r;
        if (y < 0 || y >= height) continue;
        // The signed product lets a negative pitch step backwards through the buffer.
        const uint8_t* source = coverage + static_cast<int64_t>(r) * pitch;
        for (uint32_t c = 0; c < glyphWidth; ++c) {
            const int64_t x = static_cast<int64_t>(left) + c;
            if (x < 0 || x >= width) continue;
            const uint8_t a = source[c];
            // y counts from the top of the picture; pStoredRow turns it into the row of the store.
            _pixels[pStoredRow(static_cast<uint32_t>(y)) * width + x] =
                _RGBA{blend(a, foreground.Red, background.Red),
                      blend(a, foreground.Green, background.Green),
                      blend(a, foreground.Blue, background.Blue),
                      blend(a, foreground.Alpha, background.Alpha)};
        }
    }
}

bool Qor_Bitmap::pDrawLine(const Qor_WString& line, int64_t baseline, _RGBA foreground,
                           _RGBA background, Qor_Font& font) {
    // A width of 0 may mean an unusable font or just nothing to draw, so checkAll decides
    // afterwards.
    const int64_t textWidth = font.getTextWidth(line);
    if (!font.checkAll()) return false;
    FT_Face face = font.getPrivatePart()->face;
    // Pen in 1/64 pixel: the line is centred; a line wider than the picture loses both ends.
    FT_Vector pen{static_cast<FT_Pos>((static_cast<int64_t>(getWidth()) * 64 - textWidth) / 2), 0};
    FT_Matrix identity{0x10000, 0, 0, 0x10000};
    for (const wchar_t character : line) {
        // Has to come before the glyph is loaded: FreeType applies the pen while loading, so
        // bitmap_left already includes it.
        FT_Set_Transform(face, &identity, &pen);
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
        // Characters without a glyph take no room. getTextWidth skips the same ones, which keeps
        // the centring right.
        if (glyph == 0) continue;
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot slot = face->glyph;
        // Only 8-bit coverage can be blended; other pixel modes hold fewer bytes a row.
        if (slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
            draw_bitmap(slot->bitmap.buffer, slot->bitmap.width, slot->bitmap.rows,
                        slot->bitmap.pitch, slot->bitmap_left,
                        static_cast<int32_t>(baseline - slot->bitmap_top), foreground, background);
        pen.x += slot->advance.x;
        pen.y += slot->advance.y;
    }
    // Later users of this face would otherwise get glyphs shifted by the last pen position.
    FT_Set_Transform(face, nullptr, nullptr);
    return true;
}

bool Qor_Bitmap::drawText(const Qor_WString& line, _RGBA foreground, _RGBA background,
                          Qor_Font& font) {
    const uint32_t height = getHeight();
    if (height <= 2 || !_pixels) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "picture too small for text");
        return false;
    }
    // Two rows stay below the baseline: a height of 20 gives 18-pixel text with its baseline at
    // row 18.
    if (!font.setHeight(height - 2)) return false;
    return pDrawLine(line, height - 2, foreground, background, font);
}

bool Qor_Bitmap::drawText(const std::vector<Qor_WString>& lines, _RGBA foreground, _RGBA background,
                          Qor_Font& font) {
    if (lines.empty()) return true;
    const uint64_t height = getHeight();
    // More lines than rows gives 0, which the next check refuses.
    const uint64_t lineHeight = height / lines.size();
    if (lineHeight <= 2 || !_pixels) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "picture too small for text");
        return false;
    }
    if (!font.setHeight(static_cast<uint32_t>(lineHeight - 2))) return false;
    const uint64_t limit = static_cast<uint64_t>(getWidth()) * 64;
    for (size_t i = 0; i < lines.size(); ++i) {
        Qor_WString line = lines[i];
        // Measured once per character: a glyph's advance does not depend on its neighbours.
        std::vector<uint32_t> advances;
        advances.reserve(line.size());
        uint64_t width = 0;
        for (const wchar_t character : line) {
            advances.push_back(font.getTextWidth(Qor_WString(std::wstring(1, character))));
            width += advances.back();
        }
        // Drops characters from the end until the line fits. Only the end changes, so advances
        // still matches the remaining characters by index.
        while (!line.empty() && width > limit) {
            width -= advances[line.size() - 1];
            line.pop_back();
        }
        // Multiplying before dividing spreads the leftover rows: height 101 with three lines
        // starts them at 0, 33 and 67.
        const int64_t top = static_cast<int64_t>(i * height / lines.size());
        // A failure here leaves the lines already drawn in the picture.
        if (!pDrawLine(line, top + static_cast<int64_t>(lineHeight) - 2, foreground, background,
                       font))
            return false;
    }
    return true;
}
