#pragma once

#include "Lumenor/Vertex.h"

#include <map>
#include <vector>

class Typeface;
struct rndTable;

/// Text that has been laid out, grouped so that drawing binds each glyph page once and draws each colour on it once.
/// It must be cleared before its typefaces are destroyed.
class CompiledText {
public:
    struct ColourLess {
        bool operator()(const vector4& a, const vector4& b) const;
    };
    /// Four vertices to a glyph.
    using Batch = std::vector<FatVertex>;
    using Pages = std::map<std::size_t, std::map<vector4, Batch, ColourLess>>;

    Pages& pagesOf(const Typeface& typeface);
    void print(const rndTable& gl) const;
    void clear() { m_typefaces.clear(); }

private:
    std::vector<std::pair<const Typeface*, Pages>> m_typefaces;  ///< In the order of their first use.
};
