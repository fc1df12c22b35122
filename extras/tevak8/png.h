// Saves a framebuffer as an uncompressed 8-bit RGBA PNG: a zlib stream of stored
// deflate blocks, with the Adler-32 and CRC-32 computed here.
#pragma once

#include "raster.h"

#include <stddef.h>
#include <stdint.h>
#include <stdio.h>

constexpr size_t PNG_BLOCK_MAX = 65535;

// True when the whole file was written and closed without error. The image goes
// to "<path>.tmp" first and is renamed over the path only when complete, so a
// failed save leaves no broken file and keeps whatever the path held.
bool fb_save_png(const FB& fb, const char* path);
// Writes length, type, data and the CRC-32 over type and data.
void png_chunk(FILE* f, const char type[4], const uint8_t* data, uint32_t length);
// The CRC register after data; callers start at 0xFFFFFFFF and write its complement.
uint32_t png_crc32(const uint8_t* data, size_t length, uint32_t crc);
// The raw image: per row a filter byte 0 then R, G, B, 255 per pixel.
void png_raw_image(const FB& fb, uint8_t* out);
uint32_t png_adler32(const uint8_t* data, size_t length);
