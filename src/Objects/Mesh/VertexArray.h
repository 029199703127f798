#pragma once

#include "Lumenor/Vertex.h"
#include "Objects/Core/Constructor.h"

#include <memory>
#include <span>
#include <vector>

class VertexArrayI;

/// Vertices in renderer memory. Fill it with own() or set(), upload with optimize(), and draw between apply() and
/// unapply(). Only the attributes in its mask are uploaded.
class VertexArray final : public Core {
public:
    enum class Usage { Static = 0, Dynamic = 1 };
    static constexpr int kAllVertices = -1;
    /// For apply(): all that the array holds.
    static constexpr VertexMask kOwnMask = 0;

    static CorePtr<VertexArray> create() { return Constructor::create<VertexArray>(); }
    VertexArray();
    ~VertexArray() override;

    void own(std::vector<FatVertex> vertices, VertexMask mask);
    void set(std::span<const FatVertex> vertices, VertexMask mask) { own({vertices.begin(), vertices.end()}, mask); }
    /// Changes the count and the mask that the next optimize() uploads.
    void reown(unsigned count, VertexMask mask);
    /// Fatal while applied.
    void clear();

    /// A hint, for the next upload.
    void setUsage(Usage usage);
    /// False when there is nothing to upload.
    bool optimize(bool freeClientCopy);

    /// The vertices that apply() binds. Index 0 of a draw is vertex `start`.
    void setRange(int start, int count);
    /// False when it is applied already, or was never uploaded.
    bool apply(VertexMask mask = kOwnMask);
    bool reapply(VertexMask mask);
    bool unapply();
    bool isApplied() const { return m_applied; }

    /// All uploaded vertices, to read and change in place. Null before optimize().
    const VertexBufferDescriptor* lock();
    bool unlock();
    /// Replaces uploaded vertices from `first` on; a range that does not fit is ignored.
    void writeVertexRange(unsigned first, std::span<const FatVertex> vertices);

    /// Empty once optimize() has freed it.
    std::span<FatVertex> getFatData() { return m_fatData; }
    VertexMask getFatMask() const { return m_fatMask; }
    unsigned getNumVertices() const { return m_numVertices; }

private:
    VertexMask limit(VertexMask mask) const { return mask == kOwnMask ? m_fatMask : mask & m_fatMask; }

    std::unique_ptr<VertexArrayI> m_backEnd;  // null until uploaded
    std::vector<FatVertex> m_fatData;
    unsigned m_numVertices = 0;
    VertexMask m_fatMask = 0;
    Usage m_usage = Usage::Static;
    int m_rangeStart = 0;
    int m_rangeCount = kAllVertices;
    bool m_applied = false;
};

/// Keeps a vertex array applied until the end of the scope. False when it could not be.
class ScopedVertexArray {
public:
    explicit ScopedVertexArray(VertexArray* array, VertexMask mask = VertexArray::kOwnMask)
        : m_array(array && array->apply(mask) ? array : nullptr) {}
    ScopedVertexArray(const ScopedVertexArray&) = delete;
    ~ScopedVertexArray() {
        if (m_array)
            m_array->unapply();
    }

    explicit operator bool() const { return m_array != nullptr; }

private:
    VertexArray* m_array;
};
