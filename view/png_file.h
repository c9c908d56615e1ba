// Writing an RgbPicture as a PNG file (8-bit RGB, encoded by stb_image_write).
#pragma once

#include <string>

class File;
class RgbPicture;

// Writes picture to path through the file layer; an existing file is
// replaced. Raises FileError when the file cannot be written, OutOfMemory
// when the encoder cannot get its buffers.
void WritePng(const std::string& path, const RgbPicture& picture);

// Writes picture as a PNG into file, open for writing, and leaves it open.
// Raises as WritePng above.
void WritePng(File& file, const RgbPicture& picture);
