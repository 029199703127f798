#include "SimVis/Graphics/ShipRender.h"

#include "BattleScar/BattleScarManager.h"
#include "Command/Dock/DockCommand.h"
#include "Command/Dock/DockPath.h"
#include "Command/Dock/LaunchCommand.h"
#include "Lumenor/RenderScope.h"
#include "MainUI/ATI.h"
#include "Objects/Core/Light/HyperspacePlane.h"
#include "Objects/Core/Light/LightManager.h"
#include "Objects/Core/Light/ShadowManager.h"
#include "Objects/Core/gfxOptionsManager.h"
#include "Objects/Mesh/MeshBatcher.h"
#include "Objects/Mesh/MeshInstance.h"
#include "Objects/StateBlock/StateBlockManager.h"
#include "Objects/StateBlock/StateVariableInstance.h"
#include "Objects/Texture/RenderTexture.h"
#include "Platform/CmdLine.h"
#include "Rules/Subsystems/HardPoint.h"
#include "Rules/Subsystems/HardPointManager.h"
#include "Rules/Subsystems/SubSystem.h"
#include "Rules/Subsystems/SubSystemStatic.h"
#include "Rules/TeamColour.h"
#include "Ship/Hold/DockPathStatic.h"
#include "Ship/Ship.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/DetailScaler.h"
#include "SimVis/GameRender.h"
#include "SimVis/HyperspaceWindow.h"
#include "SimVis/RenderAnim/MeshRenderProxy.h"
#include "SimVis/RenderModelVis.h"
#include "SimVis/ScreenSize.h"
#include "SimVis/ShipVis.h"
#include "SimVis/TeamColourTextures.h"
#include "SimVis/View/DrawnPose.h"
#include "SimVis/View/SobDrawing.h"
#include "SimVis/View/SobViewState.h"
#include "SimVis/View/SobWithMeshDrawing.h"
#include "SimVis/View/Viewer.h"
#include "Sob/Animation/MeshAnimatorList.h"
#include "Sob/Static/SobWithMeshStatic.h"
#include "Sound/SoundManager.h"
#include "Squadron/Squadron.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr unsigned kSceneLights = 3;
constexpr unsigned kMostLights = 8;
constexpr int kShadowUnit = 3;

const rndTable& gl() {
    return *Core::getTable();
}

unsigned lightUp(const Sob& sob, unsigned flags) {
    return LightManager::i()->executeLights(gl(), flags, kMostLights, kMostLights - kSceneLights,
                                            getInterpolatedPosition(sob));
}

/// Draws with another shader in place of every model's own, for as long as it lives.
class ScopedOverride {
public:
    explicit ScopedOverride(CompoundStateBlock* block) { StateBlockManager::i()->setOverrideBlock(block); }
    ScopedOverride(const ScopedOverride&) = delete;
    ~ScopedOverride() { StateBlockManager::i()->clearOverrideBlock(); }
};

/// The keys of the shader values that every model drawn here sets, looked up by name once for a pass over many.
struct ShaderKeys {
    std::uint32_t teamBase = 0;
    std::uint32_t teamStripe = 0;
    std::uint32_t badge = 0;
    std::uint32_t fogColour = 0;
    std::uint32_t shadowColour = 0;
    std::uint32_t weight = 0;

    static ShaderKeys find() {
        StateBlockManager& shaders = *StateBlockManager::i();
        return {.teamBase = shaders.getVariableKey("$teambase"),
                .teamStripe = shaders.getVariableKey("$teamstripe"),
                .badge = shaders.getVariableKey("$badge"),
                .fogColour = shaders.getVariableKey("$fogColour"),
                .shadowColour = shaders.getVariableKey("$shadowColour"),
                .weight = shaders.getVariableKey("$weight")};
    }
};

