/*
 * Merges nearby ships and resources into spheres for the sensors view, gives them styles from a
 * Lua file, draws them and scores the fights among them. A frame runs in a fixed order: rebuild
 * groups the objects and sorts the blobs, update projects them and picks their styles and fade
 * range, and only then can targets be registered and the blobs drawn. The styles and the current
 * list live in one static record, and blobs point into its style map. A fight is found by running
 * the same grouping again on a temporary list with another radius rule.
 */
#include "MainUI/SensorsBlobs.h"

#include "Command/Attack/AttackCommand.h"
#include "Lumenor/RenderScope.h"
#include "MainUI/ATI.h"
#include "MainUI/PingManager.h"
#include "MainUI/TacticalOverlay.h"
#include "MainUI/UISelection.h"
#include "Objects/Texture/Font/FontSystem.h"
#include "Rules/Players/AllianceManager.h"
#include "Rules/Players/Player.h"
#include "Rules/Players/ResourceUnits.h"
#include "Scriptory/Scriptory.h"
#include "Ship/Ship.h"
#include "Ship/ShipStatic.h"
#include "Sim/CommandType.h"
#include "Sim/GameEventSys.h"
#include "Sim/GameEvents.h"
#include "Sim/Universe.h"
#include "SimVis/Camera/Camera.h"
#include "SimVis/Graphics/OutlineCircleList.h"
#include "SimVis/View/DrawnPose.h"
#include "Sob/Resource/Resource.h"
#include "Sob/Resource/ResourceStatic.h"
#include "Sob/Visibility.h"
#include "Squadron/Squadron.h"
#include "Util/CheckedFormat.h"
#include "Util/WideText.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <unordered_map>

