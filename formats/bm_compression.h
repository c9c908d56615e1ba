// Compressed BM pictures. A single BM whose 16-bit field at offset 14
// (m_nWordC) is 1 (RLE) or 2 (RLE0) stores its columns compressed:
//
//   32                 m_nDataSize bytes of column data
//   32 + m_nDataSize   m_nWidth uint32 column offsets, relative to offset 32
//
// Each column decodes, bottom row first as in an uncompressed file, from
// control bytes n:
//   RLE:   n >= 0x80  a run of n - 0x80 copies of the next byte
//          n <  0x80  n literal bytes follow
//   RLE0:  n >= 0x80  n - 0x80 pixels of colour 0 (the see-through colour)
//          n <  0x80  n literal bytes follow
#pragma once

#include <cstddef>
#include <cstdint>

enum class BmCompression { none, rle, rle0 };

// The compression that an m_nWordC value announces; none for every value
// but 1 and 2.
BmCompression CompressionOf(std::uint16_t wordC);

// Decodes width columns of height pixels each into pixels (width * height
// bytes, column by column from the left, each from the bottom row up) from
// data, whose column starts are offsets[0 .. width - 1]. Returns false, with
// pixels partly written, unless every offset lies inside data and every
// column yields exactly height pixels without reading past the end of data.
// Reads nothing outside data and offsets and writes nothing outside pixels.
bool DecodeColumns(BmCompression compression, const std::uint8_t* data, std::size_t dataSize,
                   const std::uint32_t* offsets, std::int32_t width, std::int32_t height, std::uint8_t* pixels);