void setShaderValues(SobWithMesh& sob, const ShaderKeys& keys) {
    const MeshInstance& mesh = *sob.getMeshInstance();
    const TeamColour& team = getTeamColour(sob);
    const float throttle = getMainEngineOutput(sob);
    const std::pair<std::uint32_t, StateValue> values[] = {
        {keys.teamBase, team.getBaseColour()},
        {keys.teamStripe, team.getStripeColour()},
        {keys.badge, getBadgeTexture(team)},
        {keys.fogColour, getFogTint(sob)},
        {keys.shadowColour, ShadowManager::i()->getLevelShadowColour()},
        {keys.weight, vector4(throttle, throttle, throttle, throttle)},
    };
    for (unsigned material = 0; material < mesh.getNumBlockInstances(); ++material) {
        StateVariableInstance* variables = mesh.getVariable(material);
        for (const auto& [key, value] : values) {
            if (variables)
                variables->setVariable(key, value);
        }
    }
}

void drawPosed(SobWithMesh& sob, MeshRenderProxy& sink, const matrix4& transform, const Sob& leader,
               const ShaderKeys& keys, StateBlock_Type set) {
    const DetailScaler& scaler = *DetailScaler::instance();
    MeshInstance& mesh = *sob.getMeshInstance();
    mesh.setCurrentBlockSet(set);
    setShaderValues(sob, keys);
    viewOf(sob).lastRenderFrame = GameRender::getFrameNumber();
    renderPosed(sob.getMeshAnimation(), {sink, mesh, transform, viewOf(leader).lod, DetailScaler::getOpacity(leader),
                                         scaler.getGoblinFade(leader), getFogTint(sob)});
    mesh.setCurrentBlockSet(StateBlock_Type::Base);
}

void drawShip(Ship& ship, MeshRenderProxy& sink, const ShaderKeys& keys, StateBlock_Type set = StateBlock_Type::Base) {
    const matrix4 transform = getRenderTransform(ship);
    drawPosed(ship, sink, transform, ship, keys, set);
    for (const auto& hardPoint : ship.getHardPointManager().getHardPoints()) {
        SubSystem* module = hardPoint->getSubSystem();
        if (!module || module->isHidden() || !static_cast<const SubSystemStatic&>(module->getSobStatic()).visible)
            continue;
        // Placed on the hull as it is drawn, which is between two steps and perhaps enlarged.
        const matrix3 toShip = ship.getOrientation().transposed();
        const matrix4 mount = matrix4::fromMatrix3(toShip * module->getOrientation(),
                                                   toShip * (module->getPosition() - ship.getPosition()));
        drawPosed(*module, sink, transform * mount, ship, keys, set);
    }
}

void drawDirectly(Ship& ship, StateBlock_Type set = StateBlock_Type::Base) {
    DirectMeshRender direct;
    drawShip(ship, direct, ShaderKeys::find(), set);
}

/// A pass of its own shader, such as the depth of a shadow caster. Without that shader (its file missing, or defining
/// no such block) the pass draws nothing, rather than the ship as it looks.
void drawWithShader(Ship& ship, CompoundStateBlock* shader) {
    if (!shader)
        return;
    const ScopedOverride pass(shader);
    drawDirectly(ship);
}

/// The plane beyond which a jumping ship has vanished, or has yet to appear.
std::optional<vector4> hyperspacePlane(const Ship& ship) {
    const std::optional<matrix4> window = static_cast<const ShipVis*>(ship.getSobVis())->getHyperspaceWindow();
    if (!window || !ship.getSquadron() || CmdLine::Exist("noHSClip"))
        return std::nullopt;
    const vector3 normal = window->forward().withLength(ship.getSquadron()->isHyperspaceEntering() ? -1.0f : 1.0f);
    return vector4(normal, -dot(normal, window->translation()));
}

}  // namespace

