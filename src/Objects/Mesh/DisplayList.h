#pragma once

#include <functional>
#include <utility>

/// Owns geometry that the renderer has recorded.
class DisplayList {
public:
    DisplayList() = default;
    DisplayList(DisplayList&& other) noexcept : m_id(std::exchange(other.m_id, 0)) {}
    DisplayList& operator=(DisplayList&& other) noexcept {
        std::swap(m_id, other.m_id);
        return *this;
    }
    ~DisplayList() { reset(); }

    /// Records what `draw` draws. False, without calling it, when the renderer has no list to give.
    bool record(const std::function<void()>& draw);
    void call() const;
    void reset();

    explicit operator bool() const { return m_id != 0; }

private:
    unsigned m_id = 0;
};
