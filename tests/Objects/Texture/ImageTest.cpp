#include "Lumenor/TextureSize.h"
#include "Objects/Texture/Screenshot.h"
#include "Objects/Texture/Texture.h"
#include "Pictures.h"

#include "Debug/ReportCapture.h"
#include "Support/FileSizeLimit.h"

#include <filesystem>

namespace {

using namespace pictures;
using testing::ElementsAre;
using Reader = std::optional<Image> (*)(ByteStream&);

std::optional<Image> read(Reader reader, const Bytes& file) {
    RamStream stream(file);
    return reader(stream);
}

/// 3 by 1, 24 bits: a run of two pixels and a single one.
const Bytes kRunLengthTarga{0, 0, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 0, 1, 0, 24, 0, 0x81, 1, 2, 3, 0, 4, 5, 6};

TEST(Images, TargaAlphaIsWrittenInvertedAndRunsAreDecoded) {
    RamStream stream;
    ASSERT_TRUE(imageWriteTarga(stream, 1, 1, solid(1, 1, {1, 2, 3, 55}).data()));
    stream.SetPos(0);
    EXPECT_THAT(imageReadTarga(stream).value().pixels(), ElementsAre(1, 2, 3, 200));
    EXPECT_THAT(read(imageReadTarga, kRunLengthTarga).value().pixels(),
                ElementsAre(3, 2, 1, 255, 3, 2, 1, 255, 6, 5, 4, 255));
}

TEST(Images, DDSIsTurnedUpsideDownInEveryFormat) {
    const struct {
        DDSLayout layout;
        int height;
        Bytes stored;
        Bytes expected;
    } cases[] = {
        {kLayout8888, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, {11, 10, 9, 12, 7, 6, 5, 8, 3, 2, 1, 4}},
        {{0x40, {}, 24}, 2, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}},
        {{0x41, {}, 16, {0xF00, 0xF0, 0xF, 0xF000}}, 1, {0x34, 0x12}, {0x41, 0x23}},
        {{0x40, {}, 16, {0xF800, 0x7E0, 0x1F, 0}}, 2, {1, 2, 3, 4}, {3, 4, 1, 2}},
        {{4, {'D', 'X', 'T', '1'}},
         8,
         {1, 1, 1, 1, 2, 3, 4, 5, 6, 6, 6, 6, 7, 8, 9, 10},
         {6, 6, 6, 6, 10, 9, 8, 7, 1, 1, 1, 1, 5, 4, 3, 2}},
        {{4, {'D', 'X', 'T', '3'}},
         4,
         {1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 1, 2, 3, 4},
         {7, 8, 5, 6, 3, 4, 1, 2, 0, 0, 0, 0, 4, 3, 2, 1}},
        {{4, {'D', 'X', 'T', '5'}},
         4,
         {8, 9, 0x11, 0x21, 0x22, 0x33, 0x43, 0x44, 0, 0, 0, 0, 1, 2, 3, 4},
         {8, 9, 0x44, 0x34, 0x33, 0x22, 0x12, 0x11, 0, 0, 0, 0, 4, 3, 2, 1}},
    };
    for (const auto& [layout, height, stored, expected] : cases)
        EXPECT_EQ(read(imageReadDDS, dds(1, height, 0, layout, stored)).value().pixels(), expected);

    EXPECT_FALSE(read(imageReadDDS, dds(4, 4, 2, kLayout8888, Bytes(200)))) << "half a chain";
}

TEST(Images, CutFilesAreRefusedAndCorruptOnesNeverGiveShortLevels) {
    const std::pair<Reader, Bytes> samples[] = {{imageReadTarga, targa(3, Red)},
                                                {imageReadTarga, kRunLengthTarga},
                                                {imageReadDDS, colouredDDS()},
                                                {imageReadDDS, dds(4, 4, 3, {4, {'D', 'X', 'T', '5'}}, Bytes(48))},
                                                {imageReadROT, imageMakeROT(colouredChain())}};
    for (const auto& [reader, file] : samples) {
        ASSERT_TRUE(read(reader, file));
        for (std::size_t at = 0; at < file.size(); ++at) {
            EXPECT_FALSE(read(reader, {file.begin(), file.begin() + at})) << "cut at " << at;
            for (const std::uint8_t value : {0x00, 0x01, 0x05, 0x7F, 0xFF}) {
                Bytes corrupt = file;
                corrupt[at] = value;
                const Image image = read(reader, corrupt).value_or(Image());
                for (const MipStruct& level : image.levels)
                    EXPECT_EQ(level.pixels.size(), textureLevelSize(image.format, level.width, level.height));
            }
        }
    }
}

