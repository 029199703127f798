/*
 * Wraps the MD5 context of the system library, kept in State so that the header does not need the
 * library's. Content may arrive in pieces of any size; only the order of the bytes matters.
 */
#include "Orvask/MD5.h"

#include "Debug/Debug.h"
#include "Orvask/ByteStream.h"

#include <md5.h>

struct MD5::State {
    MD5_CTX context{};
};

MD5::MD5() : m_state(std::make_unique<State>()) {
    ResetStream();
}

// Defined here because deleting State needs its full definition.
MD5::~MD5() = default;

void MD5::ResetStream() {
    MD5Init(&m_state->context);
}

void MD5::AddValues(const void* bytes, std::size_t size) {
    if (size > 0) {
        MD5Update(&m_state->context, static_cast<const std::uint8_t*>(bytes), size);
    }
}

void MD5::AddStream(ByteStream& stream) {
    constexpr std::size_t BlockSize = 64 * 1024;
    std::vector<std::uint8_t> block(BlockSize);
    while (const std::size_t size = stream.Read(block.data(), block.size())) {
        AddValues(block.data(), size);
    }
}

MD5Hash MD5::GetMD5Hash() const {
    // MD5Final() alters the context it ends, so a copy is ended and the original can take more.
    MD5_CTX copy = m_state->context;
    MD5Hash hash{};
    MD5Final(hash.data(), &copy);
    return hash;
}

MD5Hash MD5::Of(const void* bytes, std::size_t size) {
    MD5 digest;
    digest.AddValues(bytes, size);
    return digest.GetMD5Hash();
}

std::string MD5::ToText(const MD5Hash& hash) {
    std::string text;
    for (const std::uint8_t byte : hash) {
        // Two digits for each byte keep the length at 32: 10 gives "0a".
        text += strFormat("%02x", byte);
    }
    return text;
}
