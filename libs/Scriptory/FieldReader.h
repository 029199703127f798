#pragma once

#include "Scriptory/Scriptory.h"

#include <algorithm>

/// Reads the fields of a state's current table, tracing each one that is missing or out of bounds.
class FieldReader {
public:
    /// `tableName` is only for the messages.
    FieldReader(const Scriptory& state, std::string_view tableName) : m_state(state), m_tableName(tableName) {}

    /// For any type that Scriptory::Get reads.
    template <class T>
    T orDefault(const char* key, T fallback) const {
        if (!m_state.Get(key, fallback))
            report(key, "is missing, setting to default");
        return fallback;
    }
    std::string orDefault(const char* key, const char* fallback) const { return orDefault(key, std::string(fallback)); }

    /// A missing field takes the lower bound.
    template <class T>
    T clamped(const char* key, T lower, T upper) const {
        T value = lower;
        if (!m_state.Get(key, value))
            report(key, "is missing, setting to min");
        else if (!(value >= lower && value <= upper))
            report(key, "is out of bounds, clipping to valid range");
        return std::min(std::max(lower, value), upper);
    }

private:
    void report(const char* key, const char* fault) const;

    const Scriptory& m_state;
    std::string m_tableName;
};
