/*
 * Encodes an RgbPicture as a PNG wholly in memory, then sends the bytes through a buffered writer
 * to a file opened here by path or already held by the caller.
 */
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

// Copies the data because the encoder frees its buffer once this callback returns.
void CollectBytes(void* context, void* data, int size) {
    auto* bytes = static_cast<std::vector<unsigned char>*>(context);
    const auto* begin = static_cast<const unsigned char*>(data);
    bytes->insert(bytes->end(), begin, begin + size);
}

std::vector<unsigned char> EncodePng(const RgbPicture& picture) {
    std::vector<unsigned char> encoded;
    // Three channels, rows packed without padding: a picture 100 pixels wide has a stride of 300
    // bytes. A zero result is treated as a failed allocation.
    if (stbi_write_png_to_func(CollectBytes, &encoded, picture.Width(), picture.Height(), 3,
                               picture.Bytes().data(), picture.Width() * 3) == 0)
        ThrowOutOfMemory();
    return encoded;
}

void WriteBytes(File& file, const std::vector<unsigned char>& bytes) {
    BufferedWriter writer(file);
    for (const unsigned char byte : bytes) writer.WriteByte(byte);
    writer.Flush();
}

}  // namespace

void WritePng(const std::string& path, const RgbPicture& picture) {
    // Encoded in memory first, so the file is created only for a complete PNG.
    const std::vector<unsigned char> encoded = EncodePng(picture);
    const std::unique_ptr<File> file = OpenForWriting(path);
    WriteBytes(*file, encoded);
    file->Close();
}

// The argument is evaluated first, so a failed encoding leaves file untouched.
void WritePng(File& file, const RgbPicture& picture) { WriteBytes(file, EncodePng(picture)); }
