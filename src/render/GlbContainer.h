#pragma once

#include <string>

namespace tevak2 {

// Which loading step a glTF file fails in its own container, before the glTF
// library reads it: the library reads the buffers inside its parse, so only
// this check tells a broken file from a file whose buffers are missing.
enum class GlbContainerFault {
    None,
    Parse,   // unreadable file, a binary header or chunk that does not fit, JSON that does not read
    Buffers, // a buffer the JSON names is missing or shorter than its byteLength
};

// Reads the file at `path` (binary when it ends in ".glb", else a JSON
// document): the binary header, the JSON chunk and the optional BIN chunk, then
// every buffer the JSON names (the BIN chunk, a base64 data URI or a file
// beside the model) for at least its byteLength bytes.
GlbContainerFault checkGlbContainer(const std::string& path);

} // namespace tevak2
