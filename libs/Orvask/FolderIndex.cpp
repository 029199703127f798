/*
 * Finds the real spelling of a path by climbing to the nearest ancestor that exists as spelled,
 * then matching each lower piece against a cached listing of its folder. One mutex guards the
 * cache: the public functions take it, and the helpers rely on it being held.
 */
#include "Orvask/FolderIndex.h"

#include "Util/Text.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <set>
#include <unordered_map>

namespace fs = std::filesystem;

namespace {

/// A folder's time stamp is coarse: a change this soon after the last one may leave it the same.
constexpr std::chrono::milliseconds kStampGranularity{50};

struct Listing {
    fs::file_time_type stamp;
    bool settled = false;
    std::set<std::string, LessNoCase> names;
};

std::mutex g_mutex;
std::unordered_map<std::string, Listing> g_listings;

Listing readListing(const fs::path& folder, fs::file_time_type stamp) {
    // A listing read 20 ms after the folder's stamp is not settled, as another change might leave
    // that stamp the same; the next call reads it again.
    Listing listing{stamp, std::chrono::abs(fs::file_time_type::clock::now() - stamp) > kStampGranularity};
    std::vector<std::string> names;
    std::error_code error;
    for (fs::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error)) {
        names.push_back(entry->path().filename().string());
    }
    // Of names that differ only in case, every machine must pick the same.
    std::ranges::sort(names);
    // The set keeps the first of names that compare equal, so of "Ship" and "ship" the sorted
    // order keeps "Ship".
    listing.names.insert(names.begin(), names.end());
    return listing;
}

/// Null when there is no such folder. The caller holds the mutex.
const Listing* currentListing(const fs::path& folder) {
    std::error_code error;
    const fs::file_time_type stamp = fs::last_write_time(folder, error);
    if (error) {
        return nullptr;
    }
    Listing& listing = g_listings[folder.string()];
    // A new entry is not settled, so it is filled here on first use.
    if (!listing.settled || listing.stamp != stamp) {
        listing = readListing(folder, stamp);
    }
    return &listing;
}

fs::path resolveAbsolute(const fs::path& path) {
    std::error_code error;
    // The climb ends at the root or at a path that exists as given, which needs no listing. For
    // "/g/data/A.TXT" with "/g/Data/a.txt" on the disk, it stops at "/g", then finds "Data", then
    // "a.txt".
    if (!path.has_relative_path() || fs::exists(path, error)) {
        return path;
    }
    const fs::path folder = resolveAbsolute(path.parent_path());
    const std::string name = path.filename().string();
    if (const Listing* listing = currentListing(folder)) {
        if (const auto found = listing->names.find(name); found != listing->names.end()) {
            return folder / *found;
        }
    }
    return folder / name;
}

}  // namespace

fs::path FolderIndex::resolve(const fs::path& path) {
    std::error_code error;
    // With "." and ".." gone, each parent_path() in the climb is the folder of the piece after it.
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    const std::lock_guard lock(g_mutex);
    return resolveAbsolute(absolute);
}

std::vector<std::string> FolderIndex::list(const fs::path& folder) {
    const std::lock_guard lock(g_mutex);
    const Listing* listing = currentListing(folder);
    return listing ? std::vector(listing->names.begin(), listing->names.end()) : std::vector<std::string>{};
}

void FolderIndex::clear() {
    const std::lock_guard lock(g_mutex);
    g_listings.clear();
}