TEST(Images, SizesAreReadFromHeaders) {
    using Measure = bool (*)(ByteStream&, int&, int&);
    for (const auto& [measure, file] : {std::pair<Measure, Bytes>(imageGetTargaSize, targa(4, Red)),
                                        {imageGetDDSSize, colouredDDS()},
                                        {imageGetROTSize, imageMakeROT(colouredChain())}}) {
        RamStream stream(file);
        int width = 0;
        int height = 0;
        EXPECT_TRUE(measure(stream, width, height));
        EXPECT_EQ(std::pair(width, height), std::pair(4, 4));
    }
}

TEST(Images, HalvingAveragesThreeByThreeOrPicksTheEnds) {
    std::uint32_t source[16];
    for (std::uint32_t i = 0; i < 16; ++i)
        source[i] = i * 10;
    std::uint32_t half[4]{};
    Texture::genMipmap(TextureFormat::RGBA8888, 4, 4, source, 2, 2, half, true);
    EXPECT_THAT(half, ElementsAre(50, 65, 110, 125));
    Texture::genMipmap(TextureFormat::RGBA8888, 4, 4, source, 2, 2, half, false);
    EXPECT_THAT(half, ElementsAre(0, 30, 120, 150));
}

TEST(Images, AScreenshotIsAJpegFileAndAFailedOneIsTraced) {
    TempFolder files{"shots"};
    Bytes pixels{1, 1, 1, 2, 2, 2, 3, 3, 3};
    ReportCapture reports;
    EXPECT_FALSE(screenshotSave("nowhere:a.jpg", pixels.data(), 1, 3));
    EXPECT_TRUE(reports.contains("nowhere:a.jpg"));
    EXPECT_EQ(pixels.front(), 1);

    ASSERT_TRUE(screenshotSave("shots:a.jpg", pixels.data(), 1, 3));
    EXPECT_THAT(pixels, ElementsAre(3, 3, 3, 2, 2, 2, 1, 1, 1));
    EXPECT_THAT(files.read("shots/a.jpg"), AllOf(testing::StartsWith("\xFF\xD8"), testing::EndsWith("\xFF\xD9")));

    Bytes tooWide(70000 * 3);
    EXPECT_FALSE(screenshotSave("shots:b.jpg", tooWide.data(), 70000, 1));
    EXPECT_FALSE(files.exists("shots/b.jpg"));
}

// Screenshots in TGA and the trail pictures are written through it.
TEST(Images, ATargaFileTakesThePlaceOfAnEarlierOneOnlyOnceItIsWhole) {
    TempFolder files{"shots"};
    files.write("shots/a.tga", "earlier");
    const Bytes pixels = solid(4, 4, Red);
    {
        const FileSizeLimit full(32);  // the whole file fits in the buffer: the disk refuses it as it is closed
        EXPECT_FALSE(imageWriteTargaFile("shots:a.tga", 4, 4, pixels.data()));
    }
    const Bytes tooWide(70000 * 4);
    EXPECT_FALSE(imageWriteTargaFile("shots:a.tga", 70000, 1, tooWide.data())) << "refused before a byte is written";
    EXPECT_EQ(files.read("shots/a.tga"), "earlier");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(files.path() / "shots"), {}), 1) << "nothing else";

    ASSERT_TRUE(imageWriteTargaFile("shots:a.tga", 4, 4, pixels.data()));
    const std::optional<Image> written = imageReadTargaFile("shots:a.tga");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->width(), 4);
    EXPECT_EQ(written->pixels().size(), pixels.size());
}

}  // namespace
