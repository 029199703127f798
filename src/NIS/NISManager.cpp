/*
 * Keeps the loaded cinematics in a map by name and takes one at a time through play, step and end.
 * Starting one sets m_playing, then enters the cinematic mode, which saves the field of view,
 * finds the focus and holds the universe, and only then calls NIS::play(). After that the step
 * drives update(), which calls stop() when the cinematic has run out, while the frame goes through
 * updateView() and renderCards(). A skip travels as an order through the game host and returns in
 * skipNow(). Both stop() and the destructor leave the mode again, which also drops the cards.
 */
#include "NIS/NISManager.h"

#include "Debug/Debug.h"
#include "Lumenor/RenderScope.h"
#include "NIS/Curve/NURBSCurve.h"
#include "NIS/NIS.h"
#include "NIS/NISSkipOrder.h"
#include "NIS/NISView.h"
#include "Objects/Texture/Texture.h"
#include "Objects/Texture/TextureRegistry.h"
#include "Rules/Players/Player.h"
#include "Sim/GameHost.h"
#include "Sim/TimecodeText.h"
#include "Sim/Universe.h"

#include <algorithm>

namespace {

NISManager* g_manager = nullptr;

constexpr float kDefaultFov = 70.0f;

}  // namespace

// Ramps linearly from alphaFrom to alphaTo and holds the end values outside the ramp. With alpha 0
// to 1, start 10 and duration 2, a clock of 11 gives s = 1 and so 0.5; a clock of 9 gives 0 and
// one of 13 gives 1.
float NISOverlayCard::alphaAt(float clock) const {
    // Keeps the division and the clamp bounds below valid; such a card has its final alpha at
    // once, even before its start.
    if (duration <= 0.0f)
        return alphaTo;
    const float s = std::clamp(clock - start, 0.0f, duration);
    return alphaFrom + (alphaTo - alphaFrom) * s / duration;
}

void SkipCinematicOrder::execute() {
    if (NISManager* manager = NISManager::instance())
        manager->skipNow();
}

NISManager* NISManager::instance() {
    return g_manager;
}

bool NISManager::startModule(std::unique_ptr<NISView> view) {
    if (g_manager)
        return false;
    g_manager = new NISManager(std::move(view));
    return true;
}

bool NISManager::stopModule() {
    // The global is null before the destructor runs, so code reached from there finds no manager
    // through instance().
    delete std::exchange(g_manager, nullptr);
    return true;
}

void NISManager::stepStage(float timeStep) {
    if (g_manager)
        g_manager->update(timeStep);
}

NISManager::NISManager(std::unique_ptr<NISView> view) : m_view(std::move(view)) {}

NISManager::~NISManager() {
    // A game that ends during a cinematic gets its speech, volumes, view and camera back all the same.
    if (m_playing)
        leaveCinematicMode(false, false);
    // leaveCinematicMode() empties the list, so this loop finds cards only when no cinematic was
    // playing, and no texture is released twice.
    for (NISOverlayCard& card : m_cards) {
        if (card.texture && TextureRegistry::instance())
            TextureRegistry::instance()->releaseTexture(card.texture);
    }
}

// Loading and playing

NIS* NISManager::find(std::string_view name) const {
    const auto found = m_loaded.find(name);
    return found != m_loaded.end() ? found->second.nis.get() : nullptr;
}

// Searches by address. A cinematic given to play() that did not come from load() is not in the map
// and gets kNoHandle even while it plays.
NISManager::Handle NISManager::handleOf(const NIS* nis) const {
    for (const auto& [name, loaded] : m_loaded) {
        if (nis && loaded.nis.get() == nis)
            return loaded.handle;
    }
    return kNoHandle;
}

NISManager::Handle NISManager::playingHandle() const {
    return handleOf(m_playing);
}

NISManager::Handle NISManager::getPlayingHandle(std::string_view name) const {
    const NIS* nis = find(name);
    return nis && nis == m_playing ? handleOf(nis) : kNoHandle;
}

NIS* NISManager::load(std::string_view name) {
    if (const auto found = m_loaded.find(name); found != m_loaded.end()) {
        if (found->second.nis.get() == m_playing) {
            dbTracef("Cannot load NIS '%s', it is currently playing.\n", std::string(name).c_str());
            return nullptr;
        }
        // Destroys the old cinematic, so a NIS pointer taken earlier for this name is dead from
        // here on, even if the read below fails.
        m_loaded.erase(found);
    }
    auto nis = std::make_unique<NIS>();
    nis->setView(m_view.get());
    if (!nis->load(name))
        return nullptr;
    Loaded& entry = m_loaded[std::string(name)];
    entry.nis = std::move(nis);
    entry.handle = m_nextHandle++;
    return entry.nis.get();
}

