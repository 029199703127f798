#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace UI {

/// Identifies one registration in a ListenerList, so that the one who added a listener can take exactly that one out.
using ListenerId = std::uint32_t;

/// The listeners of one kind of event, called in the order added. A listener may add or remove listeners, or destroy
/// the element, while it runs: the call walks a copy of the list taken before the first listener runs.
template <class... Args>
class ListenerList {
public:
    using Function = std::function<void(Args...)>;

    ListenerId add(Function function) {
        m_entries.push_back({++m_lastId, std::move(function)});
        return m_lastId;
    }
    /// False when that registration is not (or no longer) in the list.
    bool remove(ListenerId id) {
        const auto found = std::ranges::find(m_entries, id, &Entry::id);
        if (found == m_entries.end())
            return false;
        m_entries.erase(found);
        return true;
    }
    void clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    std::size_t size() const { return m_entries.size(); }

    void operator()(Args... args) const {
        const auto entries = m_entries;
        for (const Entry& entry : entries)
            entry.function(args...);
    }

private:
    struct Entry {
        ListenerId id = 0;
        Function function;
    };
    std::vector<Entry> m_entries;
    ListenerId m_lastId = 0;
};

}  // namespace UI