// Facing the point before the clip point on the way in, and the point after it on the way out.
std::optional<vector4> ShipRender::getDockClipPlane(const Ship& ship) {
    const Command* command = ship.getSquadron() ? ship.getSquadron()->getActiveCommand() : nullptr;
    const HoldCommand* hold = nullptr;
    bool docking = false;
    if (command && command->getType() == CommandType::Dock) {
        const auto& dock = static_cast<const DockCommand&>(*command);
        docking = true;
        hold = dock.getState() == DockState::DockFormations ? &dock : nullptr;
    } else if (command && command->getType() == CommandType::Launch) {
        hold = static_cast<const LaunchCommand*>(command);
    }
    const DockPath* path = hold ? hold->getDockPath() : nullptr;
    const Ship* carrier = hold ? hold->getCarrier() : nullptr;
    if (!path || !carrier || path->getStatic().isLatchPath)
        return std::nullopt;
    const std::vector<DockPathPointStatic>& points = path->getStatic().points;
    const std::int64_t clip = path->getStatic().clipPointIndex;
    const std::int64_t toward = docking ? clip - 1 : clip + 1;
    const auto isPoint = [&](std::int64_t index) { return index >= 0 && index < std::ssize(points); };
    if (points.size() < 2 || !isPoint(clip) || !isPoint(toward))
        return std::nullopt;
    const matrix4 frame = getSobRenderTransform(*carrier);
    const vector3 point = frame * points[clip].position;
    const vector3 normal = (frame * points[toward].position - point).normalized();
    return vector4(normal, -dot(normal, point));
}

namespace {

ShipRender::Counts s_counts;

bool castsShadow(const Ship& ship) {
    return gfxOptionsManager::i()->getNumShadows() > 0 && ship.getSobStatic().canHaveShadows && viewOf(ship).lod == 0 &&
           DetailScaler::getOpacity(ship) == 1.0f;
}

/// The share of the screen's height that the ship's radius covers as it is drawn; nothing while the eye is inside it.
/// A screen that shows only a part of the view, as each piece of a poster screenshot does, shows the ship larger.
std::optional<float> screenShare(const Ship& ship, const Camera& camera) {
    const float radius = (1.0f + viewOf(ship).currentNlips) * ship.getBoundingRadius();
    const float distance = viewOf(ship).distanceToCamera;
    const float shown = camera.getViewport().y1 - camera.getViewport().y0;
    if (radius <= 0.0f || distance <= radius || shown <= 0.0f)
        return std::nullopt;
    return radius / (2.0f * distance * std::tan(0.5f * degToRad(camera.getFieldOfView())) * shown);
}

/// Each ship under the key light alone, which its own hull hides from parts of it. The depths that the light sees
/// of many ships share one shadow target, each in a square sized to how large the ship shows, so that a small ship
/// costs no clear and no full target of its own; they are lit when the target is full, and at the end.
class ShadowCasts {
public:
    explicit ShadowCasts(const Camera& camera)
        : m_camera(camera), m_map(RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Shadow)),
          m_shared(!CmdLine::Exist("noShadowBatch")) {
        if (m_map && !m_map->GetSize(m_size))
            m_map = nullptr;
    }
    ShadowCasts(const ShadowCasts&) = delete;
    ShadowCasts& operator=(const ShadowCasts&) = delete;

    /// The ship's depths into a free square of the target. False, and nothing drawn, when it cannot cast.
    bool cast(Ship& ship);
    /// Draws each ship that cast, shadowed by its own depths, then under its other lights; the target is free again.
    void receive();

private:
    struct Cast {
        Ship* ship = nullptr;
        matrix4 lightView;
        float radius = 0.0f;
        ShadowTile tile;
    };

    float scaleFor(const Ship& ship) const;
    std::optional<ShadowTile> place(float scale) const;
    bool isFree(const ShadowTile& tile) const;

    static constexpr float kFieldOfView = 84.0f;    // degrees: just holds a sphere from one and a half radii away
    static constexpr float kTexelsPerPixel = 4.0f;  // across a square, for each pixel of the ship's radius

    const Camera& m_camera;
    RenderTexture* m_map = nullptr;
    vector2 m_size;
    bool m_shared = true;
    std::vector<Cast> m_casts;
};

