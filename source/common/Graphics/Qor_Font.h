#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"

struct Qor_PFont;

// One outline font for drawing text into bitmaps. It belongs to the thread
// that created it: FreeType objects are not shared between threads.
class Qor_Font : public Qor_ApiObject {
public:
    Qor_Font();
    ~Qor_Font() override;
    Qor_Font(const Qor_Font&) = delete;
    Qor_Font& operator=(const Qor_Font&) = delete;

    // The default asset directory followed by "font.ttc".
    static std::string getDefaultFont();

    bool loadFont(const std::string& path);
    // Pixel height; the width follows the height.
    bool setHeight(uint32_t pixels);
    // Text is always drawn upright.
    bool setAngle(double angle);
    // Sum of the glyph advances in 1/64 pixel; 0 when the font cannot be used.
    uint32_t getTextWidth(const Qor_WString& text);
    // Loaded, and used from the owning thread.
    bool checkAll() const;
    void catchFtError(int ftError);

    Qor_PFont* getPrivatePart() const { return _private; }
    uint64_t getOwningThread() const { return _owningThread; }

private:
    void pReleaseFace();

    uint64_t _owningThread = 0;
    Qor_PFont* _private = nullptr;
    std::vector<unsigned char> _fontBytes;
};
