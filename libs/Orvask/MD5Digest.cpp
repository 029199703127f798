/*
 * Holds a digest that is either copied in as bytes or computed through an MD5 stream, which the
 * first use creates and finish() drops.
 */
#include "Orvask/MD5Digest.h"

#include <algorithm>
#include <ostream>

MD5Digest MD5Digest::fromBytes(std::span<const std::uint8_t, kSize> bytes) {
    MD5Digest digest;
    std::ranges::copy(bytes, digest.m_digest.begin());
    digest.m_valid = true;
    return digest;
}

MD5Digest MD5Digest::of(std::string_view content) {
    MD5Digest digest;
    digest.add(content.data(), content.size());
    digest.finish();
    return digest;
}

void MD5Digest::add(const void* data, std::size_t size) {
    stream().AddValues(data, size);
}

void MD5Digest::finish() {
    // If nothing was added, this creates a fresh stream and gives the digest of empty content.
    m_digest = stream().GetMD5Hash();
    m_valid = true;
    // A later add() starts a new digest, while the old bytes stay until the next finish().
    m_stream.reset();
}

void MD5Digest::copyTo(std::span<std::uint8_t, kSize> bytes) const {
    std::ranges::copy(m_digest, bytes.begin());
}

void MD5Digest::print(std::ostream& out) const {
    out << toText();
}

MD5& MD5Digest::stream() {
    if (!m_stream)
        m_stream = std::make_shared<MD5>();
    return *m_stream;
}
