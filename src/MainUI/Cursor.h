#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string_view>

class Texture;
enum class CursorHandle : std::uint32_t;

/// The mouse pointer, in the shape that the interface chooses: one per command mode, four edge-scroll arrows and a few
/// special ones. For the whole run it is either a hardware cursor, which the desktop shows from the shape's cursor
/// file, or a software cursor, which the game draws from the shape's picture at the end of every frame; the option
/// "hardwareCursor" chooses the first.
///
/// Each shape has three files under "data:UI/Cursors/", named by its stem: ".cur" (the desktop's cursor, which must
/// exist), ".tga" (the picture, which must exist) and ".hotspot" (optional lines " X = n" and " Y = n", in pixels of
/// the picture; the last of each counts).
class Cursor {
public:
    /// Shape ids, as the main screen picks them by command mode and edge-scroll direction.
    enum Shape : std::int32_t {
        Normal = 0,
        Attack = 1,
        ForceAttack = 2,
        Add = 3,
        Eye = 4,
        Shield = 5,
        Support = 6,
        Dock = 7,
        Cloak = 8,
        Mine = 9,
        Waypoint = 10,
        Resource = 11,
        NormalInGame = 12,
        RelativeMove = 13,
        Hand = 14,
        Capture = 15,
        Hyperspace = 16,
        FormHyperspaceGate = 17,
        SpecialAttack = 18,
        RallyPoint = 19,
        DefenseField = 20,
        MoveAttack = 21,
        Military = 22,
        Salvage = 23,
        EdgeLeft = 24,
        EdgeRight = 25,
        EdgeUp = 26,
        EdgeDown = 27,
    };

    /// The stem of each shape's files, in loading order.
    static constexpr std::pair<Shape, std::string_view> kShapeFiles[] = {
        {Normal, "normal"},
        {Attack, "attack"},
        {ForceAttack, "forceattack"},
        {Add, "add"},
        {Eye, "eye"},
        {Shield, "shield"},
        {Support, "support"},
        {Dock, "dock"},
        {Cloak, "cloak"},
        {Mine, "mine"},
        {Waypoint, "Waypoint"},
        {Resource, "Resource"},
        {NormalInGame, "normal"},
        {RelativeMove, "RelativeMove"},
        {Hand, "Hand"},
        {Capture, "Capture"},
        {Hyperspace, "Hyperspace"},
        {FormHyperspaceGate, "FormHyperspaceGate"},
        {SpecialAttack, "forceattack"},
        {RallyPoint, "rallypoint"},
        {DefenseField, "defenseField"},
        {MoveAttack, "MoveAttack"},
        {Military, "Military"},
        {Salvage, "Salvage"},
        {EdgeLeft, "CursorLeft"},
        {EdgeRight, "CursorRight"},
        {EdgeUp, "CursorUp"},
        {EdgeDown, "CursorDown"},
    };
    static constexpr std::string_view kFolder = "data:UI/Cursors/";

    /// The cursor's size: a share of the screen's width, and of its height before the aspect ratio.
    static constexpr float kDefaultWidth = 0.02f;
    static constexpr float kDefaultHeight = 0.04f;

    /// In window units, y upward: the pointer's position and the size of the drawn shape.
    struct Rect {
        float x = 0.0f;
        float y = 0.0f;
        float width = 0.0f;
        float height = 0.0f;
    };

    /// Loads every shape; a shape that fails fails the start.
    static bool startup();
    static bool shutdown();
    static Cursor* instance();

    explicit Cursor(bool hardware);
    Cursor(const Cursor&) = delete;
    Cursor& operator=(const Cursor&) = delete;
    ~Cursor();

    /// A shape that was never loaded draws nothing.
    void setType(std::int32_t shape);
    std::int32_t getType() const { return m_current; }
    /// Returns the previous setting.
    bool setVisible(bool visible);
    bool isVisible() const { return m_visible; }
    /// Nothing while hidden.
    std::optional<Rect> getRect();
    /// The height is multiplied by the window's aspect ratio.
    void setSize(float width, float height);
    void draw();

    /// Reads the shape's three files; false, with a warning that names the file, when one that must exist fails.
    bool loadShape(Shape shape, std::string_view stem);
    /// The hot spot of a loaded shape, in pixels of its picture.
    std::optional<std::pair<int, int>> getHotSpot(std::int32_t shape) const;

    /// Applies the lines of a hot-spot file to x and y.
    static void readHotSpot(std::string_view text, int& x, int& y);

private:
    struct ShapeData {
        Texture* texture = nullptr;  // one reference, released at the end
        CursorHandle handle{};
        int hotSpotX = 0;
        int hotSpotY = 0;
    };

    static bool isInsideWindow(float x, float y);

    std::map<std::int32_t, ShapeData> m_shapes;
    Rect m_rect;
    bool m_visible = true;
    std::int32_t m_current = Normal;
    bool m_hardware = false;
};