// A ship too large for two squares across, or one whose size on the screen is unknown, takes the whole target.
float ShadowCasts::scaleFor(const Ship& ship) const {
    const std::optional<float> share = screenShare(ship, m_camera);
    if (!m_shared || !share)
        return 1.0f;
    const float across = std::floor(m_size.x / (*share * static_cast<float>(getScreenHeight()) * kTexelsPerPixel));
    return across > 1.0f ? 1.0f / across : 1.0f;
}

bool ShadowCasts::isFree(const ShadowTile& tile) const {
    constexpr float kSlack = 1e-4f;  // the sums of many thirds or sevenths do not quite meet
    const auto overlaps = [&](float start, float side, float otherStart, float otherSide) {
        return start < otherStart + otherSide - kSlack && otherStart < start + side - kSlack;
    };
    return tile.offset.x + tile.scale <= 1.0f + kSlack && tile.offset.y + tile.scale <= 1.0f + kSlack &&
           std::ranges::none_of(m_casts, [&](const Cast& cast) {
               return overlaps(tile.offset.x, tile.scale, cast.tile.offset.x, cast.tile.scale) &&
                      overlaps(tile.offset.y, tile.scale, cast.tile.offset.y, cast.tile.scale);
           });
}

// Along the row of the last square, else the first free place on a row below it; the ships come larger first.
std::optional<ShadowTile> ShadowCasts::place(float scale) const {
    if (m_casts.empty())
        return ShadowTile{.scale = scale, .offset = {}};
    if (scale >= 1.0f)
        return std::nullopt;
    const ShadowTile& last = m_casts.back().tile;
    if (const ShadowTile next{scale, {last.offset.x + last.scale, last.offset.y}}; isFree(next))
        return next;
    for (float v = last.offset.y + last.scale; v + scale <= 1.0f + 1e-4f; v += scale) {
        for (float u = 0.0f; u + scale <= 1.0f + 1e-4f; u += scale) {
            if (const ShadowTile free{scale, {u, v}}; isFree(free))
                return free;
        }
    }
    return std::nullopt;
}

bool ShadowCasts::cast(Ship& ship) {
    LightHandle key;
    if (!m_map || !LightManager::i()->getLights(LightFlag::Key, {&key, 1}, getInterpolatedPosition(ship)))
        return false;
    const float scale = scaleFor(ship);
    std::optional<ShadowTile> tile = place(scale);
    if (!tile) {
        receive();
        tile = place(scale);
    }

    const float radius = (1.0f + viewOf(ship).currentNlips) * ship.getBoundingRadius();
    const vector3 towardsLight = key.getLightPtr()->m_position.normalized();
    const vector3 centre = getRenderTransform(ship) * ship.getSobStatic().getBoundingSphere().xyz();
    const matrix4 lightView =
        matrix4::fromMatrix3(orientationFromHeading(towardsLight), centre + towardsLight * (1.5f * radius)).inverted();
    const auto pixel = [](float share, float extent) { return static_cast<int>(share * extent + 0.5f); };
    const int left = pixel(tile->offset.x, m_size.x), bottom = pixel(tile->offset.y, m_size.y);

    m_map->Apply();
    if (m_casts.empty())
        gl().clear(ClearFlag::Depth);
    gl().setViewport({left, bottom, pixel(tile->offset.x + tile->scale, m_size.x) - left,
                      pixel(tile->offset.y + tile->scale, m_size.y) - bottom});
    {
        const ScopedMatrix projection(gl(), MatrixMode::Projection);
        gl().loadMatrix(perspectiveFromFieldOfView(kFieldOfView, 1.0f, 0.5f * radius, 3.0f * radius));
        const ScopedMatrix view(gl());
        gl().loadMatrix(lightView);
        gl().setPolygonOffset(2.0f, 0.0f);
        gl().setCullFace(CullMode::Front);
        drawWithShader(ship, GameRender::blocks().shadowDepth);
        gl().setCullFace(CullMode::Back);
    }
    m_map->Unapply();
    m_casts.push_back({&ship, lightView, radius, *tile});
    return true;
}

