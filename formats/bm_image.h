// CBmImage and CImageCell: a Dark Forces BM texture and its pictures.
//
// BM file, little-endian. Main header, 32 bytes:
//   0   4  magic        (stored, never checked)
//   4   2  width        int16
//   6   2  height       int16
//   8   2  auxX         int16
//  10   2  auxY         int16   picture count of a multiple file
//  12   1  byteA
//  13   1  byteB
//  14   2  wordC        compression: 0 none, 1 RLE, 2 RLE0 (formats/bm_compression.h)
//  16   4  dataSize
//  20  12  reserved
// A file is multiple when width == 1 and height != 1, single otherwise.
//
// Single file: width * height pixel bytes follow at offset 32.
// Multiple file: 2 ignored bytes, auxY ignored 32-bit offsets (none when
// auxY <= 0), then auxY pictures back to back, each a 28-byte sub-header
//   0 2 width  2 2 height  4 2 auxX  6 2 auxY  8 4 dataSize (uint32)
//  12 1 byteB  13 3 opaque1  16 3 opaque2  19 5 opaque3  24 1 byteA  25 3 opaque4
// followed by exactly dataSize pixel bytes. The offsets never position anything.
//
// Pixels are stored column by column from the left, each column from the
// bottom row up: pixel (x, y), y counted from the top, is byte h * (x + 1) - y - 1.
//
// A compressed single file (wordC 1 or 2) is decoded when it is consistent:
// width, height and dataSize positive, the file long enough for the data and
// the column table, every column decoding to exactly height pixels inside the
// data, and no more pixels than the data could give without sharing its bytes
// between columns (127 per byte). Any other file, compressed or not, is read
// as stored: width * height bytes from offset 32.
//
// Byte 12 of a single file (byte 24 of a sub-header) holds the picture's
// flags; bit 3 set means colour 0 is meant to be see-through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BufferedReader;
class BufferedWriter;
class File;
struct MatTextureExtras;
class BmFieldObserver;

// How a BM file is known: "BM " and 0x1E at its start, or its extension.
constexpr const char* bmExtension = "bm";
bool IsBmSignature(const std::uint8_t* first, std::size_t length);

class CImageCell {
public:
    CImageCell() = default;
    virtual ~CImageCell() = default;

    CImageCell(const CImageCell&) = delete;
    CImageCell& operator=(const CImageCell&) = delete;

    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
    std::int16_t m_nAuxX = 0;
    std::int16_t m_nAuxY = 0;
    std::uint32_t m_nDataSize = 0;
    std::uint8_t m_nByteB = 0;
    std::uint8_t m_opaque1[3] = {};
    std::uint8_t m_opaque2[3] = {};
    std::uint8_t m_opaque3[5] = {};
    std::uint8_t m_nByteA = 0;
    std::uint8_t m_opaque4[3] = {};
    std::unique_ptr<std::uint8_t[]> m_pPixels;  // null until Load allocates it

    // How many bytes m_pPixels holds. Never less than width * height when
    // both are positive, so every consumer may address that many.
    std::size_t PixelCount() const { return m_nPixelCount; }

    // Replaces the pixel buffer with count uninitialised bytes. Raises OutOfMemory.
    void AllocatePixels(std::size_t count);

private:
    std::size_t m_nPixelCount = 0;
};

class CBmImage {
public:
    CBmImage() = default;
    virtual ~CBmImage();

    CBmImage(const CBmImage&) = delete;
    CBmImage& operator=(const CBmImage&) = delete;

    // Reads the BM file at path and appends its pictures to m_cells. Raises
    // FileError when the file cannot be opened or ends before a byte that is
    // due, OutOfMemory when a pixel buffer cannot be had. No content is
    // checked. Cells read before an error stay in the image.
    // The path may run into a GOB archive ("TEXTURES.GOB/WALL.BM").
    void Load(const std::string& path);

    // As Load, from a file already open (an archive entry, say); the file is
    // closed after the last byte read.
    void Load(File& file);

    // Reads the first 768 bytes of a PAL file unchanged into m_palette.
    // Raises FileError as Load does.
    void LoadPalette(const std::string& path);

    // Writes the image as a MAT file with mipmapCount levels per picture;
    // an existing file is replaced. Raises FileError. (formats/mat_writer.cpp)
    void WriteMat(const std::string& path, std::int32_t mipmapCount) const;

    // The MAT bytes of WriteMat, into an open writer.
    void WriteMatContent(BufferedWriter& writer, std::int32_t mipmapCount) const;

    // WriteMat with extras[k] for texture k (cells without an entry get none):
    // its solid colour, other reduced levels, its colour key.
    void WriteMat(const std::string& path, std::int32_t mipmapCount,
                  const std::vector<MatTextureExtras>& extras) const;
    void WriteMatContent(BufferedWriter& writer, std::int32_t mipmapCount,
                         const std::vector<MatTextureExtras>& extras) const;

