/*
 * Reads BM files into cells that hold one byte per pixel. The header comes first, since its width
 * and height decide whether one picture follows or several. A single picture takes its cell from
 * the header and may be compressed; when decoding fails, the bytes already taken are read again as
 * stored pixels. Several pictures follow one another, each with its own sub-header. Sizes are
 * checked against the remaining file before buffers are allocated for them.
 */
#include "formats/bm_image.h"

#include "formats/bm_compression.h"
#include "formats/dark_forces_palette.h"
#include "formats/input_source.h"
#include "io/buffered_reader.h"
#include "io/file_error.h"
#include "io/file.h"
#include "io/out_of_memory.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

// Requests at least one byte, so m_pPixels is not null even for count 0, while m_nPixelCount keeps
// the true count. The old buffer is replaced only once the new one exists. The bytes start
// uninitialised, so the caller must fill them all.
void CImageCell::AllocatePixels(std::size_t count) {
    std::uint8_t* pixels = new (std::nothrow) std::uint8_t[count == 0 ? 1 : count];
    if (pixels == nullptr) ThrowOutOfMemory();
    m_pPixels.reset(pixels);
    m_nPixelCount = count;
}

CBmImage::~CBmImage() {
    for (auto& cell : m_cells) cell.reset();
}

void CBmImage::Load(const std::string& path) { Load(*OpenInput(path)); }

bool IsBmSignature(const std::uint8_t* first, std::size_t length) {
    // The length is tested first, so memcmp does not read past a shorter buffer.
    return length >= 4 && std::memcmp(first, "BM \x1E", 4) == 0;
}

// Cells are appended and none are cleared, so the image must be fresh.
void CBmImage::Load(File& file) {
    BufferedReader reader(file);
    ReadBmHeader(reader, *this);
    if (IsMultiple(*this))
        ReadMultiplePictures(reader);
    else
        ReadSinglePicture(reader);
    reader.Close();
}

void CBmImage::LoadPalette(const std::string& path) { ReadPaletteBytes(path, m_palette); }

// A 1 x 1 file still counts as a single picture, while 1 x 64 is read as several.
bool IsMultiple(const CBmImage& image) { return image.m_nWidth == 1 && image.m_nHeight != 1; }

namespace {

void ReadHeaderFields(BufferedReader& reader, CBmImage& image, BmFieldObserver* observer) {
    using Field = BmFieldObserver::HeaderField;
    // Called after a field is stored: the observer sees that field and the earlier ones set, but
    // the later ones not yet read.
    const auto told = [&](Field field) {
        if (observer) observer->Header(image, field);
    };
    // There is no seeking, so the order of these reads is the file layout: 4 bytes here, four
    // 16-bit fields and two single bytes put m_nWordC at offset 14.
    reader.ReadBytes(image.m_magic, sizeof image.m_magic);
    told(Field::magic);
    image.m_nWidth = reader.ReadInt16();
    told(Field::width);
    image.m_nHeight = reader.ReadInt16();
    told(Field::height);
    image.m_nAuxX = reader.ReadInt16();
    told(Field::auxX);
    image.m_nAuxY = reader.ReadInt16();
    told(Field::auxY);
    image.m_nByteA = reader.ReadByte();
    told(Field::byteA);
    image.m_nByteB = reader.ReadByte();
    told(Field::byteB);
    image.m_nWordC = reader.ReadUInt16();
    told(Field::wordC);
    image.m_nDataSize = reader.ReadUInt32();
    told(Field::dataSize);
    reader.ReadBytes(image.m_reserved, sizeof image.m_reserved);
    told(Field::reserved);
}

void ReadSubHeaderFields(BufferedReader& reader, CImageCell& cell, BmFieldObserver* observer, std::int32_t k);

}  // namespace

void ReadBmHeader(BufferedReader& reader, CBmImage& image, BmFieldObserver* observer) {
    InPartOfFile("the BM header", [&] { ReadHeaderFields(reader, image, observer); });
}

