/*
 * Collects the pieces, shaders and textures of one model while its file is parsed, then readies
 * them for drawing. import() registers chunk handlers that are given the model, checks that each
 * piece finds its materials, and only then resolves textures and optimizes the pieces. Drawing
 * goes piece by piece. The bounding sphere is computed on first request and kept until the
 * sub-meshes change.
 */
#include "Objects/Mesh/ParentMesh.h"

#include "Debug/Debug.h"
#include "Lumenor/rndTable.h"
#include "Math/Shapes.h"
#include "Objects/Mesh/MeshLoader.h"
#include "Objects/Mesh/ObjectDetail.h"
#include "Objects/StateBlock/CompoundStateBlockInstance.h"
#include "Objects/Texture/Texture.h"
#include "Orvask/IFF.h"

#include <algorithm>

namespace {

// In metres, as the 20km in the error message shows.
constexpr float kMaxRadius = 20000.0f;
/// Begins the names of pieces that are meant to be larger.
constexpr std::string_view kHugePrefix = "META";

}  // namespace

ParentMesh::ParentMesh() = default;
ParentMesh::~ParentMesh() = default;

bool ParentMesh::import(IFF& iff, std::string* warnings) {
    m_fileName = iff.getName();
    MeshLoader::addChunkHandlers(iff, *this, warnings);
    if (!iff.parse())
        return false;
    // This comes before convertObject(), so a model that lacks a material is turned down before
    // its pieces are optimized. A piece whose highest material index is 2 needs three base
    // shaders.
    if (!hasEveryMaterial())
        return iff.fail("a mesh uses a material that the model lacks");
    convertObject();
    return true;
}

bool ParentMesh::hasEveryMaterial() const {
    const auto isServed = [this](const CorePtr<SubMesh>& piece) {
        return piece->countMaterialsNeeded() <= getShaders(StateBlock_Type::Base).size();
    };
    return std::all_of(m_subMeshes.begin(), m_subMeshes.end(), isServed) &&
           std::all_of(m_goblins.begin(), m_goblins.end(), isServed);
}

void ParentMesh::convertObject() {
    convertShaders();
    // Display lists are made only when there is a renderer and it lacks vertex buffers.
    const bool useDisplayLists = m_gl && !m_gl->hasFeature(RenderFeature::VertexBuffers);
    for (const auto* pieces : {&m_subMeshes, &m_goblins}) {
        for (const CorePtr<SubMesh>& piece : *pieces) {
            piece->optimize();
            if (useDisplayLists)
                piece->createDisplayLists();
        }
    }
}

void ParentMesh::convertShaders() {
    for (const ShaderList& shaders : m_shaders) {
        for (const auto& shader : shaders) {
            if (!shader)
                continue;
            StateVariableInstance& values = shader->getVariables();
            for (const StateVariableInstance::Var& variable : values.getVariables()) {
                // Until here a texture variable is known by its index into m_textures; this stores
                // the pointer itself. An index out of range gives a null texture, because
                // findTexture() checks it.
                if (variable.type == StateVarType::Texture)
                    values.setVariable(variable.key, static_cast<const Texture*>(findTexture(variable.textureIndex)));
            }
        }
    }
}

void ParentMesh::clear() {
    m_subMeshes.clear();
    m_shaders = {};
    m_textures.clear();
    // The kept sphere described the sub-meshes just removed.
    m_sphere.reset();
}

void ParentMesh::addSubMesh(CorePtr<SubMesh> subMesh) {
    m_subMeshes.push_back(std::move(subMesh));
    m_sphere.reset();
}

const SubMesh* ParentMesh::getSubMesh(int index) const {
    return index >= 0 && index < numSubMesh() ? m_subMeshes[index].get() : nullptr;
}

SubMesh* ParentMesh::getSubMesh(int index, unsigned level) const {
    // The other overload checks the index and gives null for an empty slot, so getLevel() is
    // called only on a piece that exists.
    return getSubMesh(index) ? m_subMeshes[index]->getLevel(level) : nullptr;
}