namespace {

constexpr std::array<ATIKeywords::Keyword, 10> kKeywords{{
    {"BVF_ResourceTO", BVF::ResourceTO},
    {"BVF_FriendlyTO", BVF::FriendlyTO},
    {"BVF_EnemyTO", BVF::EnemyTO},
    {"BVF_BlobName", BVF::BlobName},
    {"BVF_MouseOver", BVF::MouseOver},
    {"BVF_MouseOverFoot", BVF::MouseOverFoot},
    {"BVF_MovementMode", BVF::MovementMode},
    {"BVF_Foreground", BVF::Foreground},
    {"BVF_Inside", BVF::Inside},
    {"BVF_RUCount", BVF::RUCount},
}};

constexpr std::size_t kLongestCount = 100;  // characters of a resource count
// Must exceed the highest slot below, 9. Slots 3 to 6 are not filled here and stay at their
// default.
constexpr std::size_t kBlobParameters = 10;
constexpr int kParamColour = 0, kParamFootColour = 1, kParamFootScale = 2, kParamCount = 7, kParamName = 8,
              kParamNameColour = 9;

// Blobs keep raw pointers to the styles in byName, so whoever clears the map must clear the list
// too, as load and stopModule do. The transparent comparison lets style() search by string_view
// without building a string.
struct Styles {
    std::map<std::string, BlobStyle, std::less<>> byName;
    float nearestBlob = 2.0f;
    float farthestBlob = 0.1f;
    float battleSweepTime = 2.0f;
    SensorsBlobList list;
    const PingTemplate* battlePing = nullptr;
    // The attack command that each ship was last seen fighting under, by ship id: a command met for the first time
    // opens a new engagement. The view's own record; nothing of the step reads it.
    std::map<std::uint32_t, const Command*> knownAttacks;
};
Styles s_styles;

vector4 lerp(const vector4& a, const vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
}

float squaredLength(const vector3& v) {
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

bool isResource(const Sob& sob) {
    return sob.getSobType() == SobType::Asteroid || sob.getSobType() == SobType::Salvage;
}

// Without a local player the index is -1, which must not reach getState; the object then counts as
// state 0.
int visibilityFor(const Sob& sob, int localPlayer) {
    return localPlayer < 0 ? 0 : static_cast<int>(sob.getVisibility().getState(localPlayer));
}

// Adds to the blob's totals, so it may run only once per blob, after merging has settled which
// objects it holds. The name comes from the ship with the highest priority; on a tie the earlier
// ship stays, and a priority of 0 never gives a name.
void countObjects(SensorsBlob& blob, int localPlayer) {
    float bestName = 0.0f;
    for (const Sob* sob : blob.objects) {
        if (!sob)
            continue;
        const int seen = visibilityFor(*sob, localPlayer);
        blob.maxVisibility = std::max(blob.maxVisibility, seen);
        if (const Ship* ship = sob->asShip()) {
            if (sob->getSobStatic().blobNamePriority > bestName) {
                bestName = sob->getSobStatic().blobNamePriority;
                blob.nameShip = sob;
            }
            if (ship->hasFiredRecently())
                blob.flags |= BlobFlag::FiredRecently;
            if (ship->isUnderAttack())
                blob.flags |= BlobFlag::UnderAttack;
            // A ship without an owner falls through to the enemy count.
            const Player* owner = ship->getOwner();
            if (owner && owner->getIndex() == localPlayer)
                ++blob.ownCount;
            else if (owner && AllianceManager::areAllied(owner->getIndex(), localPlayer)) {
                ++blob.alliedCount;
                if (AllianceManager::isSharingVision(owner->getIndex(), localPlayer))
                    blob.flags |= BlobFlag::AlliedVision;
            } else
                ++blob.enemyCount;
            ++blob.shipCount;
        } else if (isResource(*sob)) {
            // Each amount is converted before it is added, so the total is a sum of converted
            // amounts, not the converted sum.
            if (const auto* resource = dynamic_cast<const Resource*>(sob))
                blob.resourceAmount += toWholeRU(resource->getResourceValue());
            ++blob.resourceCount;
            // One such resource is enough to set the flag for the whole blob; drawOverlays shows
            // no count without it.
            if (seen == static_cast<int>(VisibilityState::Seen))
                blob.flags |= BlobFlag::ResourceSeen;
        }
    }
}

std::uint32_t stageFlags() {
    // Read once, so the three flags come from the same settings.
    const std::uint32_t settings = TacticalOverlay::getSettings();
    return (settings & TOSetting::Resources ? BVF::ResourceTO : 0) |
           (settings & TOSetting::Friendly ? BVF::FriendlyTO : 0) | (settings & TOSetting::Enemy ? BVF::EnemyTO : 0);
}

/// A count's size in the default font, which the counts of the starter data use; nothing without fonts.
vector2 countSize(const std::u16string& text) {
    constexpr std::string_view kCountFont = "default";
    FontSystem* fonts = FontSystem::instance();
    if (!fonts)
        return {};
    // The font change below sits between this call and its counterpart with false; a return added
    // in between would leave the pair open.
    fonts->stateSaver(true);
    if (!fonts->setFont(kCountFont))
        fonts->loadBitmapFont(kCountFont);
    const vector2 size = fonts->getPrintSize(text);
    fonts->stateSaver(false);
    return size;
}

/// The blobs draw over the scene without writing depth, and without textures.
struct BlobDrawingState {
    explicit BlobDrawingState(const rndTable& gl)
        : attributes(gl, {}), lighting(gl, RenderState::Lighting, false), texturing(gl, RenderState::Texture0, false),
          depth(gl, false), blend(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha) {}
    // Members are built in this order and destroyed in reverse, so the attributes scope opens
    // first and closes last, around the other four.
    ScopedAttributes attributes;
    ScopedState lighting;
    ScopedState texturing;
    ScopedDepthWrite depth;
    ScopedBlendFactors blend;
};

}  // namespace

// Reads from the table the caller has entered; load holds that scope open during the call.
void BlobStyle::read(Scriptory& config) {
    elements.readCurrent(config);
    config.Get("protrude", protrude);
    config.Get("borderPadding", borderPadding);
    config.Get("clickable", clickable);
    config.Get("bandboxable", bandboxable);
    config.Get("metaSelPriority", metaSelPriority);
    const std::pair<const char*, vector4*> colours[] = {
        {"colourNear", &colourNear},
        {"colourFar", &colourFar},
        {"colourMouseOverNear", &colourMouseOverNear},
        {"colourMouseOverFar", &colourMouseOverFar},
        {"colourFootNear", &colourFootNear},
        {"colourFootFar", &colourFootFar},
        {"colourMouseOverFootNear", &colourMouseOverFootNear},
        {"colourMouseOverFootFar", &colourMouseOverFootFar},
        {"colourEquatorNear", &colourEquatorNear},
        {"colourEquatorFar", &colourEquatorFar},
    };
    for (const auto& [key, value] : colours)
        config.Get(key, *value);
    config.Get("equatorScale", equatorScale);
    config.Get("blobColourCurve", blobColourCurve);
    config.Get("blobInsideRadius", blobInsideRadius);
}

// Grouping

void SensorsBlobList::group(const Camera& camera, int localPlayer, const RadiusRule& radius,
                            std::span<const Selection* const> objectLists, float merge) {
    // Three passes: each object with a positive radius becomes a blob of its own, nearer blobs
    // then absorb others, and the survivors inside the view are counted and appended. Blobs of
    // earlier calls are left alone and never merge with the new ones.
    std::vector<std::unique_ptr<SensorsBlob>> fresh;
    for (const Selection* list : objectLists) {
        if (!list)
            continue;
        for (Sob* sob : *list) {
            if (!sob)
                continue;
            const float r = radius(*sob);
            // Lets the radius rule leave an object out by returning 0. It also keeps 0 free as the
            // mark of an absorbed blob further down.
            if (r <= 0.0f)
                continue;
            auto blob = std::make_unique<SensorsBlob>();
            blob->objects.add(sob);
            blob->position = getInterpolatedPosition(*sob);
            blob->radius = r;
            // Measured from the world's origin, not the camera, so the merging order does not
            // change as the camera moves.
            blob->distance = blob->position.length();
            fresh.push_back(std::move(blob));
        }
    }
    // Stable, so objects at equal distance keep the order of their lists and the grouping comes
    // out the same for the same input.
    std::ranges::stable_sort(fresh, {}, [](const auto& blob) { return blob->distance; });
    // The merge value sets how deep a must lie inside b. For radii 10 and 4, a merge of 0 gives m
    // = 6, so a must fit wholly inside; a merge of 1 gives m = 10, so its centre is enough. The
    // test of m > 0 is needed because squaring would hide a negative reach.
    const auto absorbs = [merge](const SensorsBlob& b, const SensorsBlob& a) {
        const float m = b.radius - (1.0f - merge) * a.radius;
        return m > 0.0f && squaredLength(b.position - a.position) < m * m;
    };
    // A grid of cells as large as the farthest reach finds each blob's candidates among its 27 neighbouring cells;
    // taken in the order of the plain walk over all pairs, they give the same blobs with the same objects in the
    // same order, without the walk's cost in the square of the objects.
    float largest = 0.0f;
    for (const auto& blob : fresh)
        largest = std::max(largest, blob->radius);
    // The reach m never exceeds one cell, which is why the direct neighbours suffice: with two
    // radii of 10 and a merge of 1.5, m is 10 + 5 = 15, and the cell is 10 * 1.5 = 15. The cell is
    // 0 only when there are no blobs, and then nothing divides by it.
    const float cell = largest * std::max(1.0f, merge);  // no seed absorbs from farther than its radius plus this
    // Rounds down rather than towards zero; otherwise the cell at the origin would be twice as
    // wide, with -0.5 and 0.5 both in cell 0.
    const auto cellOf = [cell](float value) { return static_cast<std::int64_t>(std::floor(value / cell)); };
    const auto keyOf = [](std::int64_t x, std::int64_t y, std::int64_t z) {
        constexpr std::int64_t kSpan = 1 << 20;  // cells along an axis, far beyond any world
        // Packs 20 bits per axis into one key; the mask turns cell -1 into 1048575. Cells a whole
        // span apart would share a key, which only adds candidates, since absorbs still tests the
        // real distance.
        return ((x & (kSpan - 1)) * kSpan + (y & (kSpan - 1))) * kSpan + (z & (kSpan - 1));
    };
    std::unordered_map<std::int64_t, std::vector<std::size_t>> cells;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        const vector3& at = fresh[i]->position;
        cells[keyOf(cellOf(at.x), cellOf(at.y), cellOf(at.z))].push_back(i);
    }
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < fresh.size(); ++i) {
        SensorsBlob& b = *fresh[i];
        // Already absorbed, so its objects have moved on and it must not gather more.
        if (b.radius == 0.0f)
            continue;
        candidates.clear();
        const std::int64_t cx = cellOf(b.position.x), cy = cellOf(b.position.y), cz = cellOf(b.position.z);
        for (std::int64_t x = cx - 1; x <= cx + 1; ++x)
            for (std::int64_t y = cy - 1; y <= cy + 1; ++y)
                for (std::int64_t z = cz - 1; z <= cz + 1; ++z)
                    if (const auto found = cells.find(keyOf(x, y, z)); found != cells.end())
                        candidates.insert(candidates.end(), found->second.begin(), found->second.end());
        std::ranges::sort(candidates);
        for (const std::size_t j : candidates) {
            SensorsBlob& a = *fresh[j];
            // A later blob that is larger is left for its own turn: with radius 5 first and 8
            // second, the first skips the second, and the second may then absorb the first. With
            // equal radii the earlier one absorbs.
            if (j == i || a.radius == 0.0f || (j > i && a.radius > b.radius))
                continue;
            if (absorbs(b, a)) {
                // Only marked, because erasing it would shift the indices held in the cells. The
                // absorbing blob keeps its position and radius, and if it is absorbed later, the
                // objects gathered here go along.
                a.radius = 0.0f;
                b.objects.addSelection(a.objects);
            }
        }
    }
    for (auto& blob : fresh) {
        if (blob->radius == 0.0f)
            continue;
        // Kept for the battle sweep, because distance is about to change its meaning.
        blob->originDistance = blob->distance;
        // Taken before the frustum test, so blobs out of view count too and turning the camera
        // does not shift the fade range. It grows over successive calls until clear resets it.
        m_extent = std::max(m_extent, blob->originDistance + blob->radius);
        if (!camera.sphereInFrustum(blob->position, blob->radius))
            continue;
        // From here on this is the squared distance to the camera: enough for sorting, while the
        // fade takes its root.
        blob->distance = squaredLength(blob->position - camera.getEyePosition());
        countObjects(*blob, localPlayer);
        m_blobs.push_back(std::move(blob));
    }
    m_footBlob = nullptr;
}

