/*
 * Gives mesh tests a way from hand-written chunks to pixels. The constructor writes a shader
 * script and starts the shaders; the write helpers fill an IFFWriter, makeFile() wraps the result
 * in a form, and load() stores it under one fixed path and hands it to the mesh loader.
 * instanceOf() then attaches an instance, draw() renders the sub-meshes and goblins, and the two
 * probe pixels tell what was covered. Reports are captured for the life of the fixture, so tests
 * can check warnings.
 */
#pragma once

#include "Assets/Formats/MeshData.h"
#include "Debug/Debug.h"
#include "Debug/ReportCapture.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/Mesh/ParentMesh.h"
#include "Orvask/IFFWriter.h"
#include "Support/Render/RenderTest.h"

inline constexpr Pixel kBlack{0, 0, 0};
inline constexpr Pixel kRed{255, 0, 0};
inline constexpr Pixel kGreen{0, 255, 0};

/// Writes mesh files chunk by chunk, with a shader "flat" that paints in the colour "$paint" and can add "$glow".
class MeshTest : public RenderTest {
protected:
    using Chunks = std::function<void(IFFWriter&)>;

    explicit MeshTest(const char* device = kOpenGLDeviceName) : RenderTest(device) {
        files.write("data/shaders/flat.st", R"(
            static Colour $paint
            simple surface(Colour $paint) {
                setCap capBlend true
                srcBlend blendSrcAlpha
                destBlend blendInvSrcAlpha
                setVertexColour $paint
            }
            simple additive(Colour $glow) {
                setCap capBlend true
                srcBlend blendOne
                destBlend blendOne
                setVertexColour $glow
            }
            compound flat() {
                addPass surface
                addPass additive 0
            })");
        // Comes after the write above, so that the script is in place when the shaders start.
        startShaders();
    }

    /// From x = left to right, and from y = -1 to 1.
    static Assets::TriangleGroup quad(float left = -1, float right = 1, std::uint32_t material = 0) {
        // The corners run counter-clockwise from the lower left, and the two triangles meet along
        // the diagonal from 0 to 2.
        Assets::TriangleGroup group{.material = material, .indices = {0, 1, 2, 0, 2, 3}};
        for (const vector3& corner : {vector3{left, -1, 0}, {right, -1, 0}, {right, 1, 0}, {left, 1, 0}})
            group.addVertex({.position = corner});
        return group;
    }

    static void writeFlat(IFFWriter& file, const vector4& paint = {1, 0, 0, 1}, std::string parameter = "$paint") {
        // Version 1001 names the parameter after its value. The value's size in bytes goes in
        // front of it.
        file.beginChunk("STAT", 1001);
        file.writeAll(std::string("label"), std::string("flat"), 1u, 0u, std::uint32_t{sizeof paint}, paint, parameter);
        file.end();
    }

    static void writeLevels(IFFWriter& file, const std::vector<Assets::Geometry>& levels, std::string name = "Hull") {
        file.beginChunk("MULT", 1400);
        file.writeAll(name, std::string("Root"), Assets::countOf(levels));
        // Levels are written from the coarsest to the finest, each with its number: two levels go
        // out as 1, then 0. The test comes before the decrement takes effect, so an empty list
        // writes none.
        for (auto level = Assets::countOf(levels); level-- > 0;)
            Assets::writeGeometry(file, levels[level], level);
        file.end();
    }

    /// A square of two faces, the second of which one collapse hides.
    static void writeProgressive(IFFWriter& file, std::int16_t coarseWedge = 3) {
        file.beginChunk("VARY");
        file.writeAll(std::string("Rock"), std::string(), 4u, 4u, 2u, 2u, 1u);
        for (const Assets::Vertex& vertex : quad().vertices)
            file.write(vertex.position);
        for (std::uint32_t wedge = 0; wedge < 4; ++wedge)
            file.writeAll(wedge, vector3::unitZ(), vector2(), 0x00FF00FFu);
        // Each face gives its three wedges and then, edge by edge, the face on the other side, or
        // -1 for none. The two faces meet along 0-2.
        file.writeAll(0u, 0u, 1u, 2u, -1, -1, 1, /* second face */ 0u, 0u, 2u, 3u, 0, -1, -1);
        // The collapse moves corner 2 of face 0 from wedge 2 to coarseWedge. With 3, the triangle
        // 0, 1, 2 becomes 0, 1, 3 and covers half the square. There are four wedges, so 4 is the
        // first number out of range.
        file.writeAll(2u, 0u, 1u, 0u, /* corner 2 of face 0 */ 1u, 2u << 28, std::int16_t{2}, coarseWedge);
        file.write(0u);
        file.end();
    }

    static Assets::Bytes makeFile(const Chunks& chunks) {
        IFFWriter file;
        // Neither the form nor the last chunk has to be ended by the caller; finish() still
        // returns a file that loads.
        file.beginForm("VKMD");
        chunks(file);
        return file.finish();
    }

    std::unique_ptr<ParentMesh> load(const Chunks& chunks) {
        // Each call overwrites the same file. The result is null when the loader refuses it.
        files.write("data/probe.vkm", makeFile(chunks));
        return MeshLoader::load("data:probe.vkm");
    }

    static CorePtr<MeshInstance> instanceOf(const Mesh& mesh) {
        CorePtr<MeshInstance> instance = MeshInstance::create();
        // The instance gets a plain address, so the mesh has to outlive its use.
        instance->attachMesh(&mesh);
        return instance;
    }

    /// On a cleared frame.
    void draw(const ParentMesh& mesh, const MeshInstance& instance, unsigned level = 0, float fade = 1) {
        gl.clear(ClearFlag::All);
        for (int i = 0; i < mesh.numSubMesh(); ++i)
            mesh.renderSubMesh(&instance, level, fade, {}, i);
        for (int i = 0; i < mesh.numGoblins(); ++i)
            mesh.renderGoblinMesh(&instance, level, fade, {}, i);
    }

    // Columns 16 and 48 are the middles of the two halves. In a half-width square the diagonal
    // crosses them at row 32, so row 30 keeps off the seam between the triangles.
    Pixel leftPixel() const { return pixel(16, 30); }
    Pixel rightPixel() const { return pixel(48, 30); }

    ReportCapture reports;
};
