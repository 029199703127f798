/*
 * Runs the scripts of one description and gathers the files they ask for. The constructor binds
 * the functions common to every kind; a describe function then binds its own readers, calls run
 * and adds its products, which takeProducts hands over. Products made here capture their content
 * by value, so they can be written after the script has moved on.
 */
#include "Assets/Scripts/Description.h"

#include "Assets/Formats/MeshData.h"
#include "Assets/Modelling/Noise.h"
#include "Debug/Debug.h"
#include "Orvask/FilePath.h"

namespace Assets {

Description::Description(std::filesystem::path file) : m_file(std::move(file)) {
    m_lua.RegisterDefaultLibs(Scriptory::BaseLib | Scriptory::MathLib);
    // The bound functions capture `this`, so a description has to stay where it was built.
    bindMathematics();
    bindPictures();
    bindFiles();
    m_lua.SetString("Name", name());
}

void Description::bindReader(std::string_view function, std::function<void()> read) {
    const std::string name(function);
    // Scripts call a small wrapper that stores its table in a global and then calls the bound
    // function: `curve` sets _argument and calls _curve. Calls nested inside a table are evaluated
    // first, so they are done with _argument before the outer call sets it.
    m_lua.bind("_" + name, [this, name, read = std::move(read)] {
        // The table is current for as long as this variable lives, so `read` has to run inside
        // this scope.
        const auto table = m_lua.Enter("_argument");
        if (!table)
            fail(name + " takes a table");
        read();
    });
    m_lua.RunString("function " + name + "(t) _argument = t; _" + name + "() end", true);
}

void Description::run(const std::vector<std::filesystem::path>& kit) {
    // The kit goes first, so that the description can use what it defines.
    for (const auto& file : kit)
        runFile(file);
    runFile(m_file);
}

void Description::runFile(const std::filesystem::path& file) {
    if (!m_lua.LoadFile(file.string()))
        fail("cannot run " + file.filename().string() + ": " + m_lua.GetLastError());
}

void Description::fail(const std::string& reason) const {
    dbFatalf("%s: %s", m_file.c_str(), reason.c_str());
}

void Description::bindMathematics() {
    constexpr int kMostOctaves = 10;
    m_lua.bind("noise", [](float x, float y, float z, int octaves) {
        return noise({x, y, z}, std::min(octaves, int{kMostOctaves}));
    });
    m_lua.bind("ease", [](float from, float to, float value) { return smoothStep(from, to, value); });
    // The count starts at 0 for each description, so a draw depends on how many came before it. It
    // is shared so that copies of the function continue one sequence.
    m_lua.bind("between", [draws = std::make_shared<std::uint32_t>()](float from, float to) {
        return lerpFloat(from, to, chance(0, ++*draws));
    });
}

void Description::bindPictures() {
    constexpr int kLargestSide = 4096;
    m_lua.bind("beginPicture", [this](int width, int height) {
        if (std::min(width, height) < 1 || std::max(width, height) > kLargestSide)
            fail("a picture has an impossible size");
        m_picture = Image(width, height);
    });
    m_lua.bind("setPixel", [this](int x, int y, float red, float green, float blue, float alpha) {
        if (x < 0 || y < 0 || x >= m_picture.width() || y >= m_picture.height())
            fail("a pixel lies outside its picture");
        m_picture.set(x, y, {red, green, blue, alpha});
    });
}

void Description::bindFiles() {
    const auto add = [this](const std::string& fileName, std::function<Bytes()> make) {
        // Pictures, texts and simple meshes all pass through this check.
        if (!FilePath::IsPlainFileName(fileName))
            fail('"' + fileName + "\" is no plain file name");
        addProduct({fileName, std::move(make)});
    };
    m_lua.bind("savePicture", [this, add](std::string fileName) {
        // Copies the picture now, because the script may begin another before the file is made.
        add(fileName, [picture = m_picture] { return writeTarga(picture); });
    });
    m_lua.bind("saveText", [add](std::string fileName, std::string text) {
        add(fileName, [text] { return Bytes(text.begin(), text.end()); });
    });
    bindReader("simpleMesh", [this, add] {
        TriangleGroup mesh;
        // Each point lists x, y, z, u and v, and missing numbers are 0.
        for (int i = 1; m_lua.DoesExist(i); ++i) {
            const auto point = m_lua.Enter(i);
            const auto number = [&](int index) { return m_lua.GetOr(index, 0.0f); };
            mesh.addVertex({.position = {number(1), number(2), number(3)}, .uv = {number(4), number(5)}});
        }
        for (const int corner : m_lua.GetOr("triangles", std::vector<int>())) {
            // Scripts count points from 1 and the mesh from 0, so with four points 1 to 4 become 0
            // to 3.
            if (corner < 1 || corner > std::ssize(mesh.vertices))
                fail("a triangle names a point that its mesh lacks");
            mesh.indices.push_back(static_cast<std::uint16_t>(corner - 1));
        }
        const std::string fileName = m_lua.GetOr("file", "");
        add(fileName, [=] { return writeSimpleMesh(fileName, mesh); });
    });
}

}  // namespace Assets
