#pragma once

#include "Assets/Formats/Image.h"
#include "Math/Vector.h"

#include <array>
#include <string>
#include <vector>

namespace Assets {

/// What a cinematic's chunk file holds, as a description gives it. Angles are in radians, times in seconds.
struct CinematicData {
    struct Curve {
        std::string name;
        int degree = 3;
        std::vector<vector3> points;
        std::vector<float> knots;  ///< all of them; the file leaves out the first and the last
    };
    struct Key {
        float time = 0.0f;
        float value = 0.0f;
        float inTanX = 1.0f, inTanY = 0.0f, outTanX = 1.0f, outTanY = 0.0f;
    };
    struct Anim {
        std::string name;
        std::vector<Key> keys;
        int preInfinity = 0;
        int postInfinity = 0;
    };
    struct Path {
        std::string name;
        bool orientAlongPath = true;
        int twistAxis = 2;
        std::string uValue;
        std::string frontTwist;
        float start = 0.0f;
        float end = 0.0f;
        std::string curve;
        bool parametric = false;
    };
    /// A leader, or a follower when it has a type.
    struct Node {
        std::string name;
        std::string path;    ///< leaders
        std::string leader;  ///< followers
        std::string type;
        std::string definition;
        std::array<std::string, 6> curves;  ///< translateX, Y, Z, rotateX, Y, Z
        vector3 translation;
        vector3 rotation;
        std::string rotationOrder = "XYZ ";
    };
    struct Camera {
        std::string name;
        std::string eye;
        std::string target;
        std::string lensCurve;
        float lens = 10.0f;
        float aperture = 5.0f;
    };

    int frameRate = 30;
    int startFrame = 0;
    int endFrame = 0;
    std::vector<Curve> curves;
    std::vector<Anim> anims;
    std::vector<Path> paths;
    std::vector<Node> leaders;
    std::vector<Node> followers;
    std::vector<Camera> cameras;
};

/// The chunk file: VERS, INFO, then NURB, ANIM, PATH, LEAD, FOLW and CMRA, in that order.
Bytes writeCinematic(const CinematicData& cinematic);

}  // namespace Assets
