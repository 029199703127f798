/*
 * Lets a test write definition files into the running application and load them by type name.
 * SetUp() starts the application before the test body runs, so what write() and its two wrappers
 * put down later is seen only by a load that comes after it. defineShip() joins both steps, and it
 * takes a fresh name each time so that no earlier definition of the test is met again.
 */
#pragma once

#include "Assets/Formats/ModelData.h"
#include "Debug/Debug.h"
#include "Ship/ShipStatic.h"
#include "Support/Game/TestApp.h"

#include <algorithm>
#include <gmock/gmock.h>

// The statement must throw a FatalError whose message contains the text; another exception, or
// none, fails the test without ending it. A comma outside parentheses in the statement would split
// the macro's arguments.
#define EXPECT_FATAL(statement, text)                                                                                  \
    EXPECT_THAT([&] { statement; }, testing::ThrowsMessage<FatalError>(testing::HasSubstr(text)))

/// The running application, for tests that write definition files and load them.
class DefinitionTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(game.start()) << game.error(); }

    void write(SobType type, const std::string& name, const std::string& extension, std::string_view contents) {
        std::string path = SobStatic::makeKey(type, name) + "/" + name + "." + extension;
        // A backslash is no separator in a POSIX path, so any in the key become slashes before the
        // file is written.
        std::ranges::replace(path, '\\', '/');
        game.writeData(path, contents);
    }

    void writeModel(const std::string& shipName, const Assets::Bytes& bytes) {
        write(SobType::Ship, shipName, "vkm", std::string(bytes.begin(), bytes.end()));
    }

    /// The statements know the type as `ship`.
    void writeShip(const std::string& name, const std::string& statements) {
        write(SobType::Ship, name, "ship", "ship = StartShipConfig()\n" + statements);
    }

    /// Loads a type of a new name. Throws when that fails.
    ShipStatic& defineShip(const std::string& statements) {
        // The count rises before the load, so a definition that fails uses up its name too: if
        // "Type1" does not load, the next is "Type2".
        const std::string name = "Type" + std::to_string(++m_defined);
        writeShip(name, statements);
        ShipStatic* type = ShipStatic::find(name);
        return type ? *type : throw std::runtime_error("does not load: " + statements);
    }

    /// One triangle on a root joint.
    static Assets::ModelData tinyModel() {
        Assets::TriangleGroup triangle;
        for (const vector3& corner : {vector3{0, 0, 10}, vector3{4, 0, 10}, vector3{0, 4, 10}})
            triangle.indices.push_back(triangle.addVertex({.position = corner}));

        Assets::ModelData model;
        model.mesh.materials.push_back({.shader = "default"});
        model.mesh.subMeshes.push_back({"Hull", "Root", {{triangle}}});
        model.joints.push_back({.name = "Root"});
        // The triangle lies flat at z = 10, so the box reaches 2 to either side of it to have some
        // depth.
        model.bounds = {{0, 0, 8}, {4, 4, 12}};
        return model;
    }

    TestApp game;

private:
    int m_defined = 0;
};