void ReadPictureOffsets(BufferedReader& reader, std::int32_t count, BmFieldObserver* observer) {
    InPartOfFile("the picture offsets", [&] {
        // These two bytes lie between the 32-byte header and the offsets. They must be read even
        // without an observer, or the offsets would start two bytes early.
        for (std::size_t offset = 32; offset < 34; ++offset) {
            const std::uint8_t value = reader.ReadByte();
            if (observer) observer->MultipleByte(offset, value);
        }
        // A negative count is treated as 0 and reads no offsets.
        const std::size_t known = static_cast<std::size_t>(std::max<std::int32_t>(count, 0));
        // Checked before the vector is allocated: a count of 32767 needs 131068 bytes in the file.
        reader.RequireBytes(4 * std::uint64_t{known});
        std::vector<std::uint32_t> offsets(known);
        // The offsets go only to the observer. Reading them also moves the reader on to the first
        // sub-header.
        for (std::uint32_t& offset : offsets) offset = reader.ReadUInt32();
        if (observer) observer->Offsets(offsets);
    });
}

std::string PicturePixelsPart(std::int32_t k) { return "the pixels of picture " + std::to_string(k); }

void ReadBmSubHeader(BufferedReader& reader, CImageCell& cell, BmFieldObserver* observer, std::int32_t k) {
    const std::string part = "the header of picture " + std::to_string(k);
    InPartOfFile(part.c_str(), [&] { ReadSubHeaderFields(reader, cell, observer, k); });
}

// The returned cell has no pixels yet; ReadSinglePixels fills them in.
std::unique_ptr<CImageCell> SingleCellOf(const CBmImage& header) {
    auto cell = std::make_unique<CImageCell>();
    cell->m_nWidth = header.m_nWidth;
    cell->m_nHeight = header.m_nHeight;
    cell->m_nAuxX = header.m_nAuxX;
    cell->m_nAuxY = header.m_nAuxY;
    cell->m_nDataSize = header.m_nDataSize;
    // The single bytes cross over: header byte 12 is the cell's byteA, 13 its byteB.
    cell->m_nByteA = header.m_nByteA;
    cell->m_nByteB = header.m_nByteB;
    return cell;
}

namespace {

void ReadSubHeaderFields(BufferedReader& reader, CImageCell& cell, BmFieldObserver* observer, std::int32_t k) {
    using Field = BmFieldObserver::CellField;
    const auto told = [&](Field field) {
        if (observer) observer->Cell(cell, k, field);
    };
    cell.m_nWidth = reader.ReadInt16();
    told(Field::width);
    cell.m_nHeight = reader.ReadInt16();
    told(Field::height);
    cell.m_nAuxX = reader.ReadInt16();
    told(Field::auxX);
    cell.m_nAuxY = reader.ReadInt16();
    told(Field::auxY);
    cell.m_nDataSize = reader.ReadUInt32();
    told(Field::dataSize);
    // Here byteB comes before byteA, the reverse of the file header, with three opaque blocks
    // between them.
    cell.m_nByteB = reader.ReadByte();
    told(Field::byteB);
    reader.ReadBytes(cell.m_opaque1, sizeof cell.m_opaque1);
    told(Field::opaque1);
    reader.ReadBytes(cell.m_opaque2, sizeof cell.m_opaque2);
    told(Field::opaque2);
    reader.ReadBytes(cell.m_opaque3, sizeof cell.m_opaque3);
    told(Field::opaque3);
    cell.m_nByteA = reader.ReadByte();
    told(Field::byteA);
    reader.ReadBytes(cell.m_opaque4, sizeof cell.m_opaque4);
    told(Field::opaque4);
}

}  // namespace

void CBmImage::ReadSinglePicture(BufferedReader& reader) {
    std::unique_ptr<CImageCell> cell = SingleCellOf(*this);
    ReadSinglePixels(reader, *this, *cell);
    // Added only after the pixels are read, so a failure leaves no half-read cell in the image.
    m_cells.push_back(std::move(cell));
}

