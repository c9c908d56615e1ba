// LoadMat on any bytes: it either reads the file or ends with the reader's
// endOfFile (no name) or a MatFormatError naming the file. What it reads must
// agree with itself: as many textures as records, every level of the size
// its texture and level number give.
#include "io/file_error.h"
#include "formats/mat_layout.h"
#include "formats/mat_reader.h"
#include "fuzz/fuzz_support.h"

namespace {

void CheckLevels(const MatTexture& texture) {
    if (texture.m_levels.size() > static_cast<std::size_t>(texture.m_nMipmapCount < 0 ? 0 : texture.m_nMipmapCount))
        Fail("more levels than the texture's mipmap count");
    for (std::size_t i = 0; i < texture.m_levels.size(); ++i) {
        const MatLevel& level = texture.m_levels[i];
        const auto width = MatLevelSide(texture.m_nWidth, static_cast<std::int32_t>(i));
        const auto height = MatLevelSide(texture.m_nHeight, static_cast<std::int32_t>(i));
        if (width <= 0 || height <= 0) Fail("a level of no size holds bytes");
        if (level.m_nWidth != width || level.m_nHeight != height)
            Fail("a level's size is not its texture's size shifted by its number");
        if (level.m_pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
            Fail("a level holds another number of bytes than width x height");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input = WriteInput("in.mat", data, size);
    CMatFile mat;
    try {
        LoadMat(input, mat);
    } catch (const MatFormatError& error) {
        if (error.kind != FileError::invalidFile || error.fileName != input)
            Fail("a foreign MAT was refused without its kind or its name");
        return 0;
    } catch (const FileError& error) {
        if (error.kind != FileError::endOfFile || error.osError != -1 || !error.fileName.empty())
            Fail("a MAT load failed with another error than endOfFile");
        return 0;
    }
    if (mat.m_records.size() != mat.m_textures.size())
        Fail("a loaded MAT has as many records as textures");
    for (const MatTexture& texture : mat.m_textures) CheckLevels(texture);
    return 0;
}
