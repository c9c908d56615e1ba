#include "view/tile_store.h"

#include "view/view_error.h"
#include "io/buffered_reader.h"
#include "io/file_error.h"

TileStore::TileStore(const std::string& sheetPath) {
    try {
        m_file = std::make_unique<AtomicFile>(sheetPath);
    } catch (const FileError&) {
        Fail(sheetPath);
    }
    m_writer = std::make_unique<BufferedWriter>(m_file->Output());
}

void TileStore::Fail(const std::string& path) {
    m_failed = true;
    throw ViewError("the working file " + path + " of the sheet could not be written or read back.");
}

StoredPicture TileStore::Add(const std::vector<std::uint8_t>& indices, std::int32_t width, std::int32_t height) {
    if (!m_writer) Fail(m_file->TemporaryPath());
    const StoredPicture picture{m_size, width, height};
    try {
        m_writer->WriteBytes(indices.data(), indices.size());
    } catch (const FileError&) {
        Fail(m_file->TemporaryPath());
    }
    m_size += indices.size();
    return picture;
}

std::vector<std::uint8_t> TileStore::Get(const StoredPicture& picture) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    try {
        if (!m_reading) {
            const std::unique_ptr<BufferedWriter> writer = std::move(m_writer);
            writer->Flush();
            m_file->Close();
            m_reading = OpenForReading(m_file->TemporaryPath());
        }
        m_reading->SeekTo(picture.offset);
        BufferedReader reader(*m_reading);
        reader.ReadBytes(indices.data(), indices.size());
    } catch (const FileError&) {
        Fail(m_file->TemporaryPath());
    }
    return indices;
}
