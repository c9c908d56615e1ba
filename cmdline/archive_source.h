// Whether a command's source is a GOB archive rather than a directory: the
// converter then converts the archive's BM entries, and the contact sheet
// shows them.
#pragma once

#include <string>

// Whether source is a regular file that begins with a GOB signature or is
// named as one (HasGobName). A file that cannot be read, or so named but no
// archive (empty, say), is taken for one, so that the listing of its entries
// says why it cannot be read.
bool IsArchiveSource(const std::string& source);
