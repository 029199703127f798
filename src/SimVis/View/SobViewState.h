// What the view keeps for each object it shows, beside the simulation's own record of it.
#pragma once

#include "Sim/SobID.h"
#include "Sim/SobType.h"
#include "SimVis/View/InterpolSobData.h"

#include <array>
#include <bitset>
#include <cstdint>
#include <memory>
#include <vector>

class Sob;

/// The view's record of one object. It belongs to this machine: nothing in it reaches the simulation. Records start
/// lines of memory, so that the drawn pose at their start is one line.
struct alignas(64) SobViewState {
    InterpolSobData interpolation;  ///< The two latest poses, and their blend for the frame being drawn.
    float distanceToCamera = 0.0f;  ///< From the eye to the geometric centre, as the frame's camera measured it.
    float currentNlips = 0.0f;      ///< The size boost of a distant object: it is drawn 1 + this times as large.
    unsigned lod = 0;               ///< The level of detail last drawn, kept so that the switch does not flicker.
    std::uint32_t lastRenderFrame = 0;
    bool inRenderList = false;
    bool listedRetired = false;  ///< It joined the render list after its retirement, which empties every list.
};

/// Every object's SobViewState, keyed by SobID. An id's kind and serial index pages of records directly, so a
/// look-up is two indexings and no search; a page goes back to a spare list when the last of its objects is deleted.
class SobViewTable {
public:
    /// The record of the object, made at its defaults when first asked for.
    SobViewState& of(const Sob& sob);
    SobViewState& of(const SobID& id) {
        SobViewState* kept = placeOf(id);
        return kept ? *kept : make(id);
    }
    /// Null while nothing has been kept for the object.
    const SobViewState* find(const SobID& id) const { return const_cast<SobViewTable*>(this)->placeOf(id); }
    /// The object is deleted: its record goes.
    void forget(const SobID& id);
    /// A game ends or begins.
    void clear();

private:
    static constexpr unsigned kPageBits = 8;
    static constexpr std::uint32_t kPageSize = 1u << kPageBits;

    struct Page {
        std::array<SobViewState, kPageSize> states{};
        std::bitset<kPageSize> used;
    };

    static std::uint32_t kindOf(std::uint32_t id) { return id & ((1u << SobID::kTypeBits) - 1); }
    static std::uint32_t pageOf(std::uint32_t id) { return (id >> SobID::kTypeBits) >> kPageBits; }
    static std::uint32_t slotOf(std::uint32_t id) { return (id >> SobID::kTypeBits) & (kPageSize - 1); }

    SobViewState* placeOf(const SobID& id) {
        const std::uint32_t raw = id.getId();
        const std::vector<std::unique_ptr<Page>>& pages = m_pages[kindOf(raw)];
        const std::uint32_t page = pageOf(raw);
        if (page >= pages.size() || !pages[page] || !pages[page]->used.test(slotOf(raw)))
            return nullptr;
        return &pages[page]->states[slotOf(raw)];
    }
    SobViewState& make(const SobID& id);

    std::array<std::vector<std::unique_ptr<Page>>, std::size_t{1} << SobID::kTypeBits> m_pages;  // by kind
    std::vector<std::unique_ptr<Page>> m_spare;
};

/// The table of the running program. Emptied by the viewer as each game starts and stops.
SobViewTable& sobViews();
/// The view's record of an object.
SobViewState& viewOf(const Sob& sob);

/// Whether the viewer lists the object to be drawn in this frame.
bool isInRenderList(const Sob& sob);