// The two pointers refer to blobs destroyed here, so they go as well. The sweep clock is left
// running, so rebuilding the list does not restart the battle sweep.
void SensorsBlobList::clear() {
    m_blobs.clear();
    m_mouseOverBlob = nullptr;
    m_footBlob = nullptr;
    m_extent = 0.0f;
}

// Nearest first. The drawing methods rely on this order: bodies go through it backwards, overlays
// forwards.
void SensorsBlobList::sortByDistance() {
    std::ranges::stable_sort(m_blobs, {}, [](const auto& blob) { return blob->distance; });
}

// Run once after each rebuild: it replaces m_extent, the reach of the blobs, with the far end of
// the fade range, so a second call would scale an already scaled value.
void SensorsBlobList::update(float seconds, const Camera& camera, const Selection& mouseOver) {
    // The lower bound keeps the divisions below valid when the file sets the time to 0.
    const float sweep = std::max(s_styles.battleSweepTime, 1e-3f);
    float previous = m_sweepClock;
    m_sweepClock += seconds;
    // The clock wraps one frame after passing the end, so the last band still covers the outermost
    // blobs. With a sweep of 2 and steps of 0.1, a clock of 2.05 becomes 0.15 on the next frame
    // and the band starts again at 0.
    if (previous > sweep) {
        m_sweepClock -= sweep;
        previous = 0.0f;
    }
    const float extent = m_extent;
    // The ring of origin distances that the sweep crosses in this frame. With an extent of 10000
    // and a sweep of 2, moving the clock from 0.5 to 0.6 gives 2500 to 3000.
    const float bandStart = extent * previous / sweep, bandEnd = extent * m_sweepClock / sweep;
    m_nearDistance = extent * s_styles.nearestBlob;
    m_extent = extent * s_styles.farthestBlob;
    // May be negative: factors of 2 and 0.1 on an extent of 10000 run from 20000 to 1000, a range
    // of -19000. Dividing by it still gives 0 at the first end and 1 at the second.
    m_distanceRange = m_extent - m_nearDistance;
    // Equal ends would otherwise divide by zero in the fade.
    if (m_distanceRange == 0.0f)
        m_distanceRange = 1.0f;
    m_mouseOverBlob = nullptr;
    const BlobStyle* resources = SensorsBlobs::style("resources");
    const BlobStyle* friendlies = SensorsBlobs::style("friendlies");
    const BlobStyle* allies = SensorsBlobs::style("allies");
    for (auto& blob : m_blobs) {
        // This projection is what later methods test with isOnScreen. A blob off the screen gets
        // no style, centre or battle check in this pass.
        blob->target.project(blob->position, blob->radius, {}, 0.0f, camera);
        if (!blob->target.isOnScreen())
            continue;
        // If several blobs hold hovered objects, the last one in the list stays.
        if (mouseOver.intersects(blob->objects))
            m_mouseOverBlob = blob.get();
        // The order decides for mixed blobs: resources come before own ships, and those before
        // allies who share vision. A blob that fits none gets no style here.
        if (blob->resourceCount > 0 && resources)
            blob->style = resources;
        else if (blob->ownCount > 0 && friendlies)
            blob->style = friendlies;
        else if ((blob->flags & BlobFlag::AlliedVision) && allies)
            blob->style = allies;
        vector3 centre;
        const float half = getRenderBounds(blob->objects, nullptr, nullptr, &centre);
        blob->centre = centre;
        // Together with the centre this circles the objects as they are drawn; registerTargets
        // uses it for picking, while the blob's own radius is its sensor or resource reach.
        blob->displayRadius = half + (blob->style ? blob->style->borderPadding : 0.0f);
        // The half-open band spreads the costly evaluation over the sweep, so a blob in combat is
        // judged when the sweep passes it and not on every frame.
        if ((blob->flags & (BlobFlag::UnderAttack | BlobFlag::FiredRecently)) && blob->originDistance >= bandStart &&
            blob->originDistance < bandEnd)
            evaluateBattle(*blob, camera);
    }
}

