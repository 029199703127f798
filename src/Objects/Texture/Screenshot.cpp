/*
 * Turns a block of pixels into a JPEG file. screenshotSave checks the size, opens the file and
 * reverses the rows, then hands the pixels to a JpegEncoder that lives for one statement. The
 * encoder compresses into memory and writes to the file in one call at the end, so an error in the
 * library comes before any byte is written.
 */
#include "Objects/Texture/Screenshot.h"

#include "Debug/Debug.h"
#include "Objects/Texture/Image.h"
#include "Orvask/FileStream.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>

// After <cstdio>, which it needs and does not include.
#include <jpeglib.h>

namespace {

constexpr int kQuality = 97;
constexpr std::size_t PixelSize = 3;

/// One run of the JPEG library, whose errors come back as a long jump.
class JpegEncoder {
public:
    JpegEncoder() {
        m_compressor.err = jpeg_std_error(&m_errors);
        m_compressor.client_data = this;
        // The library's own error_exit ends the program. This one jumps back into write(), and as
        // a jump runs no destructors, write() must keep no locals that need one.
        m_errors.error_exit = [](j_common_ptr compressor) {
            std::longjmp(static_cast<JpegEncoder*>(compressor->client_data)->m_onError, 1);
        };
    }
    // m_compressor points at m_errors and at this object, so a copy would still point into the
    // original.
    JpegEncoder(const JpegEncoder&) = delete;
    ~JpegEncoder() {
        jpeg_destroy_compress(&m_compressor);
        std::free(m_bytes);
    }

    bool write(ByteStream& file, std::uint8_t* topRowFirst, int width, int height) {
        if (setjmp(m_onError))
            return false;
        jpeg_create_compress(&m_compressor);
        // As m_bytes is null, the library allocates the buffer itself. Both members hold the
        // result once jpeg_finish_compress has returned.
        jpeg_mem_dest(&m_compressor, &m_bytes, &m_size);
        m_compressor.image_width = width;
        m_compressor.image_height = height;
        m_compressor.input_components = PixelSize;
        m_compressor.in_color_space = JCS_RGB;
        jpeg_set_defaults(&m_compressor);
        m_compressor.optimize_coding = TRUE;
        jpeg_set_quality(&m_compressor, kQuality, TRUE);

        jpeg_start_compress(&m_compressor, TRUE);
        for (int y = 0; y < height; ++y) {
            JSAMPROW row = topRowFirst + y * PixelSize * width;
            jpeg_write_scanlines(&m_compressor, &row, 1);
        }
        jpeg_finish_compress(&m_compressor);
        return file.Write(m_bytes, m_size) == m_size;
    }

private:
    jpeg_compress_struct m_compressor{};
    jpeg_error_mgr m_errors{};
    std::jmp_buf m_onError{};
    unsigned char* m_bytes = nullptr;
    unsigned long m_size = 0;
};

}  // namespace

bool screenshotSave(std::string_view path, std::uint8_t* pixels, int width, int height) {
    FileStream file;
    if (width > 0 && height > 0 && file.Open(path, StreamMode::Write)) {
        imageFlipRows({pixels, PixelSize * width * height}, PixelSize * width);
        if (JpegEncoder().write(file, pixels, width, height) && file.Close())
            return true;
        // An encoding error, a short write and a failed Close all lead here.
        file.Discard();
    }
    dbTracef("Could not save the screenshot '%s'", std::string(path).c_str());
    return false;
}
