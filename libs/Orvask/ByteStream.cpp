/*
 * Reads to the end, cutting the buffer down to what Read() delivered.
 */
#include "Orvask/ByteStream.h"

std::vector<std::uint8_t> ByteStream::ReadRest() {
    std::vector<std::uint8_t> bytes(Eof() ? 0 : GetLen() - GetPos());
    bytes.resize(Read(bytes.data(), bytes.size()));
    return bytes;
}
