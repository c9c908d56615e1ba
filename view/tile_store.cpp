/*
 * Appends pictures to one temporary file and reads them back by the offset and size that Add
 * returned. Add and Get share the file's output object, so each seeks before its transfer. After
 * construction, a FileError goes through Fail, which sets m_failed for good.
 */
#include "view/tile_store.h"

#include "io/buffered_reader.h"
#include "io/buffered_writer.h"
#include "io/file_error.h"
#include "view/view_error.h"

TileStore::TileStore(const std::string& sheetPath) {
    try {
        m_file = std::make_unique<TemporaryFile>(sheetPath);
    } catch (const FileError&) {
        // Fail is no use here: it needs the path from m_file, which is still null.
        throw ViewError("the working file of the sheet " + sheetPath + " could not be made beside it.");
    }
}

void TileStore::Fail() {
    m_failed = true;
    throw ViewError("the working file " + m_file->Path() + " of the sheet could not be written or read back.");
}

StoredPicture TileStore::Add(const std::vector<std::uint8_t>& indices, std::int32_t width, std::int32_t height) {
    StoredPicture picture{m_size, width, height};
    try {
        m_file->Output().SeekTo(m_size);
        BufferedWriter writer(m_file->Output());
        writer.WriteBytes(indices.data(), indices.size());
        writer.Flush();
    } catch (const FileError&) {
        Fail();
    }
    // Advanced only after a successful flush; a first 4 x 3 picture puts the next at offset 12.
    m_size += indices.size();
    return picture;
}

std::vector<std::uint8_t> TileStore::Get(const StoredPicture& picture) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    try {
        m_file->Output().SeekTo(picture.offset);
        BufferedReader reader(m_file->Output());
        reader.ReadBytes(indices.data(), indices.size());
    } catch (const FileError&) {
        Fail();
    }
    return indices;
}