void ShadowCasts::receive() {
    constexpr vector2 kSampleOffsets[] = {{-0.7f, -0.9f}, {0.9f, -0.7f}, {0.7f, 0.9f}, {-0.9f, 0.7f}};  // texels
    if (m_casts.empty())
        return;
    for (int i = 0; i < std::ssize(kSampleOffsets); ++i)
        gl().setProgramEnv(ProgramTarget::Fragment, i,
                           {kSampleOffsets[i].x / m_size.x, kSampleOffsets[i].y / m_size.y, 0, 0});
    for (const Cast& cast : m_casts) {
        lightUp(*cast.ship, LightFlag::Key);
        m_map->StartShadow(cast.lightView, kFieldOfView, 1.0f, 0.5f * cast.radius, 3.0f * cast.radius, kShadowUnit,
                           cast.tile);
        drawDirectly(*cast.ship, StateBlock_Type::Light);
        m_map->EndShadow();
        gl().setActiveTexture(0);
        lightUp(*cast.ship, LightFlag::All & ~LightFlag::Key);
        drawDirectly(*cast.ship, StateBlock_Type::AdditiveLight);
    }
    m_casts.clear();
}

/// The hulls where their windows cut them, drawn off screen from in front of each window, side by side in the cells
/// of one surface, and then laid on their windows together: a surface switch and a clear for many ships, not each.
class WindowCuts {
public:
    WindowCuts()
        : m_target(RenderTextureManager::i()->getRenderTexture(RenderTextureManager::PBufferID::Hyperspace)),
          m_cellsPerRow(std::max(gfxOptionsManager::i()->getHSBatchLevel(), 1u)) {}
    WindowCuts(const WindowCuts&) = delete;
    WindowCuts& operator=(const WindowCuts&) = delete;

    /// Into the next free cell; nothing when there is no surface for it.
    void draw(Ship& ship, const matrix4& window, const vector2& halfSize);
    bool full() const { return m_cells.size() >= std::size_t{m_cellsPerRow} * m_cellsPerRow; }
    /// The glow of each cut on the plane of its window, the farthest first, and the cells free again.
    void layOnWindows();

private:
    struct Cell {
        matrix4 window;
        vector2 halfSize;
        float distance = 0.0f;
        unsigned index = 0;
    };

    RenderTexture* m_target = nullptr;
    unsigned m_cellsPerRow = 1;
    std::vector<Cell> m_cells;
};

void WindowCuts::draw(Ship& ship, const matrix4& window, const vector2& halfSize) {
    vector2 size;
    if (!m_target || !m_target->GetSize(size) || gfxOptionsManager::i()->doUglyHSEffect() || halfSize.x <= 0.0f ||
        halfSize.y <= 0.0f)
        return;
    const float radius = (1.0f + viewOf(ship).currentNlips) * ship.getBoundingRadius();
    const float away = 1.5f * (2.0f + viewOf(ship).currentNlips) * radius;
    const vector3 axis = window.forward().normalized();
    const vector3 centre = window.translation();
    const matrix3 facing = matrix3::fromColumns(window.right().normalized(), window.up().normalized(), axis);
    const unsigned index = static_cast<unsigned>(m_cells.size());
    // The edges of the cells fall where the plane's texture coordinates put them, a pixel at most from it.
    const auto edge = [&](unsigned line, float extent) {
        return static_cast<int>(static_cast<float>(line) * extent / static_cast<float>(m_cellsPerRow));
    };
    const unsigned column = index % m_cellsPerRow, row = index / m_cellsPerRow;
    const PixelRect cell{edge(column, size.x), edge(row, size.y), edge(column + 1, size.x) - edge(column, size.x),
                         edge(row + 1, size.y) - edge(row, size.y)};
    if (cell.width <= 0 || cell.height <= 0)
        return;  // a batch level beyond the surface's pixels

    m_target->Apply();
    if (index == 0) {
        gl().setClearColour({0, 0, 0, 0});
        gl().clear(ClearFlag::Colour | ClearFlag::Depth);
        gl().setClearColour({0, 0, 0, 1});
    }
    gl().setViewport(cell);
    {
        const ScopedMatrix projection(gl(), MatrixMode::Projection);
        gl().loadIdentity();
        gl().ortho(-halfSize.x, halfSize.x, -halfSize.y, halfSize.y, 0.0f, away + 2.0f * radius);
        const ScopedMatrix view(gl());
        gl().loadMatrix(matrix4::fromMatrix3(facing, centre + axis * away).inverted());
        const ScopedState clipping(gl(), RenderState::ClipPlane0, true);
        // Beyond the window, the far side of the hull shows white through the cut; before it, a faint outline.
        gl().setClipPlane(vector4(-axis, dot(axis, centre)));
        drawWithShader(ship, GameRender::blocks().shadowHyperspaceA);
        gl().setClipPlane(vector4(axis, -dot(axis, centre)));
        drawWithShader(ship, GameRender::blocks().shadowHyperspaceB);
    }
    m_target->Unapply();
    m_cells.push_back({window, halfSize, viewOf(ship).distanceToCamera, index});
}

