// The pictures of a BM file (layout in formats/bm_image.h), read one at a
// time. CBmImage::Load keeps every picture and pads a short one to its width
// x height, as a conversion needs; a reader of pictures instead holds one
// picture at a time and take the pixels only of a picture they can draw, so
// that what a header claims costs no memory. A single file's pixels are read
// by the conversion's own rule (ReadSinglePixels), so a compressed file shows
// the pixels a conversion writes.
#pragma once

#include "formats/bm_image.h"

#include <cstdint>
#include <memory>

class BufferedReader;

class BmPictureReader {
public:
    // Reads the main header, and for a multiple file the two bytes and the
    // offsets before the first picture. Raises the reader's endOfFile error.
    // An observer, when given, is told of every field as it is read.
    explicit BmPictureReader(BufferedReader& reader, BmFieldObserver* observer = nullptr);

    // The main header's fields; the image holds no cells.
    const CBmImage& Header() const { return m_header; }
    bool Multiple() const { return m_multiple; }
    // Pictures in the file: 1 for a single file, the count of a multiple one (0 when not positive).
    std::int32_t Count() const { return m_count; }
    bool More() const { return m_next < m_count; }

    // Reads the next picture. Its pixels (width x height bytes; those the file
    // does not hold are index 0) are taken only when both sides are positive
    // and the picture has at most maxPixels; otherwise its bytes are passed
    // over and m_pPixels stays null. Raises endOfFile and OutOfMemory.
    std::unique_ptr<CImageCell> Next(std::int64_t maxPixels);

    // How the pixels of a single file were read, once Next has read them.
    SinglePixelReading SingleReading() const { return m_singleReading; }

private:
    std::unique_ptr<CImageCell> MultipleCell();
    // The pixels of a picture of a multiple file: kept when drawable, else passed over.
    void ReadMultiplePixels(CImageCell& cell, bool drawable, std::int64_t area);

    BufferedReader& m_reader;
    BmFieldObserver* m_observer;
    CBmImage m_header;
    bool m_multiple = false;
    std::int32_t m_count = 0;
    std::int32_t m_next = 0;
    SinglePixelReading m_singleReading = SinglePixelReading::stored;
};
