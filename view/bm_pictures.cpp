/*
 * Reads a BM file front to back, one picture at a time, through a reader it shares with its
 * caller. The constructor takes the header and, in a multiple file, the bytes and offset table
 * before the first picture; each Next then continues where the last read stopped. Every path must
 * therefore consume exactly its own bytes, or the following record is read from the wrong place.
 */
#include "view/bm_pictures.h"

#include "view/input_file.h"
#include "io/buffered_reader.h"

#include <algorithm>

BmPictureReader::BmPictureReader(BufferedReader& reader) : m_reader(reader) {
    CBmImage& h = m_header;
    reader.ReadBytes(h.m_magic, sizeof h.m_magic);
    h.m_nWidth = reader.ReadInt16();
    h.m_nHeight = reader.ReadInt16();
    h.m_nAuxX = reader.ReadInt16();
    h.m_nAuxY = reader.ReadInt16();
    h.m_nByteA = reader.ReadByte();
    h.m_nByteB = reader.ReadByte();
    h.m_nWordC = reader.ReadUInt16();
    h.m_nDataSize = reader.ReadUInt32();
    reader.ReadBytes(h.m_reserved, sizeof h.m_reserved);
    m_multiple = IsMultiple(h);
    if (!m_multiple) {
        m_count = 1;
        return;
    }
    reader.ReadByte();
    reader.ReadByte();
    m_count = std::max<std::int32_t>(h.m_nAuxY, 0);
    // Skipped since the pictures are read in sequence; a count of 3 skips 12 bytes. The count is
    // never negative here, so the cast cannot turn it into a huge length.
    SkipBytes(reader, 4 * static_cast<std::uint64_t>(m_count));  // offsets, never used
}

// Reads nothing: a single file has no picture record, so the cell is filled from the header.
std::unique_ptr<CImageCell> BmPictureReader::SingleCell() const {
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = m_header.m_nWidth;
    cell->m_nHeight = m_header.m_nHeight;
    cell->m_nAuxX = m_header.m_nAuxX;
    cell->m_nAuxY = m_header.m_nAuxY;
    cell->m_nDataSize = m_header.m_nDataSize;
    // The single bytes cross over: header byte 12 is the cell's byteA, 13 its byteB.
    cell->m_nByteA = m_header.m_nByteA;
    cell->m_nByteB = m_header.m_nByteB;
    return cell;
}

// The reads follow the record's byte order and must not be rearranged; here byteB comes well
// before byteA, unlike in the header.
std::unique_ptr<CImageCell> BmPictureReader::MultipleCell() {
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = m_reader.ReadInt16();
    cell->m_nHeight = m_reader.ReadInt16();
    cell->m_nAuxX = m_reader.ReadInt16();
    cell->m_nAuxY = m_reader.ReadInt16();
    cell->m_nDataSize = m_reader.ReadUInt32();
    cell->m_nByteB = m_reader.ReadByte();
    m_reader.ReadBytes(cell->m_opaque1, sizeof cell->m_opaque1);
    m_reader.ReadBytes(cell->m_opaque2, sizeof cell->m_opaque2);
    m_reader.ReadBytes(cell->m_opaque3, sizeof cell->m_opaque3);
    cell->m_nByteA = m_reader.ReadByte();
    m_reader.ReadBytes(cell->m_opaque4, sizeof cell->m_opaque4);
    return cell;
}

// Does not check whether a picture is left, so callers ask More() first. A multiple file's picture
// that is empty or over maxPixels comes back without pixels.
std::unique_ptr<CImageCell> BmPictureReader::Next(std::int64_t maxPixels) {
    ++m_next;
    std::unique_ptr<CImageCell> cell = m_multiple ? MultipleCell() : SingleCell();
    const std::int64_t area = std::int64_t{cell->m_nWidth} * cell->m_nHeight;
    const bool drawable = cell->m_nWidth > 0 && cell->m_nHeight > 0 && area <= maxPixels;
    if (!m_multiple) {
        m_singleReading = ReadSinglePixels(m_reader, m_header, *cell, drawable);
        return cell;
    }
    const std::uint64_t data = cell->m_nDataSize;
    if (!drawable) {
        SkipBytes(m_reader, data);
        return cell;
    }
    // The stored size need not equal the area. For 4 x 4, 10 stored bytes are all taken and 6
    // zeros added; of 20, 16 are taken and 4 skipped.
    const std::uint64_t taken = std::min<std::uint64_t>(data, static_cast<std::uint64_t>(area));
    // Comes before the allocation, so an error raised here costs no pixel memory.
    m_reader.RequireBytes(data);
    cell->AllocatePixels(static_cast<std::size_t>(area));
    m_reader.ReadBytes(cell->m_pPixels.get(), static_cast<std::size_t>(taken));
    std::fill(cell->m_pPixels.get() + taken, cell->m_pPixels.get() + area, std::uint8_t{0});
    SkipBytes(m_reader, data - taken);
    return cell;
}