void WindowCuts::layOnWindows() {
    constexpr int kBlur = 1;
    const CompoundStateBlock* glow = GameRender::blocks().hyperspacePlaneTextured;
    if (m_cells.empty() || !glow) {
        m_cells.clear();
        return;
    }
    // Each glow blends over what lies behind it, so the nearer ones go over the farther.
    std::ranges::stable_sort(m_cells, std::greater(), &Cell::distance);
    gl().setState(RenderState::ClipPlane0, false);
    gl().setActiveTexture(0);
    m_target->Bind(PBufferTexture::Colour);
    gl().setPolygonOffset(-1.1f, 0.0f);
    for (const Cell& cell : m_cells)
        drawHyperspacePlane(gl(), glow, cell.halfSize, cell.window, kBlur, kBlur, cell.index, m_cellsPerRow);
    m_target->Unbind(PBufferTexture::Colour);
    m_cells.clear();
}

void drawAlone(Ship& ship, WindowCuts& cuts) {
    const std::optional<vector4> gate = hyperspacePlane(ship);
    const std::optional<vector4> plane = gate ? gate : ShipRender::getDockClipPlane(ship);
    const std::optional<matrix4> window = static_cast<const ShipVis*>(ship.getSobVis())->getHyperspaceWindow();
    const HyperspaceWindow size = HyperspaceWindow::of(ship);
    const vector2 halfSize{size.width, size.height};
    if (gate && window && !CmdLine::Exist("noHSRender"))
        cuts.draw(ship, *window, halfSize);
    const ScopedState clipping(gl(), RenderState::ClipPlane0, plane.has_value());
    if (plane)
        gl().setClipPlane(*plane);
    if (gate)
        drawWithShader(ship, GameRender::blocks().backfacingWhite);  // the inside, white through the cut
    else if (DetailScaler::getOpacity(ship) < 1.0f)
        drawWithShader(ship, GameRender::blocks().depthFill);  // only the nearest surface shows through the fade

    lightUp(ship, LightFlag::All);
    drawDirectly(ship);
}

/// Draws the ships that shadow themselves, and moves them to the end of the list. Where they start there.
std::vector<Ship*>::iterator drawShadowed(std::vector<Ship*>& alone, const Camera& camera) {
    const auto unclipped = [](const Ship* ship) {
        return castsShadow(*ship) && !hyperspacePlane(*ship) && !ShipRender::getDockClipPlane(*ship);
    };
    std::vector<Ship*> casters;
    std::ranges::copy_if(alone, std::back_inserter(casters), unclipped);
    if (casters.empty())
        return alone.end();
    // Larger first, so that the squares fill the target along rows; those of unknown size after them.
    const auto order = [&](const Ship* ship) {
        const std::optional<float> share = screenShare(*ship, camera);
        return std::pair(share.has_value(), share ? *share : viewOf(*ship).distanceToCamera);
    };
    std::ranges::stable_sort(casters, std::greater(), order);

    const ScopedState whole(gl(), RenderState::ClipPlane0, false);
    ShadowCasts shadows(camera);
    std::vector<Ship*> cast;
    for (Ship* ship : casters) {
        if (shadows.cast(*ship))
            cast.push_back(ship);
    }
    shadows.receive();
    std::ranges::sort(cast);
    return std::stable_partition(alone.begin(), alone.end(),
                                 [&](Ship* ship) { return !std::ranges::binary_search(cast, ship); });
}

