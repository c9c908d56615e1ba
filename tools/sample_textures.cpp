/*
 * Draws the sample pictures pixel by pixel as palette indices and gathers them into a list of
 * named textures. The drawing functions start from a filled Picture and paint in layers, so a
 * later step covers an earlier one and the order of calls decides what shows. Colours come from
 * Shade, which clamps the level, so drawing code can add and subtract shades freely. Rectangles,
 * lettering, studs and bevels all end in Picture::Set, which drops pixels outside the picture.
 * Noise is a hash of coordinates and a seed, with no state kept between calls.
 */
#include "tools/sample_textures.h"

#include "tools/sample_palettes.h"

#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <utility>

namespace {

// ---------------------------------------------------------------------------
// Font

struct Glyph {
    char character;
    const char* rows[7];
};

// Holds the ten digits and the capitals O, P, T, U and X only. A label with another character,
// even a space or a small letter, makes FindGlyph throw, so a new label may need a new glyph
// first.
const Glyph font[] = {
    {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
    {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
    {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
    {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
    {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
    {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
    {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
    {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
    {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
    {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
    {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
    {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
    {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
    {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
};

const Glyph& FindGlyph(char character) {
    for (const Glyph& glyph : font) {
        if (glyph.character == character) return glyph;
    }
    throw std::logic_error(std::string("no glyph for '") + character + "'");
}

// These must match the row strings and the row count of Glyph, because DrawText indexes the rows
// by them without a check.
constexpr int glyphWidth = 5;
constexpr int glyphHeight = 7;

// ---------------------------------------------------------------------------
// Helpers

// A repeatable pseudo-random number for a pixel, so that every run of the
// program writes the same bytes.
std::uint32_t Hash(int x, int y, int seed) {
    // The casts to unsigned come before the multiplications so that overflow wraps modulo 2^32,
    // which is defined and the same everywhere; signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// -1, 0 or +1, mostly 0: a light speckle of one shade.
int Speckle(int x, int y, int seed) {
    // Of the eight remainders, 0 darkens, 1 lightens and the other six leave the shade alone, so
    // about a quarter of the pixels change.
    const std::uint32_t h = Hash(x, y, seed) % 8u;
    return h == 0 ? -1 : (h == 1 ? 1 : 0);
}

double Distance(double x, double y, double cx, double cy) {
    return std::sqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

// A round head lit from the top left, as rivets, bolts and knobs are drawn.
void DrawStud(Picture& picture, double cx, double cy, double radius, Ramp ramp, int baseLevel) {
    // The box reaches a pixel beyond the radius on each side, because the casts cut off fractions;
    // the distance test below picks the real pixels.
    for (int y = static_cast<int>(cy - radius) - 1; y <= static_cast<int>(cy + radius) + 1; ++y) {
        for (int x = static_cast<int>(cx - radius) - 1; x <= static_cast<int>(cx + radius) + 1; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            if (Distance(px, py, cx, cy) > radius) continue;
            // Negative towards the top left, positive towards the bottom right. For a stud at (8,
            // 8), pixel (6, 6) has its centre at (6.5, 6.5), a lean of -3 and so 4 levels more;
            // pixel (8, 7) has a lean of 0 and keeps the base level.
            const double lean = (px - cx) + (py - cy);
            int level = baseLevel;
            if (lean < -0.6) level += 4;
            if (lean > 0.6) level -= 4;
            picture.Set(x, y, Shade(ramp, level));
        }
    }
}

// A frame whose top and left edges catch the light and whose bottom and right
// edges lie in shadow.
void DrawBevel(Picture& picture, int x0, int y0, int x1, int y1, int thickness, Ramp ramp,
               int lightLevel, int darkLevel) {
    // x1 and y1 are exclusive. A pixel belongs to the frame when it is closer than thickness to an
    // edge, and the nearer pair of edges decides its shade.
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const int fromLeft = x - x0;
            const int fromTop = y - y0;
            const int fromRight = x1 - 1 - x;
            const int fromBottom = y1 - 1 - y;
            const int nearLight = fromLeft < fromTop ? fromLeft : fromTop;
            const int nearDark = fromRight < fromBottom ? fromRight : fromBottom;
            if (nearLight >= thickness && nearDark >= thickness) continue;
            // A tie goes to the dark side, so the diagonals at the top-right and bottom-left
            // corners are dark: pixel (63, 0) of a 64 x 64 frame has distance 0 to both the top
            // and the right.
            picture.Set(x, y, Shade(ramp, nearLight < nearDark ? lightLevel : darkLevel));
        }
    }
}

// ---------------------------------------------------------------------------
// The textures

// Running-bond bricks, each lit along its top and shaded along its bottom,
// grimier towards the foot of the wall.
Picture DrawBricks() {
    Picture picture(64, 64, 0);
    for (int y = 0; y < 64; ++y) {
        const int course = y / 8;
        // Odd courses move by half of the 16-pixel brick.
        const int shift = (course % 2) * 8;
        const int inCourse = y % 8;
        for (int x = 0; x < 64; ++x) {
            const int inBrick = (x + shift) % 16;
            // The mortar is the last row of each course and the first column of each brick.
            if (inCourse == 7 || inBrick == 0) {
                picture.Set(x, y, Shade(Ramp::grey, 6 + Speckle(x, y, 1)));
                continue;
            }
            // The remainder gives the brick cut by the right edge the number of the one at the
            // left edge. In an odd course x = 63 gives 71 / 16 = 4, hence 0, as x = 0 does, so
            // both halves share a shade when the texture repeats sideways.
            const int brick = ((x + shift) / 16) % 4;
            // Hashing the brick and course instead of the pixel gives a whole brick one base level
            // of 7, 8 or 9.
            int level = 7 + static_cast<int>(Hash(brick, course, 2) % 3u);
            if (inCourse == 0) level += 3;
            if (inCourse == 1) level += 1;
            if (inCourse == 6) level -= 2;
            if (inBrick == 1) level += 1;
            if (inBrick == 15) level -= 1;
            level += Speckle(x, y, 3);
            // Integer division leaves rows 40..47 unchanged, takes one level off from row 48 and
            // two from row 56.
            if (y >= 40) level -= (y - 40) / 8;
            picture.Set(x, y, Shade(Ramp::brick, level));
        }
    }
    return picture;
}

// A steel plate with a raised bevel, a seam, four rivets and a band of hazard
// stripes across its lower part.
Picture DrawPanel() {
    Picture picture(64, 64, 0);
    for (int y = 0; y < 64; ++y) {
        // The x of 0 makes the hash depend on the row alone, so a streak runs across the full
        // width.
        const int streak = (Hash(0, y, 4) % 3u == 0) ? 1 : 0;
        for (int x = 0; x < 64; ++x) {
            picture.Set(x, y, Shade(Ramp::steel, 8 + streak + Speckle(x, y, 5)));
        }
    }
    DrawBevel(picture, 0, 0, 64, 64, 3, Ramp::steel, 13, 3);
    // The seam covers x = 3..60, just inside the 3-pixel bevel; a dark row above a light one makes
    // it look like a groove.
    for (int x = 3; x < 61; ++x) {
        picture.Set(x, 24, Shade(Ramp::steel, 4));
        picture.Set(x, 25, Shade(Ramp::steel, 11));
    }
    for (int y = 40; y < 49; ++y) {
        for (int x = 6; x < 58; ++x) {
            const bool edge = (y == 40 || y == 48);
            // x + y is constant along a diagonal, so the stripes are four pixels wide and lean up
            // to the right.
            const bool yellow = ((x + y) / 4) % 2 == 0;
            picture.Set(x, y, edge ? Shade(Ramp::grey, 1)
                                   : (yellow ? Shade(Ramp::yellow, 12) : Shade(Ramp::grey, 1)));
        }
    }
    // Each rivet covers five to ten pixels in from its corner's edges, clear of the bevel and the
    // stripes.
    const double rivets[4][2] = {{8, 8}, {56, 8}, {8, 56}, {56, 56}};
    for (const auto& rivet : rivets) DrawStud(picture, rivet[0], rivet[1], 2.6, Ramp::steel, 9);
    return picture;
}

// Four bands, from the top: grey, red, green and blue, each running from its
// darkest shade on the left to its lightest on the right.
Picture DrawGradient() {
    Picture picture(128, 64, 0);
    const Ramp bands[4] = {Ramp::grey, Ramp::red, Ramp::green, Ramp::blue};
    for (int y = 0; y < 64; ++y) {
        // Eight columns for each shade spread all sixteen levels over the 128 pixels, and sixteen
        // rows go to each band.
        for (int x = 0; x < 128; ++x) picture.Set(x, y, Shade(bands[y / 16], x / 8));
    }
    return picture;
}

// 8 x 8 squares of white and dark grey; the top-left square is red.
Picture DrawChecker() {
    Picture picture(32, 32, 0);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const int sx = x / 8;
            const int sy = y / 8;
            std::uint8_t index = ((sx + sy) % 2 == 0) ? Shade(Ramp::grey, 15) : Shade(Ramp::grey, 3);
            // Without the red square a half turn would leave the pattern unchanged.
            if (sx == 0 && sy == 0) index = Shade(Ramp::red, 12);
            picture.Set(x, y, index);
        }
    }
    return picture;
}

// Sixteen horizontal stripes: a bright rainbow from red at the top, then the
// same colours dark.
Picture DrawStripes() {
    Picture picture(64, 128, 0);
    const Ramp colours[8] = {Ramp::red,  Ramp::orange, Ramp::yellow, Ramp::green,
                             Ramp::teal, Ramp::blue,   Ramp::purple, Ramp::skin};
    for (int y = 0; y < 128; ++y) {
        const int stripe = y / 8;
        const int inStripe = y % 8;
        // Stripes 8..15 reuse the colours of stripes 0..7; only the level differs, 6 instead of
        // 12.
        const Ramp ramp = colours[stripe % 8];
        int level = stripe < 8 ? 12 : 6;
        // The first row of a stripe is two levels lighter, and the last is a dark grey line that
        // separates it from the next.
        if (inStripe == 0) level += 2;
        for (int x = 0; x < 64; ++x) {
            picture.Set(x, y, inStripe == 7 ? Shade(Ramp::grey, 1) : Shade(ramp, level));
        }
    }
    return picture;
}

// A wooden door in a metal frame: a lamp above it, a window in its upper
// half, the handle on the right and a kick plate at the bottom.
Picture DrawDoor() {
    Picture picture(64, 128, 0);
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) picture.Set(x, y, Shade(Ramp::steel, 5 + Speckle(x, y, 6)));
    }
    // Lamp: a dark housing with a bright yellow glass.
    picture.FillRect(25, 1, 39, 8, Shade(Ramp::steel, 2));
    picture.FillRect(27, 2, 37, 6, Shade(Ramp::yellow, 15));
    picture.FillRect(27, 6, 37, 7, Shade(Ramp::yellow, 11));
    // Frame.
    picture.FillRect(4, 9, 60, 128, Shade(Ramp::metal, 9));
    // The bevel outlines the whole frame down to row 127, but the leaf and the bottom strip drawn
    // later cover parts of it.
    DrawBevel(picture, 4, 9, 60, 128, 1, Ramp::metal, 13, 4);
    // Leaf: vertical planks with a little grain.
    for (int y = 13; y < 128; ++y) {
        for (int x = 8; x < 56; ++x) {
            const int plank = (x - 8) / 8;
            const int inPlank = (x - 8) % 8;
            // One hash for each of the six planks picks level 8 or 9 for its full height.
            int level = 8 + static_cast<int>(Hash(plank, 0, 7) % 2u);
            if (inPlank == 0) level = 4;
            if (inPlank == 1) level += 1;
            // With y / 5 the hash holds for five rows, so a darker fleck becomes a short vertical
            // line along the grain. It also applies to the joint, which then drops from 4 to 3.
            level += (Hash(x, y / 5, 8) % 5u == 0) ? -1 : 0;
            picture.Set(x, y, Shade(Ramp::brown, level));
        }
    }
    for (int x = 8; x < 56; ++x) picture.Set(x, 13, Shade(Ramp::brown, 3));
    // Window with a diagonal glint.
    picture.FillRect(21, 21, 43, 39, Shade(Ramp::steel, 3));
    // The glass stops one pixel inside the rectangle filled above, which leaves a dark rim around
    // it.
    for (int y = 22; y < 38; ++y) {
        for (int x = 22; x < 42; ++x) {
            const int diagonal = (x - 22) + (y - 22);
            picture.Set(x, y, (diagonal >= 6 && diagonal <= 9) ? Shade(Ramp::teal, 14)
                                                               : Shade(Ramp::teal, 9));
        }
    }
    // Handle on the right.
    picture.FillRect(46, 62, 52, 78, Shade(Ramp::steel, 11));
    DrawBevel(picture, 46, 62, 52, 78, 1, Ramp::steel, 14, 5);
    // The knob's pixels span x = 46..51, the full width of the handle, so it has to come after the
    // handle's bevel.
    DrawStud(picture, 49.0, 68.0, 2.6, Ramp::yellow, 11);
    // Kick plate.
    picture.FillRect(8, 112, 56, 126, Shade(Ramp::steel, 9));
    DrawBevel(picture, 8, 112, 56, 126, 1, Ramp::steel, 13, 4);
    DrawStud(picture, 12.0, 119.0, 1.8, Ramp::steel, 9);
    DrawStud(picture, 52.0, 119.0, 1.8, Ramp::steel, 9);
    // Covers the last two rows of the frame, its bevel and the leaf; the kick plate ends just
    // above, at row 125.
    picture.FillRect(4, 126, 60, 128, Shade(Ramp::grey, 2));
    return picture;
}

// A grate over index 0 (meant to be see-through): a heavy bolted rail at the
// top, a thin rail at the bottom, four bars and a cross bar.
Picture DrawGrate() {
    // The rails, bars and bolts use only the steel and rust ramps, whose indices start at 80 and
    // 240, so index 0 is left in the openings alone.
    Picture picture(64, 64, 0);
    const int barLevels[4] = {12, 10, 8, 5};
    for (int y = 29; y < 33; ++y) {
        for (int x = 0; x < 64; ++x) picture.Set(x, y, Shade(Ramp::steel, barLevels[y - 29]));
    }
    for (int y = 6; y < 61; ++y) {
        for (int x = 0; x < 64; ++x) {
            // Bars cover the columns where x % 16 is 6..9. Smaller remainders make inBar negative,
            // which the test below rejects before it is used as an array index. The bars are drawn
            // after the cross bar and run over it.
            const int inBar = x % 16 - 6;
            if (inBar >= 0 && inBar < 4) picture.Set(x, y, Shade(Ramp::steel, barLevels[inBar]));
        }
    }
    const int topRail[6] = {13, 10, 9, 9, 8, 4};
    for (int y = 0; y < 6; ++y) picture.FillRect(0, y, 64, y + 1, Shade(Ramp::steel, topRail[y]));
    for (int bolt = 0; bolt < 4; ++bolt) {
        // The bolts sit at x = 8, 24, 40 and 56, the middle of each bar, and are drawn after the
        // rail that would cover them.
        DrawStud(picture, 8.0 + 16.0 * bolt, 3.0, 1.7, Ramp::rust, 10);
    }
    const int bottomRail[3] = {11, 8, 4};
    for (int y = 61; y < 64; ++y) {
        picture.FillRect(0, y, 64, y + 1, Shade(Ramp::steel, bottomRail[y - 61]));
    }
    return picture;
}

// An odd size: a yellow border, red top-left and green top-right corners, an
// arrow pointing up and the lettering "65X33".
Picture DrawOddSize() {
    Picture picture(65, 33, Shade(Ramp::blue, 4));
    // Equal light and dark levels turn the bevel into a plain border. The corner squares come
    // after it because they paint over its ends.
    DrawBevel(picture, 0, 0, 65, 33, 1, Ramp::yellow, 12, 12);
    picture.FillRect(0, 0, 3, 3, Shade(Ramp::red, 13));
    picture.FillRect(62, 0, 65, 3, Shade(Ramp::green, 13));
    for (int y = 4; y < 13; ++y) {
        // The head grows from one pixel at x = 14 in row 4 to x = 6..22 in row 12; the shaft at x
        // = 12..16 has the same centre.
        const int half = y - 4;
        picture.FillRect(14 - half, y, 15 + half, y + 1, Shade(Ramp::yellow, 14));
    }
    picture.FillRect(12, 13, 17, 29, Shade(Ramp::yellow, 14));
    // The lettering takes 5 * 6 - 1 = 29 columns, x = 30..58, and so ends before the right border.
    picture.DrawText(30, 13, "65X33", 1, Shade(Ramp::grey, 15));
    return picture;
}

// A red and white target lit from above, under the lettering "TOP".
Picture DrawTarget() {
    Picture picture(256, 256, Shade(Ramp::grey, 2));
    const double cx = 128.0;
    const double cy = 140.0;
    const double radius = 112.0;
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double d = Distance(px, py, cx, cy);
            if (d > radius) {
                // A drop shadow below and right of the target.
                if (Distance(px - 4.0, py - 4.0, cx, cy) <= radius) {
                    // This is palette index 0, drawn as black: the texture is not marked
                    // transparent.
                    picture.Set(x, y, Shade(Ramp::grey, 0));
                }
                continue;
            }
            // Rings are 16 pixels wide and number 0 to 6 within the radius of 112: a yellow
            // centre, then light grey and red in turn, ending in red.
            const int ring = static_cast<int>(d / 16.0);
            const double inRing = d / 16.0 - ring;
            const Ramp ramp = ring == 0 ? Ramp::yellow : (ring % 2 == 1 ? Ramp::grey : Ramp::red);
            int level = ring == 0 ? 13 : (ring % 2 == 1 ? 13 : 10);
            // Rounds to -1, 0 or 1, so the top of the target gains a level, the bottom loses one,
            // and the rows within about 37 pixels of the centre stay as they are.
            level -= static_cast<int>(std::lround(1.5 * (py - cy) / radius));
            // Darkens the outer tenth of each ring as an outline; ring 6 goes without, as it meets
            // the background.
            if (inRing > 0.9 && ring < 6) level -= 3;
            picture.Set(x, y, Shade(ramp, level));
        }
    }
    const int scale = 3;
    const std::string label = "TOP";
    // The label is 51 pixels wide, so it starts at x = 102, and it fills rows 3..23, above the
    // target's first row at 28.
    picture.DrawText((256 - Picture::TextWidth(label, scale)) / 2, 3, label, scale,
                     Shade(Ramp::grey, 15));
    return picture;
}

// A switch plate: a lamp at the top in the given colour and a lever below it,
// down for red, half way for yellow and up for green.
Picture DrawSwitch(Ramp lampColour, int leverTop) {
    // leverTop is the first of the knob's four rows. The slot covers rows 18..29, so values from
    // 18 to 26 keep the knob within it.
    Picture picture(32, 32, Shade(Ramp::steel, 8));
    DrawBevel(picture, 0, 0, 32, 32, 2, Ramp::steel, 12, 4);
    const double cx = 16.0;
    const double cy = 10.0;
    for (int y = 2; y < 18; ++y) {
        for (int x = 8; x < 24; ++x) {
            const double px = x + 0.5;
            const double py = y + 0.5;
            const double d = Distance(px, py, cx, cy);
            if (d > 6.5) continue;
            int level = 12;
            // Between 5.0 and 6.5 pixels from the centre lies the dark rim; pixels further out
            // were skipped and keep the plate's shade.
            if (d > 5.0) {
                picture.Set(x, y, Shade(Ramp::grey, 2));
                continue;
            }
            // The glint is tested first, around a point up and left of the lamp's centre; the
            // shadow falls on the lower right.
            if (Distance(px, py, cx - 2.0, cy - 2.0) < 1.8) level = 15;
            else if ((px - cx) + (py - cy) > 3.0) level = 9;
            picture.Set(x, y, Shade(lampColour, level));
        }
    }
    picture.FillRect(14, 18, 18, 30, Shade(Ramp::grey, 1));
    const int knob[4] = {13, 11, 10, 6};
    for (int row = 0; row < 4; ++row) {
        picture.FillRect(12, leverTop + row, 20, leverTop + row + 1, Shade(Ramp::steel, knob[row]));
    }
    return picture;
}

// A yellow arrow pointing up over the lettering "UP".
Picture DrawArrow() {
    Picture picture(32, 64, Shade(Ramp::teal, 3));
    for (int y = 3; y < 21; ++y) {
        // Multiplying before dividing keeps the integer slope: row 3 gives 0 and row 20 gives 17 *
        // 12 / 17 = 12, whereas 12 / 17 alone would be 0.
        const int half = (y - 3) * 12 / 17;
        // The two middle columns are 15 and 16, so the arrow has an even width and sits centred in
        // 32 pixels, from 3 to 28 at its widest.
        for (int x = 15 - half; x <= 16 + half; ++x) {
            picture.Set(x, y, Shade(Ramp::yellow, x <= 15 ? 14 : 11));
        }
    }
    for (int y = 21; y < 41; ++y) {
        for (int x = 12; x < 20; ++x) picture.Set(x, y, Shade(Ramp::yellow, x <= 15 ? 14 : 11));
    }
    const int scale = 2;
    picture.DrawText((32 - Picture::TextWidth("UP", scale)) / 2, 46, "UP", scale,
                     Shade(Ramp::grey, 15));
    return picture;
}

// Puts exactly one picture into frames, the number EncodeBm demands of a texture that is not
// multiple.
SampleTexture Single(const std::string& fileName, Picture picture, const std::string& description,
                     bool transparent = false) {
    SampleTexture texture;
    texture.fileName = fileName;
    texture.frames.push_back(std::move(picture));
    texture.transparent = transparent;
    texture.description = description;
    return texture;
}

}  // namespace

// Pixels are stored row by row from the top. Width and height must not be negative, because the
// cast to size_t would turn them into huge counts.
Picture::Picture(int width, int height, std::uint8_t fill)
    : m_width(width), m_height(height),
      m_pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill) {}

// The bounds check applies to the computed index and not to x and y separately, so callers have to
// keep x below the width.
std::uint8_t Picture::At(int x, int y) const {
    return m_pixels.at(static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
                       static_cast<std::size_t>(x));
}

// Ignores a point outside the picture, so shapes may cross its edges without clipping of their
// own.
void Picture::Set(int x, int y, std::uint8_t index) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) +
             static_cast<std::size_t>(x)] = index;
}

// x1 and y1 are exclusive, and a rectangle with x1 <= x0 or y1 <= y0 draws nothing.
void Picture::FillRect(int x0, int y0, int x1, int y1, std::uint8_t index) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) Set(x, y, index);
    }
}

// (x, y) is the top-left corner of the first letter. Cells without '#' are skipped, so the
// background shows through. A character without a glyph throws after the letters before it have
// been drawn.
void Picture::DrawText(int x, int y, const std::string& text, int scale, std::uint8_t index) {
    int left = x;
    for (char character : text) {
        const Glyph& glyph = FindGlyph(character);
        for (int row = 0; row < glyphHeight; ++row) {
            for (int column = 0; column < glyphWidth; ++column) {
                if (glyph.rows[row][column] != '#') continue;
                FillRect(left + column * scale, y + row * scale, left + (column + 1) * scale,
                         y + (row + 1) * scale, index);
            }
        }
        // One empty column, scaled like the rest, separates the letters.
        left += (glyphWidth + 1) * scale;
    }
}

// Leaves out the gap after the last letter: "TOP" at scale 3 gives (3 * 6 - 1) * 3 = 51. Without
// the check an empty text would give a negative width.
int Picture::TextWidth(const std::string& text, int scale) {
    if (text.empty()) return 0;
    return (static_cast<int>(text.size()) * (glyphWidth + 1) - 1) * scale;
}

std::vector<SampleTexture> MakeSampleTextures() {
    // The file names are at most 12 characters long, the limit EncodeDarkForcesGob enforces;
    // "odd_65x33.BM" just reaches it.
    std::vector<SampleTexture> textures;
    textures.push_back(Single("BRICKS.BM", DrawBricks(), "brick wall, grimy towards the bottom"));
    textures.push_back(Single("Panel.bm", DrawPanel(),
                              "steel panel: bevel lit from the top left, rivets, hazard stripes low"));
    textures.push_back(Single("gradient.BM", DrawGradient(),
                              "grey, red, green, blue bands (top to bottom), dark left to light right"));
    textures.push_back(Single("Checker.Bm", DrawChecker(), "checkerboard, red top-left square"));
    textures.push_back(Single("STRIPES.bm", DrawStripes(),
                              "rainbow stripes, red at the top, bright half above dark half"));
    textures.push_back(Single("Door.BM", DrawDoor(),
                              "door: lamp on top, window, handle on the right, kick plate"));
    textures.push_back(Single("Grate.bm", DrawGrate(),
                              "grate over index 0 (see-through), bolted rail at the top", true));
    textures.push_back(Single("odd_65x33.BM", DrawOddSize(),
                              "odd size: up arrow, red top-left and green top-right corners"));
    // A single BM one pixel wide must also be one pixel high, or EncodeBm throws.
    textures.push_back(Single("dot.bm", Picture(1, 1, Shade(Ramp::yellow, 15)), "one yellow pixel"));
    textures.push_back(Single("Big256.BM", DrawTarget(), "target under the lettering TOP"));

    SampleTexture switches;
    switches.fileName = "SWITCH.BM";
    // Makes EncodeBm write all frames into one file, in the order they are added. Three frames of
    // 32 x 32 come to 2 + 12 + 3 * (28 + 1024) = 3170 bytes after the header, well below its limit
    // of 32767.
    switches.multiple = true;
    switches.frames.push_back(DrawSwitch(Ramp::red, 26));
    switches.frames.push_back(DrawSwitch(Ramp::yellow, 22));
    switches.frames.push_back(DrawSwitch(Ramp::green, 18));
    switches.description = "three switch states: red (lever down), yellow, green (lever up)";
    textures.push_back(std::move(switches));

    textures.push_back(Single("Arrow.bm", DrawArrow(), "arrow pointing up over the lettering UP"));
    return textures;
}