NISManager::Handle NISManager::playByName(std::string_view name, const vector3& origin, const matrix3& orientation) {
    NIS* nis = find(name);
    if (!nis)
        return kNoHandle;
    m_active = true;
    if (m_playing) {
        dbTracef("NISManager::play(%s) - there is an NIS currently playing, wait for it to end or call "
                 "NISManager::stop() first\n",
                 std::string(name).c_str());
        return kNoHandle;
    }
    m_playing = nis;
    // Has to come after m_playing is set, because it hands the focus to that cinematic, and before
    // NIS::play(), because it sets the m_savedFov passed there.
    enterCinematicMode(false);
    nis->play(origin, orientation, m_savedFov);
    return handleOf(nis);
}

// Unlike playByName(), this unpauses the universe, lets the caller keep the screens and takes no
// placement. The manager does not take ownership, so the cinematic has to live until stop().
bool NISManager::play(NIS* nis, bool keepScreens) {
    if (!nis)
        return false;
    m_active = true;
    if (m_playing) {
        dbTracef("NISManager::play - there is an NIS currently playing, wait for it to end or call "
                 "NISManager::stop() first\n");
        return false;
    }
    m_playing = nis;
    Universe::instance().setPaused(false);
    enterCinematicMode(keepScreens);
    nis->play({}, matrix3::identity(), m_savedFov);
    return true;
}

// Loads now rather than at the switch, so a name that cannot be read leaves the waiting one
// untouched. Only one name waits: a later call replaces it. Naming the cinematic that plays makes
// it start over at its end.
void NISManager::playNext(std::string_view name) {
    if (!find(name) && !load(name))
        return;
    if (m_playing)
        m_next = std::string(name);
    else
        playByName(name, {}, matrix3::identity());
}

bool NISManager::stop() {
    if (!m_playing)
        return false;
    NIS& nis = *m_playing;
    if (m_view)
        m_view->releaseView();
    // Puts the nodes at the full duration, so that a cinematic stopped early ends in the same pose
    // as one that ran out.
    nis.evaluateNodes(nis.getDuration());
    nis.transition().releaseCamera(nis.currentCamera(), m_view.get());
    const bool keepCinematic = nis.getKeepCinematicAtEnd();
    const bool stayFaded = nis.getStayFadedAtEnd();
    nis.finish();
    m_playing = nullptr;
    m_skipOrdered = false;
    leaveCinematicMode(keepCinematic, stayFaded);
    m_active = false;
    // Comes last because playByName() needs m_playing to be null and sets m_active again. The name
    // is taken out first, so it plays once.
    if (std::optional<std::string> next = std::exchange(m_next, std::nullopt))
        playByName(*next, {}, matrix3::identity());
    return true;
}

bool NISManager::skip() {
    if (!m_playing || !m_skippable || m_playing->isEnding())
        return false;
    GameHost* host = GameHost::i();
    if (!host)
        return skipNow();
    // While an order is on its way, further calls return true without sending another.
    if (!m_skipOrdered) {
        const Player* local = Universe::instance().getLocalPlayer();
        host->submitOrder(std::make_unique<SkipCinematicOrder>(local ? local->getIndex() : 0));
        m_skipOrdered = true;
    }
    return true;
}

bool NISManager::skipNow() {
    // Cleared even if the skip is then refused, so that skip() can send a new order.
    m_skipOrdered = false;
    if (!m_playing || !m_playing->skip())
        return false;
    updateCamera();
    return true;
}

void NISManager::seek(float time) {
    if (m_playing)
        m_playing->seek(time);
}

void NISManager::seekBy(float seconds) {
    if (m_playing)
        m_playing->seekBy(seconds);
}

// The cinematic mode

void NISManager::enterCinematicMode(bool keepScreens) {
    m_focusSelection.clear();
    m_focusPoint = {};
    if (m_view) {
        m_savedFov = m_view->gameCamera().fieldOfView;
        m_view->enterCinematic(keepScreens, m_skippable);
        m_view->focusAtStart(m_focusSelection, m_focusPoint);
    } else {
        m_savedFov = kDefaultFov;
    }
    // A selection wins over a point. Without a view both are as reset above, so the focus is the
    // default point.
    if (!m_focusSelection.empty())
        m_playing->setFocusSelection(m_focusSelection);
    else
        m_playing->setFocusPoint(m_focusPoint);
    Universe::instance().setNISHold(true);
    m_showScreensAtEnd = true;
}

