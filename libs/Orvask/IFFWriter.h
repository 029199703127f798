#pragma once

#include "Orvask/ByteWriter.h"
#include "Orvask/IFF.h"

/// Builds a chunk file in memory. Fields are written between a begin and its end(); chunks nest.
class IFFWriter final : public ByteWriter {
public:
    IFFWriter();

    void beginForm(ChunkID id, std::uint32_t version = 0, std::string_view name = {});
    void beginChunk(ChunkID id, std::uint32_t version = 0, std::string_view name = {});
    void end();

    /// A whole plain chunk of version 0.
    template <class... Fields>
    void writeChunk(ChunkID id, const Fields&... fields) {
        beginChunk(id);
        writeAll(fields...);
        end();
    }

    /// Ends the chunks that are still open, and gives the file.
    const std::vector<std::uint8_t>& finish();
    bool save(std::string_view path);

private:
    void begin(ChunkID kindTag, ChunkID id, std::uint32_t version, std::string_view name);
    void patchSize(std::size_t position);

    std::vector<std::size_t> m_openSizes;  ///< Where the size of each open chunk goes.
};
