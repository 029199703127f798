#pragma once

#include "Math/Vector.h"
#include "Objects/StateBlock/Layer.h"

#include <vector>

class Modifier;

/// The fixed-function description of a surface, by which geometry is grouped.
///
/// It only describes: the renderer's state is set by state blocks and by the drawing code.
class Material final : public Core {
public:
    static constexpr unsigned kNoOverride = 0xFFFFFFFF;

    static CorePtr<Material> create() { return Constructor::create<Material>(); }

    Material() = default;
    /// A copy has layers of its own, which show the same textures.
    Material(const Material& other) : Core(other) { *this = other; }
    Material& operator=(const Material& other);

    void clear();

    void addLayer(CorePtr<Layer> layer) { m_layers.push_back(std::move(layer)); }
    /// Hands the layer back; null when it is not one of this material's.
    CorePtr<Layer> remLayer(const Layer* layer);
    void delLayer(const Layer* layer) { remLayer(layer); }
    void clearLayers() { m_layers.clear(); }
    /// Null past the last.
    Layer* getLayer(int i) const { return i >= 0 && i < getNumLayers() ? m_layers[i].get() : nullptr; }
    int getNumLayers() const { return static_cast<int>(m_layers.size()); }

    const vector4& getAmbient() const { return m_surface.ambient; }
    const vector4& getDiffuse() const { return m_surface.diffuse; }
    const vector4& getSpecular() const { return m_surface.specular; }
    const vector4& getEmission() const { return m_surface.emission; }
    float getShininess() const { return m_surface.shininess; }
    bool getGouraud() const { return m_surface.gouraud; }
    CullMode getCull() const { return m_surface.cull; }
    BlendFactor getSourceBlend() const { return m_surface.sourceBlend; }
    BlendFactor getDestBlend() const { return m_surface.destBlend; }

    void setAmbient(const vector4& colour) { m_surface.ambient = colour; }
    void setDiffuse(const vector4& colour) { m_surface.diffuse = colour; }
    void setSpecular(const vector4& colour) { m_surface.specular = colour; }
    void setEmission(const vector4& colour) { m_surface.emission = colour; }
    void setShininess(float shininess) { m_surface.shininess = shininess; }
    void setGouraud(bool on) { m_surface.gouraud = on; }
    void setCull(CullMode mode) { m_surface.cull = mode; }
    void setBlend(BlendFactor source, BlendFactor dest);

    bool apply() const { return true; }
    bool apply(unsigned& flags) const { return true; }

    // The modifiers in force, in the order added. Their owners remove them before they go.
    static bool addModifier(Modifier* modifier);
    static bool remModifier(Modifier* modifier);
    static bool clearModifiers();
    static int getNumModifiers();
    /// Returns the previous setting.
    static bool suspendModifiers(bool suspend);
    static bool processModifiers(Material* material, unsigned* flags);

    // Kept for the game, which sets them around its own drawing. setOverride returns the previous value.
    static unsigned setOverride(unsigned value);
    static unsigned getOverride();
    static void setStats(int value);
    static int getStats();

    /// Clears the modifiers and puts the other shared values back as they start.
    static void resetSharedState();

private:
    struct Surface {
        bool gouraud = true;
        CullMode cull = CullMode::Back;
        vector4 ambient{0, 0, 0, 1};
        vector4 diffuse{0, 0, 0, 1};
        vector4 specular{0, 0, 0, 1};
        float shininess = 0.0f;
        vector4 emission{0, 0, 0, 1};
        BlendFactor sourceBlend = BlendFactor::Default;
        BlendFactor destBlend = BlendFactor::Default;
    };

    Surface m_surface;
    std::vector<CorePtr<Layer>> m_layers;
};
