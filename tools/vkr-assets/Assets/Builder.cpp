/*
 * Turns a tree of description files into asset files, then adds the synthesised sounds and the
 * opening movie. Each description yields products, whose `make` functions run on other threads
 * while this one goes on to the next script. The futures wait in a queue and are written oldest
 * first, so files appear in a fixed order whichever thread finishes first. The sounds are made and
 * written after that queue is empty.
 */
#include "Assets/Builder.h"

#include "Assets/Scripts/Description.h"
#include "Assets/Sound/Movie.h"
#include "Assets/Sound/SoundEffects.h"
#include "Assets/Sound/Speech.h"
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"

#include <algorithm>
#include <deque>
#include <future>
#include <thread>

namespace fs = std::filesystem;

namespace Assets {
namespace {

std::vector<fs::path> filesUnder(const fs::path& folder) {
    if (!fs::is_directory(folder))
        dbFatalf("%s is no folder", folder.c_str());
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    // Directory iteration has no specified order. Sorting fixes the order in which the kit scripts
    // run and the products are written.
    std::sort(files.begin(), files.end());
    return files;
}

// Files of other kinds yield no products and are passed over, so they may lie among the
// descriptions.
std::vector<Product> productsOf(const fs::path& file, const std::vector<fs::path>& kit) {
    const fs::path kind = file.extension();
    if (kind != ".model" && kind != ".sky" && kind != ".art" && kind != ".cinematic")
        return {};
    Description description(file);
    if (kind == ".model")
        describeModel(description, kit);
    else if (kind == ".sky")
        describeSky(description, kit);
    else if (kind == ".cinematic")
        describeCinematic(description, kit);
    else
        description.run(kit);
    return description.takeProducts();
}

}  // namespace

void buildFolder(const fs::path& source, const fs::path& output, const fs::path& kit) {
    std::vector<fs::path> kitScripts = filesUnder(kit);
    std::erase_if(kitScripts, [](const fs::path& file) { return file.extension() != ".lua"; });

    // Scripts run and files are written on this thread; the painting in between is spread over others.
    std::deque<std::pair<fs::path, std::future<Bytes>>> underWay;
    const auto finishOldest = [&] {
        // get() waits for the bytes and rethrows whatever the painting threw. `path` and `bytes`
        // refer into the queue's front element, so it is popped last.
        auto& [path, bytes] = underWay.front();
        if (!FilePath::WriteFile(path.string(), bytes.get()))
            dbFatalf("Cannot write %s", path.c_str());
        underWay.pop_front();
    };
    for (const fs::path& file : filesUnder(source)) {
        // Keeps the subfolder but not the file's own name: ships/hull.model under `source` puts
        // its products in ships under `output`.
        const fs::path folder = (output / file.lexically_relative(source)).parent_path();
        for (Product& product : productsOf(file, kitScripts)) {
            // If an error unwinds this function, the destructors of the remaining futures still
            // wait for their threads to end.
            underWay.emplace_back(folder / product.fileName, std::async(std::launch::async, std::move(product.make)));
            // Bounds the threads and the finished bytes held in memory. hardware_concurrency() may
            // return 0, and then each product is finished before the next one starts.
            if (underWay.size() > std::thread::hardware_concurrency())
                finishOldest();
        }
    }
    while (!underWay.empty())
        finishOldest();

    std::vector<SynthesisedSound> sounds = synthesiseSoundEffects();
    for (SynthesisedSound& line : speakLines())
        sounds.push_back(std::move(line));
    // The movie lives under the sound folder's parent: movies/ of the data folder.
    sounds.push_back({"../movies/opening.webm", openingMovie()});
    for (const SynthesisedSound& sound : sounds) {
        const fs::path path = output / "sound" / sound.fileName;
        fs::create_directories(path.parent_path());
        // Empty bytes count as a failure too, so a sound that could not be made stops the build
        // instead of leaving an empty file.
        if (sound.bytes.empty() || !FilePath::WriteFile(path.string(), sound.bytes))
            dbFatalf("Cannot write %s", path.c_str());
    }
}

}  // namespace Assets
