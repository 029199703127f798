/*
 * Runs a bounded queue between two threads: a worker decodes pieces and appends them while next()
 * takes them from the front. One mutex guards the queue and both flags, and one condition variable
 * wakes either side.
 */
#include "Sound/Engine/StreamReader.h"

#include "Sound/Engine/OggDecoder.h"

#include <utility>

// The format is read before the thread starts, since the decoder belongs to the thread from then
// on. The thread member is declared last, so everything it uses is already built.
StreamReader::StreamReader(std::unique_ptr<OggDecoder> decoder, bool loop, std::size_t frames)
    : m_decoder(std::move(decoder)), m_loop(loop), m_frames(frames), m_channels(m_decoder->channels()),
      m_sampleRate(m_decoder->sampleRate()), m_thread([this] { decodeAhead(); }) {}

// The stop flag is checked only between pieces, so the join waits for a piece in hand to be
// finished.
StreamReader::~StreamReader() {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

StreamReader::Piece StreamReader::next() {
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_ready.empty() || m_done; });
    // An empty queue here means that decoding is done; pieces still queued are handed out first.
    if (m_ready.empty())
        return Piece{{}, false, true};
    Piece piece = std::move(m_ready.front());
    m_ready.pop_front();
    lock.unlock();
    m_changed.notify_all();
    return piece;
}

void StreamReader::decodeAhead() {
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_stop || m_ready.size() < kPiecesAhead; });
            if (m_stop)
                return;
        }
        // Decoded without the lock, so next() can take ready pieces meanwhile.
        Piece piece = decodePiece();
        const bool last = piece.ended;
        {
            const std::lock_guard lock(m_mutex);
            m_ready.push_back(std::move(piece));
            m_done = last;
        }
        m_changed.notify_all();
        if (last)
            return;
    }
}

StreamReader::Piece StreamReader::decodePiece() {
    Piece piece;
    const auto channels = static_cast<std::size_t>(m_channels);
    piece.pcm.reserve(m_frames * channels);
    bool readSinceRewind = true;  // a loop of no samples at all ends rather than turning for ever
    while (piece.pcm.size() < m_frames * channels) {
        // With 1000 stereo frames wanted and 600 samples held, this is 300, so 700 more frames are
        // asked for.
        const std::size_t have = piece.pcm.size() / channels;
        if (m_decoder->read(piece.pcm, m_frames - have)) {
            readSinceRewind = true;
            continue;
        }
        // Samples already gathered stay in the piece, so an ended piece can still carry sound.
        if (!m_loop || m_decoder->failed() || !readSinceRewind) {
            piece.ended = true;
            break;
        }
        m_decoder->rewind();
        piece.rewound = true;
        readSinceRewind = false;
    }
    return piece;
}