namespace {

/// The objects of a fight around the blob: its own, whoever attacks its ships, and what those that fire aim at.
Selection battleCandidates(const SensorsBlob& blob) {
    Selection candidates(Selection::Untracked);
    for (Sob* sob : blob.objects) {
        candidates.add(sob);
        const Ship* ship = sob ? sob->asShip() : nullptr;
        if (!ship)
            continue;
        for (Sob* attacker : ship->getAttackers())
            candidates.add(attacker);
        const Squadron* squadron = ship->getSquadron();
        // A ship's targets join only if it has fired lately, so an attack order not yet carried
        // out does not pull distant ships in. A missing command gives null, which the cast passes
        // on.
        const auto* attack = ship->hasFiredRecently() && squadron
                                 ? dynamic_cast<const AttackCommand*>(squadron->getCommandOfType(CommandType::Attack))
                                 : nullptr;
        if (attack)
            for (Sob* target : attack->getTargets())
                if (target && target->asShip())
                    candidates.add(target);
    }
    return candidates;
}

/// The value of a fight: above 0 while the local side deals more than it takes.
float battleValue(float taken, float dealt) {
    // The cases with a zero come first to keep the quotient below finite and meaningful; two zeros
    // give 1. Otherwise the difference is scaled by the ratio: 6 and 3 give 3 * 2 = 6, while 3 and
    // 6 give -3 * 0.5 = -1.5.
    if (taken == 0.0f && dealt == 0.0f)
        return 1.0f;
    if (taken == 0.0f)
        return dealt;
    if (dealt == 0.0f)
        return taken;
    return (taken - dealt) * std::abs(taken / dealt);
}

}  // namespace

