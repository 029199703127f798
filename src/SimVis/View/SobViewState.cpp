/*
 * Stores the view's records in pages found directly from an object's id, made on first request and
 * recycled through a spare list. Pages live on the heap, so growing a page list leaves references
 * to records valid; forget() and clear() end them. A page on the spare list has no used bits set,
 * but its old records are still in it.
 */
#include "SimVis/View/SobViewState.h"

#include "Sob/Sob.h"

SobViewState& SobViewTable::of(const Sob& sob) {
    return of(sob.getSobID());
}

// Wipes the slot, so it may be called only when placeOf() has found nothing. Serial 600 lands in
// page 2, slot 88, as 600 = 2 * 256 + 88.
SobViewState& SobViewTable::make(const SobID& id) {
    const std::uint32_t raw = id.getId();
    std::vector<std::unique_ptr<Page>>& pages = m_pages[kindOf(raw)];
    if (pageOf(raw) >= pages.size())
        pages.resize(pageOf(raw) + 1);
    std::unique_ptr<Page>& page = pages[pageOf(raw)];
    if (!page) {
        if (m_spare.empty()) {
            page = std::make_unique<Page>();
        } else {
            page = std::move(m_spare.back());
            m_spare.pop_back();
        }
    }
    page->used.set(slotOf(raw));
    // A recycled page still holds the records of earlier objects.
    page->states[slotOf(raw)] = {};
    return page->states[slotOf(raw)];
}

void SobViewTable::forget(const SobID& id) {
    const std::uint32_t raw = id.getId();
    std::vector<std::unique_ptr<Page>>& pages = m_pages[kindOf(raw)];
    if (pageOf(raw) >= pages.size() || !pages[pageOf(raw)])
        return;
    std::unique_ptr<Page>& page = pages[pageOf(raw)];
    page->used.reset(slotOf(raw));
    // The move leaves a null entry behind, which placeOf() and make() both expect.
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
    // find() makes no record for an object the view has never met. A listing from before the
    // object's retirement stops counting once it retires, because the two flags then differ.
    const SobViewState* state = sobViews().find(sob.getSobID());
    return state && state->inRenderList && state->listedRetired == sob.isRetired();
}
