// The feet of the move disc: the circles in the disc's plane below or above each object off the plane, joined to the
// object by a line. Objects that stand over each other share one foot.
//
// An offered object is merged into every foot it overlaps; one that overlaps none becomes a new foot at the end of
// the list. Whether a foot takes in an object depends only on that foot and that object, so the feet can be found
// through an index: each foot is filed by its size class (a power of two at least its diameter) and by the square
// of that size under its centre. An offer visits, for each size class in use, only the squares its reach can touch,
// so a frame's offers take time in proportion to their number and not to its square. The feet, their order and
// every bit of their values are those that a walk over the whole list would give; the squares of a size class are
// looked up only within those that hold its feet, as classes mostly hold feet at one distance from the camera.
#pragma once

#include "Math/Vector.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

/// Where an object stands above or below the disc's plane, joined to the plane by a line.
struct PiePlateFoot {
    vector3 position;     // the object's own position, not projected
    float radius = 0.0f;  // limited to the on-screen size range
};

class PiePlateFeet {
public:
    /// Offers an object whose radius is already limited to the on-screen size range.
    void offer(const vector3& position, float radius);
    const std::vector<PiePlateFoot>& list() const { return m_feet; }
    void clear();

    /// Whether a foot takes in an object: their circles overlap seen from above, and their heights differ by less
    /// than twice the circles' reach.
    static bool overlaps(const PiePlateFoot& foot, const vector3& position, float radius);
    /// The foot moves to the midpoint and grows to cover half the distance and the object's own radius.
    static void absorb(PiePlateFoot& foot, const vector3& position, float radius);

private:
    static constexpr int kMinClass = -16;  // squares of 1/65536: smaller feet share them
    static constexpr int kClassCount = 64;
    static constexpr int kLoose = -1;  // a foot too large for any class, or with a value that is not finite

    struct Place {
        int sizeClass = kLoose;  // index into m_classes, or kLoose
        std::uint64_t square = 0;
    };
    struct SizeClass {
        std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> squares;
        std::uint32_t count = 0;
        // The squares that have held a foot since the class was last empty: an offer looks no further.
        std::int32_t lowX = 0;
        std::int32_t highX = 0;
        std::int32_t lowZ = 0;
        std::int32_t highZ = 0;
    };

    static int sizeClassOf(const PiePlateFoot& foot);
    static double squareSize(int sizeClass);
    static std::int32_t squareCoordinate(double value, double size);
    static std::uint64_t squareKey(std::int32_t x, std::int32_t z);

    void file(std::uint32_t index);
    void unfile(std::uint32_t index);
    /// Gathers into m_hits every foot that takes in the object.
    void findHits(const vector3& position, float radius);
    void testFoot(std::uint32_t index, const vector3& position, float radius);

    std::vector<PiePlateFoot> m_feet;
    std::vector<Place> m_places;  // one for each foot
    std::array<SizeClass, kClassCount> m_classes;
    std::uint64_t m_classesInUse = 0;  // a bit for each class that holds a foot
    std::vector<std::uint32_t> m_loose;
    std::vector<std::uint32_t> m_hits;
};