// Groups the blob's candidates anew into fights, scores each one from the local side, and reports
// it by an event and a ping. The lists are local, so nothing of the current blob list changes.
void SensorsBlobList::evaluateBattle(const SensorsBlob& blob, const Camera& camera) {
    const BlobStyle* battle = SensorsBlobs::style("battle");
    Player* local = Universe::instance().getLocalPlayer();
    const int localIndex = local ? local->getIndex() : -1;
    const Selection candidates = battleCandidates(blob);
    const Selection* lists[] = {&candidates};
    // Without a battle style this is 0, the radius rule then returns 0 for each ship, and group
    // yields no fights at all.
    const float padding = battle ? battle->borderPadding : 0.0f;
    SensorsBlobList fights;
    fights.group(
        camera, localIndex,
        [padding](const Sob& sob) {
            const Ship* ship = sob.asShip();
            return ship && ship->isInCombat() ? padding : 0.0f;
        },
        lists, battle ? battle->protrude : 1.0f);
    for (const auto& fight : fights.blobs()) {
        // Friends and enemies enter with opposite signs. Health changes of -40 for friends and
        // -100 for enemies give a = -40 + 100 = 60; damage of 100 done by friends and 40 by
        // enemies gives d = 40 - 100 = -60. The value is then 120 * 1 = 120.
        float a = 0.0f, d = 0.0f;
        int known = 0, fresh = 0;
        Selection enemies;
        for (Sob* sob : fight->objects) {
            const Ship* ship = sob ? sob->asShip() : nullptr;
            if (!ship)
                continue;
            const Player* owner = ship->getOwner();
            // Without a local player or without an owner, a ship counts as an enemy.
            const bool friendly =
                owner && localIndex >= 0 &&
                (owner->getIndex() == localIndex || AllianceManager::areAllied(owner->getIndex(), localIndex));
            if (!friendly) {
                enemies.add(sob);
                a -= ship->getRecentHealthChanges();
                d += ship->getDamageDone();
                continue;
            }
            a += ship->getRecentHealthChanges();
            d -= ship->getDamageDone();
            const Squadron* squadron = ship->getSquadron();
            if (const Command* attack = squadron ? squadron->getCommandOfType(CommandType::Attack) : nullptr) {
                // Looking up an unknown ship inserts null, so its command differs and counts as
                // fresh; the exchange stores it, and the next evaluation finds it known. The
                // stored pointer is only compared, never followed.
                const Command*& seen = s_styles.knownAttacks[ship->getSobID().getId()];
                std::exchange(seen, attack) == attack ? ++known : ++fresh;
            }
        }
        const float value = battleValue(a, d);
        // The event carries a pointer to a blob owned by the local list, valid only until this
        // method returns. A tie between fresh and known attacks does not count as a new
        // engagement.
        if (a != 0.0f && d != 0.0f)
            raiseGameEvent(NDGameEvent_BattleStatus{{local}, value, fight.get(), fresh > known});
        // The ping is attached to the enemies, so a fight without any gets none, though its event
        // has already gone out.
        if (enemies.empty())
            continue;
        fight->style = battle ? battle : fight->style;
        if (PingManager* pings = PingManager::instance(); pings && s_styles.battlePing)
            pings->setValue(pings->addSelectionPing(u"battle", *s_styles.battlePing, enemies), 0, value);
    }
}

