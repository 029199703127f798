#include "SimVis/View/SobViewState.h"

#include "Sob/Sob.h"

namespace {

struct Place {
    std::uint32_t kind;
    std::uint32_t page;
    std::uint32_t slot;
};

constexpr Place placeOf(std::uint32_t id, unsigned pageBits) {
    const std::uint32_t serial = id >> SobID::kTypeBits;
    return {id & ((1u << SobID::kTypeBits) - 1), serial >> pageBits, serial & ((1u << pageBits) - 1)};
}

}  // namespace

SobViewState& SobViewTable::of(const Sob& sob) {
    return of(sob.getSobID());
}

SobViewState& SobViewTable::of(const SobID& id) {
    const Place place = placeOf(id.getId(), kPageBits);
    std::vector<std::unique_ptr<Page>>& pages = m_pages[place.kind];
    if (place.page >= pages.size())
        pages.resize(place.page + 1);
    std::unique_ptr<Page>& page = pages[place.page];
    if (!page) {
        if (m_spare.empty()) {
            page = std::make_unique<Page>();
        } else {
            page = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    if (!page->used.test(place.slot)) {
        page->used.set(place.slot);
        page->states[place.slot] = {};
    }
    return page->states[place.slot];
}

const SobViewState* SobViewTable::find(const SobID& id) const {
    const Place place = placeOf(id.getId(), kPageBits);
    const std::vector<std::unique_ptr<Page>>& pages = m_pages[place.kind];
    if (place.page >= pages.size() || !pages[place.page] || !pages[place.page]->used.test(place.slot))
        return nullptr;
    return &pages[place.page]->states[place.slot];
}

void SobViewTable::forget(const SobID& id) {
    const Place place = placeOf(id.getId(), kPageBits);
    std::vector<std::unique_ptr<Page>>& pages = m_pages[place.kind];
    if (place.page >= pages.size() || !pages[place.page])
        return;
    std::unique_ptr<Page>& page = pages[place.page];
    page->used.reset(place.slot);
    if (page->used.none())
        m_spare.push_back(std::move(page));
}

void SobViewTable::clear() {
    for (std::vector<std::unique_ptr<Page>>& pages : m_pages) {
        for (std::unique_ptr<Page>& page : pages)
            if (page) {
                page->used.reset();
                m_spare.push_back(std::move(page));
            }
        pages.clear();
    }
}

SobViewTable& sobViews() {
    static SobViewTable table;
    return table;
}

SobViewState& viewOf(const Sob& sob) {
    return sobViews().of(sob);
}

bool isInRenderList(const Sob& sob) {
    const SobViewState* state = sobViews().find(sob.getSobID());
    return state && state->inRenderList && state->listedRetired == sob.isRetired();
}