bool ParentMesh::areGoblinsVisible() {
    return objectDetail().goblinsVisible;
}

unsigned ParentMesh::addShader(StateBlock_Type set, std::unique_ptr<CompoundStateBlockInstance> shader) {
    ShaderList& shaders = m_shaders[static_cast<std::size_t>(set)];
    shaders.push_back(std::move(shader));
    // This is the new length of the set and not an index: the first shader added sits at index 0
    // and returns 1.
    return static_cast<unsigned>(shaders.size());
}

const ShaderList& ParentMesh::getShaders(StateBlock_Type set) const {
    return m_shaders[static_cast<std::size_t>(set)];
}

void ParentMesh::addTexture(const std::string& name, CorePtr<Texture> texture) {
    m_textures.push_back({name, std::move(texture)});
}

int ParentMesh::findTexture(std::string_view name) const {
    const auto found = std::find_if(m_textures.begin(), m_textures.end(),
                                    [name](const NamedTexture& entry) { return entry.name == name; });
    // Names may repeat, and then the first one added is found. The -1 for an unknown name becomes
    // null in the overload that takes an index.
    return found == m_textures.end() ? -1 : static_cast<int>(found - m_textures.begin());
}

Texture* ParentMesh::findTexture(int index) const {
    return index >= 0 && index < std::ssize(m_textures) ? m_textures[index].texture.get() : nullptr;
}

vector4 ParentMesh::getBoundingSphere() const {
    if (!m_sphere)
        m_sphere = computeBoundingSphere();
    return *m_sphere;
}

// Works in two passes: the centre is that of the box around all the pieces' spheres, and the
// radius then grows to the far side of each sphere. With radius 1 at x = 0 and radius 3 at x = 10,
// the box runs from -1 to 13, the centre is 6, and both spheres reach out to 7.
vector4 ParentMesh::computeBoundingSphere() const {
    AABB box = AABB::empty();
    for (const CorePtr<SubMesh>& piece : m_subMeshes) {
        const vector4 sphere = piece->getBoundingSphere();
        if (sphere.w > kMaxRadius && !piece->getName().starts_with(kHugePrefix)) {
            // The model's file, where it has one, tells a modder which of many files to mend.
            dbFatalf("Error: Mesh with radius greater then 20km (%s | %s)",
                     (m_fileName.empty() ? piece->getParentName() : m_fileName).c_str(), piece->getName().c_str());
        }
        box.unite(AABB::fromSphere(sphere));
    }
    // The radius starts at 1, so the result is never smaller than that.
    vector4 whole(box.centre(), 1.0f);
    for (const CorePtr<SubMesh>& piece : m_subMeshes) {
        const vector4 sphere = piece->getBoundingSphere();
        whole.w = std::max(whole.w, distance(whole.xyz(), sphere.xyz()) + sphere.w);
    }
    return whole;
}

int ParentMesh::getNumPolys() const {
    int count = 0;
    for (const CorePtr<SubMesh>& piece : m_subMeshes)
        count += piece->getNumPolys();
    return count;
}

void ParentMesh::renderSubMesh(const MeshInstance* instance, unsigned level, float fade, const vector4& colour,
                               int index) const {
    // The index must be from 0 to numSubMesh() - 1; unlike getSubMesh(), this does not test it.
    m_subMeshes[index]->render(instance, getLocking(), level, fade, colour);
}

void ParentMesh::renderGoblinMesh(const MeshInstance* instance, unsigned level, float fade, const vector4& colour,
                                  int index) const {
    // The switch is read at each call, so a script's change shows from the next draw on.
    if (areGoblinsVisible())
        m_goblins[index]->render(instance, getLocking(), level, fade, colour);
}

void ParentMesh::render(const matrix4&, const MeshInstance*, unsigned, float, const vector4&, int) const {
    dbFatalf("This render path has become obsolete.  Use renderSubMesh() or fix up the code for render()");
}