void SensorsBlobList::registerTargets(const Camera& camera, UISelection& selection) const {
    for (const auto& owned : m_blobs) {
        SensorsBlob& blob = *owned;
        // Done before the tests below, so the inner blobs are offered even when the outer one is
        // off the screen or has no style.
        if (blob.subBlobs)
            blob.subBlobs->registerTargets(camera, selection);
        if (!blob.target.isOnScreen() || !blob.style || blob.style->metaSelPriority <= 0.0f)
            continue;
        // Overwrites the projection made by update with the circle around the drawn objects. The
        // target is shared, so whatever reads it afterwards sees this circle.
        blob.target.project(blob.centre, blob.displayRadius, {}, 0.0f, camera);
        const std::uint32_t flags = (blob.style->clickable ? MetaSelTarg::Clickable : 0u) |
                                    (blob.style->bandboxable ? MetaSelTarg::BandBoxable : 0u);
        // The conversion drops the fraction of the priority: 50.7 registers as 50.
        selection.addGroupTarget(blob.objects, blob.target.x, blob.target.y, blob.target.radius, blob.target.depth,
                                 flags, std::uint32_t(blob.style->metaSelPriority));
    }
}

vector4 SensorsBlobList::blend(const vector4& near, const vector4& far, const SensorsBlob& blob,
                               const BlobStyle& style) const {
    // The clamp has to come before the power, since a negative base with a fractional exponent
    // gives NaN.
    const float v = std::clamp((std::sqrt(blob.distance) - m_nearDistance) / m_distanceRange, 0.0f, 1.0f);
    return lerp(near, far, std::pow(v, style.blobColourCurve));
}

void SensorsBlobList::drawBodies(float alpha, const Camera& camera) const {
    const rndTable* gl = Core::getTable();
    if (!gl)
        return;
    const BlobDrawingState state(*gl);
    // Farthest first: the bodies are blended and write no depth, so nearer ones have to be laid
    // over those behind.
    for (auto it = m_blobs.rbegin(); it != m_blobs.rend(); ++it) {
        const SensorsBlob& blob = **it;
        if (!blob.style || !blob.target.isOnScreen())
            continue;
        const BlobStyle& style = *blob.style;
        vector4 colour = &blob == m_mouseOverBlob
                             ? blend(style.colourMouseOverNear, style.colourMouseOverFar, blob, style)
                             : blend(style.colourNear, style.colourFar, blob, style);
        colour.w *= alpha;
        std::array<ATIParameter, kBlobParameters> p{};
        p[kParamColour] = ATIParameter::ofColour(colour);
        // Both sides are squares, so the factor acts on the squared radius: with a radius of 100,
        // a factor of 1 reaches 100 units from the centre and a factor of 4 reaches 200.
        const std::uint32_t flags =
            blob.radius * blob.radius * style.blobInsideRadius > blob.distance ? BVF::Inside : 0;
        ScreenRect rect;
        blob.target.screenRect(rect);
        style.elements.draw3D(camera, blob.position, {blob.radius, blob.radius, blob.radius}, rect.area(), p, flags,
                              0.0f);
    }
}