bool needsOwnDrawing(const Ship& ship) {
    return DetailScaler::getOpacity(ship) < 1.0f || ship.getRenderModelVis()->hasHyperspaceWindow() ||
           ShipRender::getDockClipPlane(ship) || castsShadow(ship) ||
           LightManager::i()->findActiveLights(getInterpolatedPosition(ship)).size() > kSceneLights;
}

}  // namespace

void ShipRender::drawBattleScars(const Camera& camera) {
    if (BattleScarManager* scars = BattleScarManager::instance())
        scars->render(camera);
}

void ShipRender::drawHyperspaceBattleScars(const Camera& camera) {
    if (!BattleScarManager::instance())
        return;
    for (Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        Ship& ship = *sob->asShip();
        const std::optional<vector4> plane = hyperspacePlane(ship);
        RenderModelVis* visual = ship.getRenderModelVis();
        if (!plane || !visual || getRenderMode(ship, camera) != RenderMode::Mesh)
            continue;
        gl().setClipPlane(*plane);
        visual->getScars().drawInWindow(camera, visual->getFade());
    }
}

const ShipRender::Counts& ShipRender::lastCounts() {
    return s_counts;
}

void ShipRender::drawModel(SobWithMesh& sob, MeshRenderProxy& sink) {
    viewOf(sob).lod = DetailScaler::instance()->getLOD(sob);
    drawPosed(sob, sink, getRenderTransform(sob), sob, ShaderKeys::find(), StateBlock_Type::Base);
}

void ShipRender::drawShips(const Camera& camera) {
    std::vector<Ship*> alone;
    const Ship* nearest = nullptr;
    s_counts = {};
    BatchMeshRender batch;
    MeshBatcher::Instance()->StartBatch();
    const ATI::RelationColours relations = ATI::getRelationColours();  // the same for every dot of the frame
    const ShaderKeys keys = ShaderKeys::find();
    for (Sob* sob : Viewer::instance()->getVisibleTypeList(SobType::Ship)) {
        Ship& ship = *sob->asShip();
        const RenderMode mode = getRenderMode(ship, camera);
        if (mode == RenderMode::Dot)
            drawAsDot(ship, getRelationColour(ship, relations.friendly, relations.allied, relations.enemy),
                      ship.getMeshStatic().pixelSize);
        if (mode != RenderMode::Mesh || DetailScaler::getOpacity(ship) <= 0.0f)
            continue;

        if (!nearest || viewOf(ship).distanceToCamera < viewOf(*nearest).distanceToCamera)
            nearest = &ship;
        viewOf(ship).lod = DetailScaler::instance()->getLOD(ship);
        if (needsOwnDrawing(ship)) {
            alone.push_back(&ship);
        } else {
            drawShip(ship, batch, keys);
            ++s_counts.batched;
        }
    }
    s_counts.direct = static_cast<int>(alone.size());
    LightManager::i()->executeLights(gl(), LightFlag::Scene, kSceneLights, 0, {});
    MeshBatcher::Instance()->Render();

    std::ranges::stable_sort(alone, std::greater(), [](const Ship* ship) { return viewOf(*ship).distanceToCamera; });
    const auto shadowed = drawShadowed(alone, camera);
    s_counts.shadows = static_cast<int>(std::distance(shadowed, alone.end()));
    alone.erase(shadowed, alone.end());
    WindowCuts cuts;
    for (Ship* ship : alone) {
        drawAlone(*ship, cuts);
        if (cuts.full())
            cuts.layOnWindows();
    }
    cuts.layOnWindows();
    if (nearest)
        SoundManager::instance()->reportNearestShip(viewOf(*nearest).distanceToCamera, nearest->isInCombat());
}
