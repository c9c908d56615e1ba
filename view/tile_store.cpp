#include "view/tile_store.h"

#include "view/view_error.h"

#include <cstdio>

TileStore::TileStore(std::string path) : m_path(std::move(path)) {
    m_file.open(m_path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
    if (!m_file) Fail();
}

TileStore::~TileStore() {
    m_file.close();
    std::remove(m_path.c_str());
}

void TileStore::Fail() {
    m_failed = true;
    throw ViewError("the working file " + m_path + " of the sheet could not be written or read back.");
}

StoredPicture TileStore::Add(const std::vector<std::uint8_t>& indices, std::int32_t width, std::int32_t height) {
    StoredPicture picture{m_size, width, height};
    m_file.seekp(static_cast<std::streamoff>(m_size));
    m_file.write(reinterpret_cast<const char*>(indices.data()), static_cast<std::streamsize>(indices.size()));
    if (!m_file) Fail();
    m_size += indices.size();
    return picture;
}

std::vector<std::uint8_t> TileStore::Get(const StoredPicture& picture) {
    std::vector<std::uint8_t> indices(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
    m_file.seekg(static_cast<std::streamoff>(picture.offset));
    m_file.read(reinterpret_cast<char*>(indices.data()), static_cast<std::streamsize>(indices.size()));
    if (!m_file) Fail();
    return indices;
}
