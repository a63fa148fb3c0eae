// Code page 1252 <-> UTF-8.
//
// The exchange files are code page 1252 bytes; inside the engine, texts that
// reach the user (form state, messages) are UTF-8. Files are converted at the
// boundary, where they are read or written. The five bytes that code page 1252
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the
// same value, as Windows does, so any byte string survives a round trip.
#pragma once

#include <string>
#include <string_view>

namespace dtm::cp1252 {

std::string toUtf8(std::string_view bytes);

// Characters that code page 1252 cannot hold become "?"; malformed UTF-8
// sequences are taken byte by byte as code page 1252.
std::string fromUtf8(std::string_view utf8);

} // namespace dtm::cp1252
