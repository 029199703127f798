#include "Objects/Core/MemoryTracker.h"

#include "Debug/Debug.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Orvask/FilePath.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <type_traits>
#include <utility>

namespace memtracker {

std::unique_ptr<GameMemoryUsage> GameMemoryUsage::s_instance;

namespace {

constexpr std::size_t kLongestLabel = 259;
constexpr std::string_view kLogAlias = "log:";

constexpr std::array<std::pair<TextureFormat, std::string_view>, 10> kFormatNames{{
    {TextureFormat::RGBA8888, "rgba32"},
    {TextureFormat::RGBA4444, "rgba16"},
    {TextureFormat::RGB888, "rgb24"},
    {TextureFormat::RGB565, "rgb16"},
    {TextureFormat::DXT1, "cdxt1"},
    {TextureFormat::DXT3, "cdxt3"},
    {TextureFormat::DXT5, "cdxt5"},
    {TextureFormat::Luminance, "luminance"},
    {TextureFormat::Alpha, "alpha"},
    {TextureFormat::LuminanceAlpha, "luminanceAlpha"},
}};

// A key goes to the first of these words that it holds: "dustcloud" before "cloud", "ship" before "ui".
constexpr std::array<std::string_view, 11> kMatchOrder{"ship",     "subsystem", "missile", "ui",     "fx",     "effect",
                                                       "resource", "dustcloud", "cloud",   "pebble", "autogen"};
constexpr std::string_view kMisc = "misc";
// The order in which the category files are written.
constexpr std::array<std::string_view, 12> kFileOrder{
    "fx", "effect", "ui", "ship", "subsystem", "missile", "resource", "cloud", "dustcloud", "pebble", "autogen", kMisc};

// One line of comma-separated values.
template <class... Values>
std::string row(const Values&... values) {
    std::string line;
    const auto add = [&line](const auto& value) {
        if (!line.empty())
            line += ',';
        if constexpr (std::is_arithmetic_v<std::decay_t<decltype(value)>>)
            line += std::to_string(value);
        else
            line += value;
    };
    (add(values), ...);
    return line + '\n';
}

std::uint32_t bytesOf(const GameMemoryUsage::TextureRecord& texture) {
    return static_cast<std::uint32_t>(texture.width) * static_cast<std::uint32_t>(texture.height) *
           texture.bitsPerPixel / 8u;
}

// The memory a texture takes with its smaller levels, which add a third.
std::uint32_t bytesWithLevels(const GameMemoryUsage::TextureRecord& texture) {
    return static_cast<std::uint32_t>(texture.width) * static_cast<std::uint32_t>(texture.height) *
           texture.bitsPerPixel * 4u / 3u / 8u;
}

std::vector<GameMemoryUsage::TextureRecord> sortedByFormat(std::vector<GameMemoryUsage::TextureRecord> textures) {
    std::ranges::stable_sort(textures, {}, [](const auto& texture) { return static_cast<int>(texture.format); });
    return textures;
}

std::string describe(const GameMemoryUsage::MeshRecord& record) {
    const std::vector<GameMemoryUsage::TextureRecord> textures = sortedByFormat(record.textures);
    std::string text = "format,number of textures,memory used\n";
    for (const auto& [format, name] : kFormatNames) {
        int count = 0;
        std::uint32_t bytes = 0;
        for (const GameMemoryUsage::TextureRecord& texture : textures)
            if (texture.format == format) {
                ++count;
                bytes += bytesOf(texture);
            }
        text += row(name, count, bytes * 4u / 3u);
    }
    // PENDING(Core): the rows of geometry by level and of the vary meshes
    for (const GameMemoryUsage::TextureRecord& texture : textures)
        text += row(std::to_string(texture.width) + "x" + std::to_string(texture.height), texture.bitsPerPixel,
                    bytesWithLevels(texture), texture.name);
    return text;
}

}  // namespace

bool GameMemoryUsage::Startup() {
    return true;
}

bool GameMemoryUsage::Shutdown() {
    if (s_instance)
        s_instance->WriteStats();
    Release();
    return true;
}

bool GameMemoryUsage::Release() {
    return std::exchange(s_instance, nullptr) != nullptr;
}

GameMemoryUsage* GameMemoryUsage::i() {
    if (!s_instance)
        s_instance = std::make_unique<GameMemoryUsage>();
    return s_instance.get();
}

std::string GameMemoryUsage::statsPathFor(std::string_view label) {
    // The label comes from data: only its file name counts, so that it cannot choose where the file goes.
    const std::size_t cut = label.find_last_of("/\\:");
    std::string name(cut == std::string_view::npos ? label : label.substr(cut + 1));
    if (name.size() < 3 || label.size() > kLongestLabel)
        return {};
    name.replace(name.size() - 3, 3, "csv");
    if (!FilePath::IsPlainFileName(name))
        return {};
    return std::string(kLogAlias) + name;
}

void GameMemoryUsage::DumpMemoryUsage(const Mesh& mesh, std::string_view label) {
    const auto* parent = dynamic_cast<const ParentMesh*>(&mesh);
    if (!parent)
        return;
    MeshRecord record{.label = std::string(label)};
    for (int index = 0; index < parent->numTextures(); ++index)
        if (const Texture* texture = parent->findTexture(index))
            record.textures.push_back({.width = texture->getWidth(),
                                       .height = texture->getHeight(),
                                       .bitsPerPixel = texture->getBitsPerPixel(),
                                       .format = texture->getFormat(),
                                       .name = parent->getTextureName(index)});
    i()->m_records.push_back(std::move(record));
}

std::vector<GameMemoryUsage::Category> GameMemoryUsage::measureRegistry() {
    std::vector<Category> categories;
    for (std::string_view word : kFileOrder)
        categories.push_back({.word = word});
    const auto categoryOf = [&](std::string_view word) -> Category& {
        return *std::ranges::find(categories, word, &Category::word);
    };
    TextureRegistry::i()->forEachListed([&](const std::string& key, const Texture& texture) {
        std::string lower = key;
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        const auto word = std::ranges::find_if(
            kMatchOrder, [&](std::string_view each) { return lower.find(each) != std::string::npos; });
        Category& category = categoryOf(word == kMatchOrder.end() ? kMisc : *word);
        category.bytes += bytesOf(
            {.width = texture.getWidth(), .height = texture.getHeight(), .bitsPerPixel = texture.getBitsPerPixel()});
        ++category.count;
    });
    return categories;
}

void GameMemoryUsage::WriteStats() const {
    for (const MeshRecord& record : m_records) {
        const std::string path = statsPathFor(record.label);
        if (path.empty())
            dbWarningf("memory statistics: no file can be named after \"%s\"", record.label.c_str());
        else if (!FilePath::WriteFile(path, describe(record)))
            dbWarningf("memory statistics: cannot write %s", path.c_str());
    }
    for (const Category& category : measureRegistry()) {
        const std::string path = std::string(kLogAlias) + "texturememory_" + std::string(category.word) + ".csv";
        const std::string text = ",mem used,number of textures\n" + row(category.word, category.bytes, category.count);
        if (!FilePath::WriteFile(path, text))
            dbWarningf("memory statistics: cannot write %s", path.c_str());
    }
}

}  // namespace memtracker
