#pragma once

namespace tevak2 {

// A chunk column's width and height in blocks.
inline constexpr int CHUNK_W = 16;
inline constexpr int CHUNK_H = 256;

} // namespace tevak2
