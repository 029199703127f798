// Textures as mesh files carry them:
//
//     string name, four-character format code, u32 level count; for each level: u32 width, u32 height, the pixels
#pragma once

#include "Objects/Texture/Texture.h"
#include "Orvask/IFF.h"

#include <optional>

class ByteWriter;

/// The texture of a chunk, shared with every mesh that names it; from "DATASRC" on, when its name holds that.
/// Null for an empty name, and for a damaged chunk, which is marked as failed. Fatal for an unknown format, naming the
/// file that the chunk comes from.
CorePtr<Texture> imageGetTexture(ByteReader& chunk, std::string& name, std::string_view fileName);

/// Reads the pixels of one level.
bool imageReadTexture(ByteReader& chunk, int width, int height, TextureFormat, std::vector<std::uint8_t>& pixels);

/// Writes the pixels of one level. The source is a whole DDS file for the compressed formats, is already in the format
/// for "LUM8", "ALPH" and "LUMA", and is RGBA8888 for the rest. False for an unknown code or a short source.
bool imageWriteTexture(ByteWriter& chunk, int width, int height, std::span<const std::uint8_t> source, ChunkID code);

std::optional<TextureFormat> imageBitsToFormat(ChunkID code);
std::optional<ChunkID> imageFormatToBits(TextureFormat);

/// The bytes that a pixel takes, given the bits of each channel or the code "FXT1" or "S3TC". 0 beyond 32 bits.
int imageBytesFromBits(ChunkID bits);