void SensorsBlobList::drawOverlays(float alpha, const Camera& camera, bool moveDiscUp, float discHeight) const {
    const rndTable* gl = Core::getTable();
    if (!gl)
        return;
    const BlobDrawingState state(*gl);
    // Gathered during the loop and drawn together at the end, while the drawing state is still in
    // force.
    OutlineCircleList equators;
    const BlobStyle* unknown = SensorsBlobs::style("unknownEnemy");
    // Lives for one call. As the list runs nearest first, near counts keep their place and farther
    // ones move out of their way.
    SensorsCountLayout counts;
    for (const auto& owned : m_blobs) {
        const SensorsBlob& blob = *owned;
        if (!blob.target.isOnScreen())
            continue;
        std::uint32_t flags = BVF::Foreground | stageFlags();
        if (blob.maxVisibility > 0)
            flags |= AVF::Visible;
        if (&blob == m_mouseOverBlob)
            flags |= BVF::MouseOver;
        if (moveDiscUp)
            flags |= BVF::MovementMode;
        std::array<ATIParameter, kBlobParameters> p{};
        float countLift = 0.0f;
        if (blob.resourceAmount >= 1 && (blob.flags & BlobFlag::ResourceSeen)) {
            const std::u16string count = toWide(formatChecked("%d RUs", blob.resourceAmount).substr(0, kLongestCount));
            p[kParamCount] = ATIParameter::ofText(count);
            flags |= BVF::RUCount;
            ScreenRect rect;
            blob.target.screenRect(rect);
            if (flags & BVF::ResourceTO)  // a count that the filter hides takes no room
                countLift = counts.lift({rect.x, rect.y, rect.width, rect.height}, countSize(count));
        } else if (blob.subBlobs && unknown) {
            for (const auto& sub : blob.subBlobs->blobs()) {
                // The update pass does not go into inner blobs, so they have to be projected here
                // before their rectangle is read.
                sub->target.project(sub->position, sub->radius, {}, 0.0f, camera);
                ScreenRect rect;
                sub->target.screenRect(rect);
                if (sub->target.isOnScreen())
                    unknown->elements.draw2D({rect.x, rect.y, rect.width, rect.height}, {}, flags, 0.0f);
            }
        }
        // Comes only now so that a blob without a style can still show the marks of its inner
        // blobs.
        if (!blob.style)
            continue;
        const BlobStyle& style = *blob.style;
        if (blob.nameShip) {
            p[kParamName] = ATIParameter::ofText(blob.nameShip->getSobStatic().blobName);
            flags |= BVF::BlobName;
            const Player* owner = blob.nameShip->getOwner();
            const Player* local = Universe::instance().getLocalPlayer();
            // For the local player's own ships the colour slot stays at its default.
            if (owner && local && owner != local) {
                const ATI::RelationColours colours = ATI::getRelationColours();
                p[kParamNameColour] = ATIParameter::ofColour(
                    AllianceManager::areAllied(owner->getIndex(), local->getIndex()) ? colours.allied : colours.enemy);
            }
        }
        vector4 foot = &blob == m_footBlob
                           ? blend(style.colourMouseOverFootNear, style.colourMouseOverFootFar, blob, style)
                           : blend(style.colourFootNear, style.colourFootFar, blob, style);
        foot.w *= alpha;
        p[kParamFootColour] = ATIParameter::ofColour(foot);
        // The foot stands on the movement disc while that is raised, otherwise on the plane y = 0.
        // A blob at height 300 over a disc at 200 gives 100; one below gives a negative scale,
        // which points the other way.
        const float height = blob.position.y - (moveDiscUp ? discHeight : 0.0f);
        p[kParamFootScale] = ATIParameter::ofScale({1.0f, height, 1.0f});
        const bool hasEquator = style.colourEquatorNear != vector4{} || style.colourEquatorFar != vector4{};
        // The ring exists only where the sphere cuts the plane y = 0, and this test keeps the root
        // below from a negative argument. A radius of 5 at height 3 gives a ring of radius 4,
        // before the style's scale.
        if (hasEquator && std::abs(blob.position.y) < blob.radius) {
            const float v =
                std::min(std::clamp((std::sqrt(blob.distance) - m_nearDistance) / m_distanceRange, 0.0f, 1.0f), 1.0f);
            vector4 ring = lerp(style.colourEquatorNear, style.colourEquatorFar, std::pow(v, style.blobColourCurve));
            const float r =
                style.equatorScale * std::sqrt(blob.radius * blob.radius - blob.position.y * blob.position.y);
            equators.addCircle({blob.position.x, 0.0f, blob.position.z}, r, ring);
        }
        ScreenRect rect;
        blob.target.screenRect(rect);
        // Only the flat part is raised to make room for the count; the solid part below stays at
        // the blob's position.
        style.elements.draw2D({rect.x, rect.y + countLift, rect.width, rect.height}, p, flags, 0.0f);
        style.elements.draw3D(camera, blob.position, {blob.radius, blob.radius, blob.radius}, rect.area(), p, flags,
                              0.0f);
    }
    equators.draw(*gl);
}

// Counts

float SensorsCountLayout::lift(const ATIRect& object, vector2 size) {
    // Starts centred on the object's upper edge, as y runs upward: an object at x 0.4 with width
    // 0.2 and a text 0.1 wide give x = 0.4 + 0.1 - 0.05 = 0.45.
    ATIRect box{object.x + object.w / 2.0f - size.x / 2.0f, object.y + object.h, size.x, size.y};
    const float start = box.y;
    // Strict comparisons let boxes touch, so one set exactly on top of another counts as clear.
    // The box is captured by reference, so the test follows its moves.
    const auto covers = [&](const ATIRect& other) {
        return box.x < other.x + other.w && other.x < box.x + box.w && box.y < other.y + other.h &&
               other.y < box.y + box.h;
    };
    // Each move clears one count for good, as the boxes below stay behind: as many moves as counts suffice.
    for (std::size_t moves = 0; moves < m_placed.size(); ++moves) {
        const auto covered = std::ranges::find_if(m_placed, covers);
        if (covered == m_placed.end())
            break;
        // Moves only upward: a box at 0.50 over one at 0.49 with height 0.03 goes to 0.52, a lift
        // of 0.02.
        box.y = covered->y + covered->h;
    }
    // Stored at its final place, so later counts avoid where it really stands.
    m_placed.push_back(box);
    return box.y - start;
}