    std::uint8_t m_palette[768] = {};

    std::uint8_t m_magic[4] = {};
    std::int16_t m_nWidth = 0;
    std::int16_t m_nHeight = 0;
    std::int16_t m_nAuxX = 0;
    std::int16_t m_nAuxY = 0;
    std::uint8_t m_nByteA = 0;
    std::uint8_t m_nByteB = 0;
    std::uint16_t m_nWordC = 0;
    std::uint32_t m_nDataSize = 0;
    std::uint8_t m_reserved[12] = {};

    // In file order; destroyed front to back with the image.
    std::vector<std::unique_ptr<CImageCell>> m_cells;

private:
    void ReadSinglePicture(BufferedReader& reader);
    void ReadMultiplePictures(BufferedReader& reader);
};

// The 32-byte main header, field by field, into image's header fields; an
// observer, when given, is told of each once it is read. Raises FileError
// endOfFile when the file is shorter.
void ReadBmHeader(BufferedReader& reader, CBmImage& image, BmFieldObserver* observer = nullptr);

// The one picture of a single BM, described by the main header (pixels not read).
std::unique_ptr<CImageCell> SingleCellOf(const CBmImage& header);

// The 28-byte sub-header of picture k of a multiple BM; an observer, when
// given, is told of each field once it is read. Raises FileError endOfFile.
void ReadBmSubHeader(BufferedReader& reader, CImageCell& cell, BmFieldObserver* observer = nullptr,
                     std::int32_t k = 0);

// The two bytes after a multiple BM's main header (an observer, when given,
// is told of each) and its count picture offsets (told once all are read),
// which never position anything. Raises FileError endOfFile, in "the picture
// offsets", at once when the reader knows it is too short.
void ReadPictureOffsets(BufferedReader& reader, std::int32_t count, BmFieldObserver* observer = nullptr);

// The part of a multiple BM an end of file in picture k's pixels is told in,
// "the pixels of picture k". (Its headers are told by ReadBmHeader and
// ReadBmSubHeader, its offsets by ReadPictureOffsets, a single file's pixels
// by ReadSinglePixels.)
std::string PicturePixelsPart(std::int32_t k);

// How the pixels of a single file were read.
enum class SinglePixelReading {
    stored,         // not compressed: width x height bytes from offset 32
    decoded,        // compressed and consistent: its columns decoded
    inconsistent,   // compressed but not consistent: read as stored
    lengthUnknown,  // compressed, from a stream that cannot tell its length: read as stored
};

// Told of each field of a BM file as ReadBmHeader, ReadBmSubHeader and
// BmPictureReader (formats/bm_pictures.h) read it, once it is read, so that
// a damaged file can show every field before its error.
class BmFieldObserver {
public:
    enum class HeaderField { magic, width, height, auxX, auxY, byteA, byteB, wordC, dataSize, reserved };
    enum class CellField { width, height, auxX, auxY, dataSize, byteB, opaque1, opaque2, opaque3, byteA, opaque4 };

    virtual ~BmFieldObserver() = default;
    virtual void Header(const CBmImage& header, HeaderField field) = 0;
    virtual void Cell(const CImageCell& cell, std::int32_t k, CellField field) = 0;
    // A multiple file's bytes 32 (the frame rate) and 33, each once read.
    virtual void MultipleByte(std::size_t offset, std::uint8_t value) = 0;
    // A multiple file's picture offsets, once all are read.
    virtual void Offsets(const std::vector<std::uint32_t>& offsets) = 0;
    // A single file's pixels are about to be read.
    virtual void SinglePixelsDue(const CBmImage& header) = 0;
    // A single file's pixels have been read, in this way.
    virtual void SinglePixelsRead(const CBmImage& header, SinglePixelReading reading) = 0;
};

// Reads the pixels of a single file, the reader just past its main header
// (whose fields header holds), by the one rule above: decoded when the file
// is a consistent compressed one, width x height bytes as stored otherwise.
// With keepPixels the picture goes into cell (width x height bytes); without
// it the same bytes are read and checked but no picture is allocated, so
// that a picture too large to keep costs only the compressed data the file
// holds. Raises endOfFile when the stored bytes are not all there, and
// OutOfMemory (also, with keepPixels, for a negative width x height).
SinglePixelReading ReadSinglePixels(BufferedReader& reader, const CBmImage& header, CImageCell& cell,
                                    bool keepPixels = true);

// Whether the image's main header makes it a multiple file: width 1 and a
// height other than 1.
bool IsMultiple(const CBmImage& image);

// Whether the picture is flagged see-through: bit 3 of its byte 12 (single
// file) or 24 (sub-header), the cell's m_nByteA.
inline bool IsTransparent(const CImageCell& cell) { return (cell.m_nByteA & 0x08) != 0; }
