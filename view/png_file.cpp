#include "view/png_file.h"

#include "view/rgb_picture.h"
#include "io/buffered_writer.h"
#include "io/file.h"
#include "io/out_of_memory.h"

#include <memory>
#include <vector>

// The encoder's implementation lives in this one translation unit.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace {

void CollectBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

}  // namespace

void WritePng(const std::string& path, const RgbPicture& picture) {
    // Encoded in memory first, so the file is created only for a complete PNG.
    std::vector<unsigned char> encoded;
    if (stbi_write_png_to_func(CollectBytes, &encoded, picture.Width(), picture.Height(), 3,
                               picture.Bytes().data(), picture.Width() * 3) == 0)
        ThrowOutOfMemory();

    const std::unique_ptr<File> file = OpenForWriting(path);
    BufferedWriter writer(*file);
    for (const unsigned char byte : encoded) writer.WriteByte(byte);
    writer.Close();
}