// The module

bool SensorsBlobs::startModule() {
    s_styles.knownAttacks.clear();
    const PingManager* pings = PingManager::instance();
    // Looked up only here, so the ping manager has to exist before this module starts; with null,
    // fights still raise events but no pings.
    s_styles.battlePing = pings ? pings->lookupTemplate("battle") : nullptr;
    // Registered before load, which reads the style elements.
    ATIKeywords::add(kKeywords);
    return load(kFile);
}

bool SensorsBlobs::stopModule() {
    s_styles.byName.clear();
    s_styles.list.clear();
    s_styles.knownAttacks.clear();
    s_styles.battlePing = nullptr;
    ATIKeywords::remove(kKeywords);
    return true;
}

// The old styles go first, so after a failed read style() returns null for any name, which its
// callers allow for. The three sweep and fade numbers keep their previous values unless the file
// sets them.
bool SensorsBlobs::load(std::string_view path) {
    s_styles.byName.clear();
    s_styles.list.clear();
    Scriptory lua{"Blobs", Scriptory::kDataBudget};
    if (!lua.LoadFile(path))
        return false;
    lua.Get("sbNearestBlob", s_styles.nearestBlob);
    lua.Get("sbFarthestBlob", s_styles.farthestBlob);
    lua.Get("sbBattlePingSweepTime", s_styles.battleSweepTime);
    // Only these five tables are read. One that is missing makes no entry, so it is found as null
    // and not as a style of defaults.
    for (const char* name : {"friendlies", "allies", "resources", "unknownEnemy", "battle"})
        if (const auto table = lua.Enter(name))
            s_styles.byName[name].read(lua);
    return true;
}

// The pointer holds until the next load or stopModule clears the map.
const BlobStyle* SensorsBlobs::style(std::string_view name) {
    const auto found = s_styles.byName.find(name);
    return found == s_styles.byName.end() ? nullptr : &found->second;
}

SensorsBlobList& SensorsBlobs::current() {
    return s_styles.list;
}

void SensorsBlobs::rebuild(const Camera& camera) {
    SensorsBlobList& list = s_styles.list;
    list.clear();
    const Universe& universe = Universe::instance();
    const Player* local = universe.getLocalPlayer();
    const int localIndex = local ? local->getIndex() : -1;
    const BlobStyle* friendlies = style("friendlies");
    const BlobStyle* resources = style("resources");
    // One group call per player, and blobs merge only within a call, so ships of different players
    // never share a blob.
    for (const auto& player : universe.getPlayers()) {
        if (!player)
            continue;
        const bool friendly = player->getIndex() == localIndex ||
                              (localIndex >= 0 && AllianceManager::areAllied(player->getIndex(), localIndex));
        const Selection* ships[] = {&player->getOwnedShips()};
        list.group(
            camera, localIndex,
            [&](const Sob& sob) -> float {
                const Ship* ship = sob.asShip();
                if (!ship)
                    return 0.0f;
                // Friendly blobs show how far a ship can see, so the larger of its two ranges
                // counts.
                if (friendly)
                    return std::max(ship->getShipStatic().visualRange, ship->getShipStatic().prmSensorRange);
                // Other ships need only a mark: radius 1 when they are detected and have a name
                // priority, otherwise 0, which leaves them out.
                return visibilityFor(sob, localIndex) > 0 && sob.getSobStatic().blobNamePriority > 0.0f ? 1.0f : 0.0f;
            },
            ships, friendlies ? friendlies->protrude : 1.0f);
    }
    // Both lists go into one call, so asteroids and salvage can merge with each other.
    const Selection* rocks[] = {&universe.getAwakeTypeList(SobType::Asteroid),
                                &universe.getAwakeTypeList(SobType::Salvage)};
    list.group(
        camera, localIndex,
        [](const Sob& sob) {
            const Resource* resource = Resource::from(&sob);
            return resource ? resource->getResourceStatic().blobRadius : 0.0f;
        },
        rocks, resources ? resources->protrude : 1.0f);
    // Once at the end, because each group call appends its blobs behind those of the calls before.
    list.sortByDistance();
}
