// The pictures a contact sheet shows, kept as palette indices in a working
// file until the pages are drawn, so that the memory of a sheet does not grow
// with the number of its pictures. The working file is a TemporaryFile beside
// the sheet, of this run alone, and gone with the store.
#pragma once

#include "io/temporary_file.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture in the store: its place, and its size (0 x 0 for none), its
// indices rows from the top.
struct StoredPicture {
    std::uint64_t offset = 0;
    std::int32_t width = 0, height = 0;
    bool Present() const { return width > 0 && height > 0; }
};

class TileStore {
public:
    // Creates the working file beside sheetPath. Raises ViewError when it cannot.
    explicit TileStore(const std::string& sheetPath);
    TileStore(const TileStore&) = delete;
    TileStore& operator=(const TileStore&) = delete;

    // Appends width x height indices (rows from the top). Raises ViewError.
    StoredPicture Add(const std::vector<std::uint8_t>& indices, std::int32_t width, std::int32_t height);

    // The indices of a stored picture. Raises ViewError.
    std::vector<std::uint8_t> Get(const StoredPicture& picture);

    // Whether a writing or reading has failed: the sheet cannot be made, and
    // trying the next picture would only fail again (a full disk).
    bool Failed() const { return m_failed; }

private:
    [[noreturn]] void Fail();

    std::unique_ptr<TemporaryFile> m_file;
    std::uint64_t m_size = 0;
    bool m_failed = false;
};
