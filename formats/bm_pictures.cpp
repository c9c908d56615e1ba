/*
 * Walks a BM file one picture at a time over a caller's reader. The constructor consumes the main
 * header and, for a multiple file, the offsets, which leaves the reader at the first picture. From
 * then on Next depends on the reader's position, so pictures come strictly in file order and
 * nothing else may move the reader between calls.
 */
#include "formats/bm_pictures.h"

#include "io/buffered_reader.h"
#include "io/file_error.h"

#include <algorithm>

BmPictureReader::BmPictureReader(BufferedReader& reader, BmFieldObserver* observer)
    : m_reader(reader), m_observer(observer) {
    CBmImage& h = m_header;
    ReadBmHeader(reader, h, observer);
    m_multiple = IsMultiple(h);
    if (!m_multiple) {
        m_count = 1;
        return;
    }
    // A negative auxY becomes a count of 0, so More() is false from the start.
    m_count = std::max<std::int32_t>(h.m_nAuxY, 0);
    ReadPictureOffsets(reader, m_count, observer);
}

std::unique_ptr<CImageCell> BmPictureReader::MultipleCell() {
    auto cell = std::make_unique<CImageCell>();
    // Next has already advanced m_next, so the zero-based index of this picture is m_next - 1.
    ReadBmSubHeader(m_reader, *cell, m_observer, m_next - 1);
    return cell;
}

void BmPictureReader::ReadMultiplePixels(CImageCell& cell, bool drawable, std::int64_t area) {
    const std::uint64_t data = cell.m_nDataSize;
    if (!drawable) {
        SkipBytes(m_reader, data);
        return;
    }
    const std::uint64_t taken = std::min<std::uint64_t>(data, static_cast<std::uint64_t>(area));
    // Asked for before the allocation, so that a dataSize the file cannot hold need not cost a
    // buffer first.
    m_reader.RequireBytes(data);
    cell.AllocatePixels(static_cast<std::size_t>(area));
    m_reader.ReadBytes(cell.m_pPixels.get(), static_cast<std::size_t>(taken));
    // For a 4 x 4 picture, dataSize 10 takes 10 bytes, zeroes 6 and skips none; dataSize 20 takes
    // 16 and skips 4, which puts the reader on the next sub-header.
    std::fill(cell.m_pPixels.get() + taken, cell.m_pPixels.get() + area, std::uint8_t{0});
    SkipBytes(m_reader, data - taken);
}

std::unique_ptr<CImageCell> BmPictureReader::Next(std::int64_t maxPixels) {
    ++m_next;
    std::unique_ptr<CImageCell> cell = m_multiple ? MultipleCell() : SingleCellOf(m_header);
    const std::int64_t area = std::int64_t{cell->m_nWidth} * cell->m_nHeight;
    // Both sides are tested because the area alone would let -2 x -3 through as 6.
    const bool drawable = cell->m_nWidth > 0 && cell->m_nHeight > 0 && area <= maxPixels;
    if (!m_multiple) {
        if (m_observer) m_observer->SinglePixelsDue(m_header);
        m_singleReading = ReadSinglePixels(m_reader, m_header, *cell, drawable);
        if (m_observer) m_observer->SinglePixelsRead(m_header, m_singleReading);
        return cell;
    }
    const std::string part = PicturePixelsPart(m_next - 1);
    InPartOfFile(part.c_str(), [&] { ReadMultiplePixels(*cell, drawable, area); });
    return cell;
}