void NISManager::leaveCinematicMode(bool keepCinematic, bool stayFaded) {
    if (m_view)
        m_view->leaveCinematic(keepCinematic, stayFaded, m_showScreensAtEnd, m_skippable);
    for (NISOverlayCard& card : m_cards) {
        if (card.texture && TextureRegistry::instance())
            TextureRegistry::instance()->releaseTexture(card.texture);
    }
    m_cards.clear();
    Universe::instance().setNISHold(false);
}

// Each step and each frame

void NISManager::update(float dt) {
    resetCurveStats();
    if (!m_active || !m_playing)
        return;
    const bool running = m_playing->advance(dt);
    if (!running && m_active)
        stop();
}

void NISManager::updateView() {
    if (!m_playing)
        return;
    m_playing->updateView();
    if (!m_cameraReleased)
        updateCamera();
}

void NISManager::updateCamera() {
    if (!m_playing || !m_view)
        return;
    float fov = m_savedFov;
    matrix4 view;
    if (m_playing->computeCamera(fov, view))
        m_view->showView(fov, view);
}

void NISManager::setCameraReleased(bool on) {
    m_cameraReleased = on;
    // Outside a cinematic the camera is the player's already, and stays so.
    if (!m_view || !m_playing)
        return;
    if (on)
        m_view->releaseView();
    m_view->letPlayerSteer(on);
}

// Cards

bool NISManager::addCard(std::string_view textureName, const vector2& corner0, const vector2& corner1, float alphaFrom,
                         float alphaTo, float start, float duration) {
    // The texture name identifies a card: a second call gives the existing card a new rectangle
    // and fade, and does not ask the registry for the texture again.
    auto card = std::find_if(m_cards.begin(), m_cards.end(), [&](auto& c) { return c.textureName == textureName; });
    if (card == m_cards.end()) {
        TextureRegistry* registry = TextureRegistry::instance();
        Texture* texture = registry ? registry->find(textureName, true, true, false) : nullptr;
        if (!texture)
            return false;
        texture->bind();
        Texture::setWrap(TextureWrap::Clamp);
        card =
            m_cards.insert(m_cards.end(), NISOverlayCard{.texture = texture, .textureName = std::string(textureName)});
    }
    card->x0 = corner0.x;
    card->y0 = corner0.y;
    card->x1 = corner1.x;
    card->y1 = corner1.y;
    card->alphaFrom = alphaFrom;
    card->alphaTo = alphaTo;
    card->start = start;
    card->duration = duration;
    return true;
}

void NISManager::renderCards(const rndTable& gl, float clock) const {
    if (m_active && !m_cards.empty()) {
        const ScopedState texture(gl, RenderState::Texture0, true);
        const ScopedState blend(gl, RenderState::Blend, true);
        const ScopedBlendFactors factors(gl, BlendFactor::SrcAlpha, BlendFactor::InvSrcAlpha);
        const ScopedColour colour(gl, gl.getColour());
        for (const NISOverlayCard& card : m_cards) {
            const float alpha = card.alphaAt(clock);
            if (alpha < kInvisible || !card.texture)
                continue;
            card.texture->bind();
            gl.setColour({1.0f, 1.0f, 1.0f, alpha});
            // corner0 takes the texture coordinate (0, 1) and corner1 (1, 0), so v runs against y.
            const FatVertex corners[] = {
                {.position = {card.x0, card.y0, 0, 1}, .uv = {vector2{0, 1}}},
                {.position = {card.x1, card.y0, 0, 1}, .uv = {vector2{1, 1}}},
                {.position = {card.x1, card.y1, 0, 1}, .uv = {vector2{1, 0}}},
                {.position = {card.x0, card.y1, 0, 1}, .uv = {vector2{0, 0}}},
            };
            gl.drawImmediate(PrimitiveType::Quads, 4, corners, VertexComponent::Position | VertexComponent::TexCoord0);
        }
    }
    // Outside the block above, so the timecode shows without any cards. It follows the cinematic's
    // own render time, not the clock passed in.
    if (m_playing && m_playing->smpteDisplay())
        m_playing->smpteDisplay()->draw(m_playing->renderTime());
}