namespace {

std::uint32_t LittleEndian32(const std::uint8_t* bytes) {
    // Works whatever the host's byte order or the data's alignment: bytes 2C 01 00 00 give 300.
    // The casts keep the shift by 24 out of signed arithmetic.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

// Decodes every column into a buffer of one column, so that a picture too
// large to keep is still checked as a kept one would be.
bool ColumnsDecode(BmCompression compression, const std::vector<std::uint8_t>& data, std::uint32_t dataSize,
                   const std::vector<std::uint32_t>& offsets, std::int16_t height) {
    std::vector<std::uint8_t> column(static_cast<std::size_t>(height));
    // Each call decodes a picture one column wide, whose offset table is this single value.
    for (const std::uint32_t& offset : offsets)
        if (!DecodeColumns(compression, data.data(), dataSize, &offset, 1, height, column.data())) return false;
    return true;
}

// The compressed reading of a single file. The bytes it took from offset 32
// on are left in taken, so that a stored reading after it sees the file as ever.
SinglePixelReading ReadCompressedPixels(BufferedReader& reader, const CBmImage& header, CImageCell& cell,
                                        bool keepPixels, std::vector<std::uint8_t>& taken) {
    const BmCompression compression = CompressionOf(header.m_nWordC);
    // Rules out values that are not positive before the casts to unsigned below, where a negative
    // one would become huge.
    if (header.m_nWidth <= 0 || header.m_nHeight <= 0 || header.m_nDataSize == 0)
        return SinglePixelReading::inconsistent;
    const std::uint64_t width = static_cast<std::uint64_t>(header.m_nWidth);
    // For 64 x 64 the area is 4096, so the test below turns down fewer than 33 data bytes (127 *
    // 32 = 4064).
    const std::uint64_t area = width * static_cast<std::uint64_t>(header.m_nHeight);
    // A control byte gives at most 127 pixels; more than that per byte of
    // data means columns share their bytes, and such a file could make a few
    // bytes into a gigabyte of pixels.
    if (area > 127 * std::uint64_t{header.m_nDataSize}) return SinglePixelReading::inconsistent;
    // The column data plus four bytes of offset per column: 1000 data bytes and 64 columns need
    // 1256.
    const std::uint64_t needed = std::uint64_t{header.m_nDataSize} + 4 * width;
    // Of a stream whose length cannot be told, nothing is taken that the
    // stored reading might then miss.
    const std::uint64_t remaining = reader.RemainingBytes();
    if (remaining == File::unknownSize) return SinglePixelReading::lengthUnknown;
    // Returns before anything is read, so taken stays empty and the stored reading starts at
    // offset 32.
    if (remaining < needed) return SinglePixelReading::inconsistent;

    taken.resize(static_cast<std::size_t>(needed));
    reader.ReadBytes(taken.data(), taken.size());
    std::vector<std::uint32_t> offsets(static_cast<std::size_t>(width));
    // The offset table follows the column data directly, so column x has its entry at m_nDataSize
    // + 4 * x.
    for (std::size_t x = 0; x < offsets.size(); ++x) offsets[x] = LittleEndian32(taken.data() + header.m_nDataSize + 4 * x);

    bool consistent = false;
    if (keepPixels) {
        cell.AllocatePixels(static_cast<std::size_t>(area));
        // The size passed is that of the column data alone, so a column cannot run on into the
        // offset table.
        consistent = DecodeColumns(compression, taken.data(), header.m_nDataSize, offsets.data(), header.m_nWidth,
                                   header.m_nHeight, cell.m_pPixels.get());
    } else {
        consistent = ColumnsDecode(compression, taken, header.m_nDataSize, offsets, header.m_nHeight);
    }
    return consistent ? SinglePixelReading::decoded : SinglePixelReading::inconsistent;
}

// Reads and discards in pieces, so passing over a large picture needs no buffer of its size: 10000
// bytes go as 4096, 4096 and 1808.
void PassOverBytes(BufferedReader& reader, std::size_t count) {
    std::uint8_t piece[4096];
    while (count > 0) {
        const std::size_t size = std::min(count, sizeof piece);
        reader.ReadBytes(piece, size);
        count -= size;
    }
}

SinglePixelReading ReadStoredPixels(BufferedReader& reader, const CBmImage& header, CImageCell& cell,
                                    bool keepPixels) {
    // Two 16-bit factors cannot overflow 32 bits; a negative count (exactly
    // one factor negative) is a buffer that cannot be had.
    const std::int32_t count = std::int32_t{header.m_nWidth} * std::int32_t{header.m_nHeight};
    // Without keepPixels a negative count goes on; total then becomes 0 and no pixels are passed
    // over.
    if (count < 0 && keepPixels) ThrowOutOfMemory();

    SinglePixelReading reading = SinglePixelReading::stored;
    std::vector<std::uint8_t> taken;
    if (CompressionOf(header.m_nWordC) != BmCompression::none) {
        reading = ReadCompressedPixels(reader, header, cell, keepPixels, taken);
        // Any other result is kept in reading and returned after the stored reading, so the caller
        // learns why the picture was not decoded.
        if (reading == SinglePixelReading::decoded) return reading;
    }
    const std::size_t total = count > 0 ? static_cast<std::size_t>(count) : 0;
    // A failed decoding may have taken fewer bytes than the picture needs, or more. With total 100
    // and 60 taken, 60 are copied and 40 read; with 140 taken, 100 are copied and none read.
    const std::size_t fromTaken = std::min(total, taken.size());
    // The pixels must be in the file; a header claiming more than it holds
    // fails as the read would, before a buffer of that size is asked for.
    reader.RequireBytes(total - fromTaken);
    if (!keepPixels) {
        PassOverBytes(reader, total - fromTaken);
        return reading;
    }
    // Replaces any buffer that a failed decoding left partly written.
    cell.AllocatePixels(total);
    std::copy(taken.begin(), taken.begin() + static_cast<std::ptrdiff_t>(fromTaken), cell.m_pPixels.get());
    reader.ReadBytes(cell.m_pPixels.get() + fromTaken, total - fromTaken);
    return reading;
}

}  // namespace

// With keepPixels false a picture is still decoded or passed over, but the cell gets no buffer.
SinglePixelReading ReadSinglePixels(BufferedReader& reader, const CBmImage& header, CImageCell& cell,
                                    bool keepPixels) {
    return InPartOfFile("the pixels", [&] { return ReadStoredPixels(reader, header, cell, keepPixels); });
}

namespace {

// A picture may hold fewer bytes than width * height; its buffer is then
// padded (with index 0) so that consumers can address every pixel.
std::size_t BufferSizeOf(const CImageCell& cell) {
    // A 16 x 16 picture with 200 data bytes gets 256, and one with 300 gets 300. When the area is
    // not positive, the data size alone counts.
    const std::int32_t area = std::int32_t{cell.m_nWidth} * std::int32_t{cell.m_nHeight};
    const std::size_t dataSize = cell.m_nDataSize;
    return (area > 0 && static_cast<std::size_t>(area) > dataSize) ? static_cast<std::size_t>(area)
                                                                    : dataSize;
}

}  // namespace

void CBmImage::ReadMultiplePictures(BufferedReader& reader) {
    // In a file of several pictures m_nAuxY holds their number; zero or less leaves the image
    // without cells.
    const std::int32_t count = m_nAuxY;
    ReadPictureOffsets(reader, count);

    // Each picture is read where the one before it ended, not at its listed offset.
    for (std::int32_t i = 0; i < count; ++i) {
        auto cell = std::make_unique<CImageCell>();
        ReadBmSubHeader(reader, *cell, nullptr, i);
        const std::string part = PicturePixelsPart(i);
        InPartOfFile(part.c_str(), [&] {
            reader.RequireBytes(cell->m_nDataSize);
            cell->AllocatePixels(BufferSizeOf(*cell));
            reader.ReadBytes(cell->m_pPixels.get(), cell->m_nDataSize);
        });
        // The new buffer is uninitialised, so the padding has to be written. BufferSizeOf returns
        // at least m_nDataSize, so the range is empty at worst and does not run backwards.
        std::fill(cell->m_pPixels.get() + cell->m_nDataSize,
                  cell->m_pPixels.get() + cell->PixelCount(), std::uint8_t{0});
        // When a later picture fails, the cells already added stay in the image.
        m_cells.push_back(std::move(cell));
    }
}
