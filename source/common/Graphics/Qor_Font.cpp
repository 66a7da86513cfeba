/*
 * Owns a FreeType library and one face, loaded from a font file held in memory. Loading comes
 * first, then setting the height, then measuring or drawing, all on the thread that created the
 * object. checkAll guards these later steps and sets the error when one of them is called too
 * early or from another thread.
 */
#include "Graphics/Qor_Font.h"

#include <string>

#include "Graphics/Qor_PFont.h"
#include "Ressources/Qor_AssetFile.h"
#include "Runtime/Qor_Debug.h"
#include "Runtime/Qor_Thread.h"

Qor_Font::Qor_Font()
    : Qor_Object("Qor_Font"),
      _owningThread(Qor_Thread::callingThreadID()),
      _private(new Qor_PFont) {}

Qor_Font::~Qor_Font() {
    // Must run before _private is deleted. The font bytes are a member and go after this body, so
    // they outlive the face.
    pReleaseFace();
    delete _private;
}

void Qor_Font::pReleaseFace() {
    // The face goes before the library, because closing the library also destroys its faces.
    // Nulling both pointers makes a second call do nothing.
    if (_private->face) FT_Done_Face(_private->face);
    _private->face = nullptr;
    if (_private->library) FT_Done_FreeType(_private->library);
    _private->library = nullptr;
}

std::string Qor_Font::getDefaultFont() {
    return Qor_AssetFile::getDefaultAssetDirectory().toUtf8String() + "font.ttc";
}

bool Qor_Font::loadFont(const std::string& path) {
    // A second load replaces the first; the old face reads the old bytes, so it goes first.
    pReleaseFace();
    _fontBytes.clear();

    const FT_Error initError = FT_Init_FreeType(&_private->library);
    if (initError) {
        _private->library = nullptr;
        Qor_Debug::writeErrorLine(
            this, std::string(),
            "[Qor_Font::loadFont]FT_Init_FreeType failed: Error:" + std::to_string(initError));
        catchFtError(initError);
    }

    Qor_AssetFile file(path);
    // From here on a failure leaves no face, so checkAll refuses the font; the previous one is
    // already gone.
    if (!file.open()) return false;
    const bool read = file.readAll(_fontBytes);
    file.close();
    if (!read) {
        _fontBytes.clear();
        return false;
    }

    // FreeType does not copy the bytes: _fontBytes must stay unchanged while the face lives. Index
    // 0 picks the first face of a collection.
    const FT_Error faceError =
        FT_New_Memory_Face(_private->library, _fontBytes.data(),
                           static_cast<FT_Long>(_fontBytes.size()), 0, &_private->face);
    if (faceError) {
        _private->face = nullptr;
        Qor_Debug::writeErrorLine(
            this, std::string(),
            "[Qor_Font::loadFont]FT_New_Face failed: Error:" + std::to_string(faceError));
        catchFtError(faceError);
        return false;
    }
    return true;
}

bool Qor_Font::setHeight(uint32_t pixels) {
    if (!checkAll()) return false;
    // Affects everything measured or drawn afterwards, so widths taken earlier no longer hold.
    const FT_Error error = FT_Set_Pixel_Sizes(_private->face, 0, pixels);
    if (error) {
        catchFtError(error);
        return false;
    }
    return true;
}

bool Qor_Font::setAngle(double) { return true; }

uint32_t Qor_Font::getTextWidth(const Qor_WString& text) {
    if (!checkAll()) return 0;
    FT_Face face = _private->face;
    uint32_t width = 0;
    for (const wchar_t character : text) {
        const FT_UInt glyph = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
        if (glyph == 0) continue;
        // Loaded with the same flag as in pDrawLine, so both skip the same glyphs.
        if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER)) continue;
        const FT_Pos advance = face->glyph->advance.x;
        // A negative advance would become a huge number in the unsigned sum.
        if (advance > 0) width += static_cast<uint32_t>(advance);
    }
    return width;
}

bool Qor_Font::checkAll() const {
    if (!_private->library) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    if (!_private->face) {
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        return false;
    }
    // Tested last: an unloaded font reports a usage error even from a foreign thread.
    if (Qor_Thread::callingThreadID() != _owningThread) {
        QOR_SET_ERROR(Qor_Error_Qor_OperationCannotBePerformedFromThisThread, "");
        return false;
    }
    return true;
}

// The FreeType code is not kept in the error; loadFont logs it before calling this.
void Qor_Font::catchFtError(int) { QOR_SET_ERROR(Qor_Error_UnknownError, ""); }
