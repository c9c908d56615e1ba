// The pictures of the sample textures, drawn as Dark Forces palette indices.
//
// Every picture shows at a glance which way is up and which side is left (a
// lamp above a door, a handle on its right, "UP" and "TOP" lettering, a
// marked top-left corner), so that a viewer of the converted materials can
// tell a flipped or transposed picture from a correct one.
#ifndef VORLIX_TOOLS_SAMPLE_TEXTURES_H
#define VORLIX_TOOLS_SAMPLE_TEXTURES_H

#include <cstdint>
#include <string>
#include <vector>

// A picture held row by row from the top, as it is drawn; the BM writer
// reorders it into columns.
class Picture {
public:
    Picture(int width, int height, std::uint8_t fill);

    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // (x, y) with y = 0 the top row.
    std::uint8_t At(int x, int y) const;
    // Points outside the picture are ignored, so shapes may overhang.
    void Set(int x, int y, std::uint8_t index);
    // The half-open rectangle [x0, x1) x [y0, y1).
    void FillRect(int x0, int y0, int x1, int y1, std::uint8_t index);
    // Upper-case letters and digits of a 5 x 7 font, each glyph scaled up by
    // `scale` and followed by one blank column (also scaled).
    void DrawText(int x, int y, const std::string& text, int scale, std::uint8_t index);

    static int TextWidth(const std::string& text, int scale);

private:
    int m_width;
    int m_height;
    std::vector<std::uint8_t> m_pixels;
};

struct SampleTexture {
    std::string fileName;
    std::vector<Picture> frames;  // one for a single BM, several for a multiple BM
    bool multiple = false;
    bool transparent = false;  // index 0 is meant to be see-through
    std::string description;
};

std::vector<SampleTexture> MakeSampleTextures();

#endif
