#pragma once

#include "Sim/Selection.h"

#include <cstddef>
#include <memory>

class SaveGameData;

/// A tracked selection that its copies share until one of them changes it.
///
/// An attack hands its target list, often hundreds of ships, down to each of its formations and on to each formation's
/// attack style, and most of them never change it. Shared, each target holds one tracking entry for all of them, so
/// taking up and letting go of the list costs one list's tracking instead of one for each holder.
///
/// Every holder sees what a copy of its own would hold: a member that dies leaves the shared list as it would have left
/// each copy, and a change made through one holder is made to its own copy, which the others never see. A list is
/// saved and loaded as a Selection is, so files do not tell shared lists from copies; a loaded list is shared by no
/// other. Its flags are always those of a plain copy: tracked and unordered.
///
/// A change made while a squadron's commands step beside others (SideBySideTurn) touches no tracking: it is kept in an
/// untracked draft of this holder's own, which it reads, until settle() in the squadron's turn makes it its list.
class SharedSelection {
public:
    SharedSelection() = default;
    /// A copy of the members of `members`.
    explicit SharedSelection(const Selection& members);
    SharedSelection(const SharedSelection& other);
    SharedSelection& operator=(const SharedSelection& other);
    SharedSelection(SharedSelection&&) noexcept = default;
    SharedSelection& operator=(SharedSelection&& other);
    ~SharedSelection();

    const Selection& get() const { return m_draft ? *m_draft : m_shared ? *m_shared : none(); }
    std::size_t size() const { return get().size(); }
    bool empty() const { return get().empty(); }
    Selection::const_iterator begin() const { return get().begin(); }
    Selection::const_iterator end() const { return get().end(); }
    /// Whether another holder shares the same list.
    bool isShared() const { return m_shared.use_count() > 1; }

    /// Runs `change(Selection&)` on this holder's list alone. The list of a sole holder is changed where it lies. A
    /// list that others share is changed in an untracked draft, as most changes of a whole target list find nothing to
    /// do, and becomes a tracked copy of this holder's own only if the members or their order came out otherwise.
    template <class Change>
    void change(Change&& change);
    /// Makes the draft of a change made beside other squadrons this holder's list, if one is kept.
    void settle();

    void saveValue(SaveGameData& data) const;
    void loadValue(SaveGameData& data);

private:
    static const Selection& none();
    static bool sameMembers(const Selection& a, const Selection& b);
    void own(const Selection& members);
    void letGoInOrder();

    /// Whether changes are drafted aside: while a squadron's commands step beside others.
    static bool draftsChanges();

    std::shared_ptr<Selection> m_shared;  // null while no list has been made
    std::unique_ptr<Selection> m_draft;   // untracked; only between a change beside others and settle()
};

template <class Change>
void SharedSelection::change(Change&& change) {
    if (draftsChanges()) {
        if (!m_draft)
            m_draft = std::make_unique<Selection>(Selection::Untracked, get());
        change(*m_draft);
        return;
    }
    settle();
    if (!m_shared)
        m_shared = std::make_shared<Selection>();
    if (!isShared()) {
        change(*m_shared);
        return;
    }
    Selection draft(Selection::Untracked, *m_shared);
    change(draft);
    if (!sameMembers(draft, *m_shared))
        own(draft);
}
