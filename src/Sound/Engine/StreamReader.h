#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class OggDecoder;

/// Decodes a stream ahead of the voice that plays it, on a thread of its own, so that a frame only hands the device
/// pieces already decoded. The pieces are those the voice would decode for itself: `frames` frames each, a looping
/// stream going on from its first sample within the same piece, so that the loop has no gap.
class StreamReader {
public:
    /// How many pieces are decoded ahead of the one the voice asks for next.
    static constexpr std::size_t kPiecesAhead = 2;

    struct Piece {
        std::vector<std::int16_t> pcm;  // interleaved; short or empty only at the end
        bool rewound = false;           // a loop went back to the start within this piece
        bool ended = false;             // the last piece: the stream ended, or its file is damaged
    };

    /// Takes the decoder where it stands; `frames` is the length of a piece.
    StreamReader(std::unique_ptr<OggDecoder> decoder, bool loop, std::size_t frames);
    ~StreamReader();
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;

    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }

    /// The next piece, waiting for it only when the decoding has fallen behind. After the last, empty ended pieces.
    Piece next();

private:
    void decodeAhead();
    Piece decodePiece();

    std::unique_ptr<OggDecoder> m_decoder;  // the thread's alone while it runs
    const bool m_loop;
    const std::size_t m_frames;
    const int m_channels;
    const int m_sampleRate;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Piece> m_ready;
    bool m_stop = false;
    bool m_done = false;  // the thread decoded the last piece
    std::thread m_thread;
};
