/*
 * Runs a rendering device on OpenGL, loaded through epoxy: it brings up the window's context,
 * reads what the driver offers in the constructor, and then serves draws, buffers, textures,
 * programs and off-screen surfaces. Pipeline state and texture bindings go through m_state, and
 * buffer bindings through m_arrays, because both remember what OpenGL holds; a binding made behind
 * their back would leave that memory wrong. To draw, applyState comes first and draw second, since
 * draw asks m_state which texture units are on. A program is created, bound and then loaded, and
 * applyState switches its stage on only after the driver has accepted it.
 */
#include "Lumenor/OpenGL/GLDevice.h"

#include "Debug/Debug.h"
#include "Lumenor/TextureSize.h"
#include "Platform/WindowInterface.h"
#include "Util/Text.h"

#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <utility>

namespace {

/// As epoxy counts: 1.5 brought vertex buffers, and everything that the fixed pipeline is asked for here.
constexpr int kOldestVersion = 15;

/// The features that take an extension. Those with none come with the oldest version.
constexpr std::pair<RenderFeature, const char*> Features[] = {
    {RenderFeature::CubeMaps, nullptr},
    {RenderFeature::TextureCombine, nullptr},
    {RenderFeature::TextureCrossbar, nullptr},
    {RenderFeature::TextureDot3, nullptr},
    {RenderFeature::Textures3D, nullptr},
    {RenderFeature::DepthTextures, nullptr},
    {RenderFeature::VertexBuffers, nullptr},
    {RenderFeature::VertexPrograms, "GL_ARB_vertex_program"},
    {RenderFeature::FragmentPrograms, "GL_ARB_fragment_program"},
    {RenderFeature::RenderTargets, "GL_ARB_framebuffer_object"},
};

// OpenGL leaves the variable alone when it rejects a name, so the zero is then the answer. The
// error itself stays pending until collectErrors or compileProgram reads it.
int integerOf(GLenum name) {
    GLint value = 0;
    glGetIntegerv(name, &value);
    return value;
}

// GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB is answered for the program bound to the target at that
// moment, so isProgramNative must bind its trial first. The two maximum counts do not depend on a
// binding.
int programInteger(ProgramTarget target, GLenum name) {
    GLint value = 0;
    glGetProgramivARB(toGL(target), name, &value);
    return value;
}

// glGetString gives null on an error. The empty string lets callers print or search the result
// without a test.
const char* textOf(GLenum name) {
    const GLubyte* text = glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

/// A software driver allocates and frees its work space for every draw and every frame. Left alone, the allocator hands
/// that memory back to the kernel each time, and faulting it in again takes three quarters of a busy frame.
void keepFreedMemory() {
    constexpr int Megabyte = 1 << 20;
    // Up to 256 MB of free space at the top of the heap stays with the process instead of going
    // back.
    mallopt(M_TRIM_THRESHOLD, 256 * Megabyte);
    // Blocks below 32 MB come from the heap, where freed space can be kept. Larger ones may get a
    // mapping of their own, which returns to the kernel as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 32 * Megabyte);
}

// Alpha is read once because it counts twice: with eight bits in each of four channels, colourBits
// is 32 and alphaBits is 8.
DisplayFormat readDisplayFormat() {
    const int alpha = integerOf(GL_ALPHA_BITS);
    return {.colourBits = integerOf(GL_RED_BITS) + integerOf(GL_GREEN_BITS) + integerOf(GL_BLUE_BITS) + alpha,
            .samples = integerOf(GL_SAMPLES),
            .depthBits = integerOf(GL_DEPTH_BITS),
            .stencilBits = integerOf(GL_STENCIL_BITS),
            .alphaBits = alpha};
}

}  // namespace

// The context must exist before epoxy can tell its version. If the window cannot make one there is
// nothing to undo; after that, each failure has to destroy it, until the device takes over that
// duty in its destructor.
std::unique_ptr<Device> GLDevice::create(WindowInterface& window) {
    if (!window.createGLContext())
        return nullptr;
    // OpenGL ES is turned away whatever its number. On the desktop, 1.4 counts as 14 and fails,
    // while 1.5 counts as 15 and passes.
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < kOldestVersion) {
        // The version text comes from the context, so it is traced before the context goes.
        dbTracef("This OpenGL is too old: %s", textOf(GL_VERSION));
        window.destroyGLContext();
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    return std::unique_ptr<Device>(new GLDevice(window));
}

// The initialisers already query OpenGL, so the context must be current. They run in the order of
// the declarations in the class: m_textureUnits has to stay ahead of m_state, which is built from
// it. The cap at kMaxTextureUnits bounds the unit numbers that GLState will loop over.
GLDevice::GLDevice(WindowInterface& window)
    : m_window(window), m_textureUnits(std::min(integerOf(GL_MAX_TEXTURE_UNITS), kMaxTextureUnits)),
      m_state(m_textureUnits), m_limits{integerOf(GL_MAX_TEXTURE_SIZE), integerOf(GL_MAX_3D_TEXTURE_SIZE),
                                        integerOf(GL_MAX_CUBE_MAP_TEXTURE_SIZE)},
      m_displayFormat(readDisplayFormat()),
      m_isSoftware(containsNoCase(textOf(GL_RENDERER), "llvmpipe") || containsNoCase(textOf(GL_RENDERER), "soft")),
      m_hasCompression(epoxy_has_gl_extension("GL_EXT_texture_compression_s3tc")),
      m_hasMarkers(epoxy_has_gl_extension("GL_KHR_debug")) {
    for (const auto& [feature, extension] : Features)
        if (!extension || epoxy_has_gl_extension(extension))
            m_features.insert(feature);
    // Stencil depends on the bits that the window's format really got, not on an extension.
    if (m_displayFormat.stencilBits > 0)
        m_features.insert(RenderFeature::Stencil);

    // This alters the allocator for the whole process, not just for the driver, so it is kept to
    // software rendering.
    if (m_isSoftware)
        keepFreedMemory();
    // In software, anisotropic filtering costs several times all the rest of a pixel.
    if (!m_isSoftware && epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic"))
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &m_maxAnisotropy);

    // One count serves both kinds of parameter, so it is the smaller: 96 local and 256 environment
    // parameters give 96. A stage without its extension keeps supported at false, and stageOf then
    // hides it.
    for (const auto& [target, feature] : {std::pair(ProgramTarget::Vertex, RenderFeature::VertexPrograms),
                                          std::pair(ProgramTarget::Fragment, RenderFeature::FragmentPrograms)}) {
        if (supports(feature))
            m_stages[static_cast<int>(target)] = {
                .supported = true,
                .parameterCount = std::min(programInteger(target, GL_MAX_PROGRAM_LOCAL_PARAMETERS_ARB),
                                           programInteger(target, GL_MAX_PROGRAM_ENV_PARAMETERS_ARB))};
    }
}

// This body runs before the members are destroyed, so no member may need the context in its own
// destructor.
GLDevice::~GLDevice() {
    m_window.destroyGLContext();
}

// The answer does not follow the current pipeline state. It is true for these two states on a
// software renderer and false in every other case.
bool GLDevice::queryState(RenderState state) const {
    return m_isSoftware && (state == RenderState::LineSmooth || state == RenderState::PointSmooth);
}

// The values of RenderLimit index m_limits directly, so their order must match the constructor's:
// flat, volume, cube map. A value beyond them yields zero.
int GLDevice::getLimit(RenderLimit limit) const {
    const auto index = static_cast<std::size_t>(limit);
    return index < m_limits.size() ? m_limits[index] : 0;
}

// The list follows the order of RenderString from Vendor on. Zero is no OpenGL name, so it can
// mark a request that the device answers with its own name.
const char* GLDevice::getString(RenderString name) const {
    const GLenum code = lookUpCode(name, RenderString::Vendor, {GL_VENDOR, GL_RENDERER, GL_VERSION, GL_EXTENSIONS}, 0);
    return code == 0 ? kOpenGLDeviceName : textOf(code);
}

// Epoxy packs the version into one number: 46 becomes 4 and 6.
RenderVersion GLDevice::getVersion() const {
    const int version = epoxy_gl_version();
    return {version / 10, version % 10};
}

bool GLDevice::meetsMinimumSpec(MinimumSpec spec) const {
    switch (spec) {
    case MinimumSpec::Multitexture: return m_textureUnits >= 2;
    case MinimumSpec::TextureCombine: return supports(RenderFeature::TextureCombine);
    case MinimumSpec::CubeMaps: return supports(RenderFeature::CubeMaps);
    case MinimumSpec::Compression: return m_hasCompression;
    }
    // A value that matches no case counts as met.
    return true;
}

// Reading the error also clears it in OpenGL, so it is kept here as text, such as "OpenGL error
// 0x502", until takeErrors hands it over.
void GLDevice::collectErrors() {
    if (const GLenum error = glGetError(); error != GL_NO_ERROR)
        m_errors += strFormat("OpenGL error %#x\n", error);
}

// Picks up an error still pending in OpenGL first, then empties the store, so that each error is
// handed out once.
std::string GLDevice::takeErrors() {
    collectErrors();
    return std::exchange(m_errors, {});
}

// The level becomes the message's id, and the length of -1 tells OpenGL that the label ends at its
// null character.
void GLDevice::checkpoint(const char* label, int level) {
    if (m_hasMarkers && label)
        glDebugMessageInsert(GL_DEBUG_SOURCE_APPLICATION, GL_DEBUG_TYPE_MARKER, level, GL_DEBUG_SEVERITY_NOTIFICATION,
                             -1, label);
}

void GLDevice::setVSync(bool on) {
    m_window.setVerticalSync(on);
}

void GLDevice::present() {
    m_window.swapBuffers();
    // Off screen a swap does nothing, and the frames would pile up undrawn.
    if (!m_window.hasDisplay())
        glFinish();
}

void GLDevice::applyState(const PipelineState& state, unsigned changed) {
    m_state.apply(state, changed);
    // Drawing with a stage enabled but no valid program in it is an error in OpenGL, so the fixed
    // pipeline steps in until one has loaded. This runs whatever the changed flags say, because
    // bindProgram and loadProgram can alter runnable between two calls. Repeats cost nothing,
    // since enableProgram drops them.
    for (const auto& [target, on] : {std::pair(ProgramTarget::Vertex, RenderState::VertexProgram),
                                     std::pair(ProgramTarget::Fragment, RenderState::FragmentProgram)})
        m_state.enableProgram(target, state.isOn(on) && m_stages[static_cast<int>(target)].runnable);
}

void GLDevice::clear(unsigned flags, const vector4& colour) {
    // glClear obeys the write masks: with depth writes off, the depth buffer would stay as it was.
    // The next applyState puts the wanted masks back. An enabled scissor test still limits the
    // area.
    m_state.openWriteMasks();
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear((flags & ClearFlag::Colour ? GL_COLOR_BUFFER_BIT : 0) |
            (flags & ClearFlag::Depth ? GL_DEPTH_BUFFER_BIT : 0) |
            (flags & ClearFlag::Stencil ? GL_STENCIL_BUFFER_BIT : 0));
}

// The arrays are set up for just those texture coordinate sets whose unit has a texture switched
// on, as of the last applyState. Without indices the vertices are taken in order from the first.
void GLDevice::draw(const DrawCall& call, const VertexSource& source) {
    m_arrays.use(source, m_state.texturedSets());
    if (call.indices)
        glDrawElements(toGL(call.primitive), call.count, call.shortIndices ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                       call.indices);
    else
        glDrawArrays(toGL(call.primitive), 0, call.count);
    // OpenGL does not define the current colour after a draw that took colours from an array, so
    // the remembered one no longer holds.
    if (source.mask & VertexComponent::Colour)
        m_state.forgetColour();
}

// Rows come without padding, because GLState sets the pack alignment to 1. The caller's memory
// must hold width times height pixels of three or four bytes: 10 by 10 in RGB takes 300.
void GLDevice::readPixels(const PixelRect& rect, ReadFormat format, void* pixels) {
    glReadPixels(rect.x, rect.y, rect.width, rect.height, format == ReadFormat::RGB ? GL_RGB : GL_RGBA,
                 GL_UNSIGNED_BYTE, pixels);
}

unsigned GLDevice::createBuffer() {
    GLuint id = 0;
    glGenBuffers(1, &id);
    return id;
}

void GLDevice::deleteBuffer(unsigned id) {
    // OpenGL may give the same number to a later buffer, so m_arrays must not go on taking the old
    // one for bound.
    m_arrays.forgetBuffer(id);
    glDeleteBuffers(1, &id);
}

// Replaces the buffer's whole storage, so the size may change from call to call. It also has to
// come before updateBuffer, which allocates nothing.
void GLDevice::fillBuffer(unsigned id, std::span<const std::byte> bytes, BufferUsage usage) {
    m_arrays.bindBuffer(id);
    glBufferData(GL_ARRAY_BUFFER, bytes.size(), bytes.data(),
                 usage == BufferUsage::Dynamic ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW);
}

// The range must lie inside what fillBuffer allocated. In a buffer of 100 bytes, 20 bytes at
// offset 80 fit; 21 would be refused with an error and nothing written.
void GLDevice::updateBuffer(unsigned id, std::size_t offset, std::span<const std::byte> bytes) {
    m_arrays.bindBuffer(id);
    glBufferSubData(GL_ARRAY_BUFFER, offset, bytes.size(), bytes.data());
}

// A list may set the current colour as it plays, and nothing here knows to which value.
void GLDevice::callList(unsigned id) {
    glCallList(id);
    m_state.forgetColour();
}

unsigned GLDevice::createTexture() {
    GLuint handle = 0;
    glGenTextures(1, &handle);
    return handle;
}

void GLDevice::deleteTexture(unsigned handle) {
    m_state.forgetTexture(handle);
    glDeleteTextures(1, &handle);
}

// With define the level is allocated anew, and the region's x, y and z do not matter. Without it
// the pixels overwrite part of a level that must already exist.
void GLDevice::writeTexture(const TextureRegion& region, TextureFormat format, const void* pixels, bool define) {
    const GLenum target = toGL(region.target);
    // The first value is how the driver stores the texels; the other two describe the caller's
    // pixels.
    const auto [internal, layout, type] = toGL(format);
    const auto [x, y, width, height] = region.rect;
    const int level = region.level;
    // The target may be a single face of a cube map, but binding works on the whole texture, hence
    // the step through kindOf.
    m_state.bindForEditing(kindOf(region.target), region.handle);

    if (isBlockCompressed(format)) {
        // Blocks that the driver cannot take, or that are meant for a volume, are dropped without
        // an error, and the texture keeps what it had.
        if (!m_hasCompression || target == GL_TEXTURE_3D)
            return;
        // OpenGL refuses a size that does not match the blocks exactly. With S3TC blocks of 4 by 4
        // texels and 8 bytes, a 6 by 6 level takes four blocks, so 32 bytes.
        const auto size = static_cast<GLsizei>(textureLevelSize(format, width, height));
        if (define)
            glCompressedTexImage2D(target, level, internal, width, height, 0, size, pixels);
        else
            glCompressedTexSubImage2D(target, level, x, y, width, height, internal, size, pixels);
    } else if (target == GL_TEXTURE_3D) {
        if (define)
            glTexImage3D(target, level, internal, width, height, region.depth, 0, layout, type, pixels);
        else
            glTexSubImage3D(target, level, x, y, region.z, width, height, region.depth, layout, type, pixels);
    } else if (define) {
        glTexImage2D(target, level, internal, width, height, 0, layout, type, pixels);
    } else {
        glTexSubImage2D(target, level, x, y, width, height, layout, type, pixels);
    }
}

// The rectangle's x and y are the place in the texture; the source is read from the lower left
// corner of the current framebuffer. The level must have been defined before, because this call
// cannot allocate it.
void GLDevice::copyFrameToTexture(const TextureRegion& region) {
    const auto [x, y, width, height] = region.rect;
    m_state.bindForEditing(kindOf(region.target), region.handle);
    glCopyTexSubImage2D(toGL(region.target), region.level, x, y, 0, 0, width, height);
}

// Leaves the texture bound on the active unit, and createSurface counts on that for the calls that
// follow.
void GLDevice::setSampling(unsigned handle, TextureKind kind, const TextureSampling& sampling) {
    const GLenum target = toGL(kind);
    // Levels 0 to 0 leave nothing to blend between, so the filter loses its mip part; levels 0 to
    // 3 keep it.
    const bool hasMips = sampling.maxLevel > sampling.baseLevel;
    m_state.bindForEditing(kind, handle);
    glTexParameteri(target, GL_TEXTURE_MIN_FILTER,
                    hasMips ? toGL(sampling.minifying) : toGLWithoutMips(sampling.minifying));
    // OpenGL accepts only the plain filters for magnifying.
    glTexParameteri(target, GL_TEXTURE_MAG_FILTER, toGLWithoutMips(sampling.magnifying));
    glTexParameteri(target, GL_TEXTURE_WRAP_S, toGL(sampling.wrap[0]));
    glTexParameteri(target, GL_TEXTURE_WRAP_T, toGL(sampling.wrap[1]));
    glTexParameteri(target, GL_TEXTURE_WRAP_R, toGL(sampling.wrap[2]));
    glTexParameteri(target, GL_TEXTURE_BASE_LEVEL, sampling.baseLevel);
    // Without this limit OpenGL expects the chain of mips to go down to a single texel, and treats
    // a texture with a shorter one as incomplete.
    glTexParameteri(target, GL_TEXTURE_MAX_LEVEL, sampling.maxLevel);
    // The maximum stays 1 when the extension is missing or the renderer is software, and the
    // parameter is then not sent at all. Otherwise a request for 16 on a driver that allows 8
    // gives 8.
    if (m_maxAnisotropy > 1)
        glTexParameterf(target, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                        std::min(static_cast<float>(sampling.anisotropy), m_maxAnisotropy));
}

GLDevice::ProgramStage* GLDevice::stageOf(ProgramTarget target) {
    const auto index = static_cast<std::size_t>(target);
    return index < m_stages.size() && m_stages[index].supported ? &m_stages[index] : nullptr;
}

// Zero when neither stage exists. The new entry has no target yet; the first bindProgram settles
// it.
unsigned GLDevice::createProgram() {
    GLuint id = 0;
    if (stageOf(ProgramTarget::Vertex) || stageOf(ProgramTarget::Fragment)) {
        glGenProgramsARB(1, &id);
        m_programs[id] = {};
    }
    return id;
}

// An id that is unknown, or that was first bound to the other target, binds zero instead and
// leaves the stage not runnable. If program 7 began as a vertex program, asking for it as a
// fragment program therefore switches fragment programs off at the next applyState.
void GLDevice::bindProgram(ProgramTarget target, unsigned id) {
    ProgramStage* stage = stageOf(target);
    if (!stage || stage->bound == id)
        return;
    const auto found = m_programs.find(id);
    // A program not yet bound has no target, and value_or makes it match whichever is asked for.
    const bool usable = found != m_programs.end() && found->second.target.value_or(target) == target;
    if (usable)
        found->second.target = target;
    stage->bound = usable ? id : 0;
    stage->runnable = usable && found->second.loaded;
    glBindProgramARB(toGL(target), stage->bound);
}

// Compiles into whatever program is bound to the target, so the caller must have bound the right
// one.
bool GLDevice::compileProgram(ProgramTarget target, const char* text) {
    collectErrors();  // a refusal is an answer, and is not to be taken for one of these
    glProgramStringARB(toGL(target), GL_PROGRAM_FORMAT_ASCII_ARB, static_cast<GLsizei>(std::strlen(text)), text);
    return glGetError() == GL_NO_ERROR;
}

bool GLDevice::loadProgram(ProgramTarget target, const char* text) {
    ProgramStage* stage = stageOf(target);
    // With zero bound, the text would go into OpenGL's default program, which no entry in
    // m_programs stands for.
    if (!stage || stage->bound == 0 || !text)
        return false;
    // The result is stored twice: with the program, for later binds, and with the stage, for the
    // next applyState. A refused text also switches off a program that had worked before.
    stage->runnable = m_programs[stage->bound].loaded = compileProgram(target, text);
    if (!stage->runnable)
        dbTracef("The driver refused a program: %s", textOf(GL_PROGRAM_ERROR_STRING_ARB));
    return stage->runnable;
}

// Compiles the text in a throwaway program, so that the bound one keeps its own. False covers both
// a text that is refused and one that exceeds the native limits.
bool GLDevice::isProgramNative(ProgramTarget target, const char* text) {
    const ProgramStage* stage = stageOf(target);
    if (!stage || !text)
        return false;
    GLuint trial = 0;
    glGenProgramsARB(1, &trial);
    glBindProgramARB(toGL(target), trial);
    const bool native = compileProgram(target, text) && programInteger(target, GL_PROGRAM_UNDER_NATIVE_LIMITS_ARB);
    // Puts back what stage->bound says is there; otherwise bindProgram would skip a bind that is
    // needed.
    glBindProgramARB(toGL(target), stage->bound);
    glDeleteProgramsARB(1, &trial);
    return native;
}

// Creating or binding is not enough: the last load must have succeeded.
bool GLDevice::isProgram(unsigned id) const {
    const auto found = m_programs.find(id);
    return found != m_programs.end() && found->second.loaded;
}

// Local parameters belong to the program that is bound now, so they have to be set after
// bindProgram. With a count of 96, indices 0 to 95 pass and others are ignored.
void GLDevice::setProgramLocal(ProgramTarget target, int index, const vector4& value) {
    if (const ProgramStage* stage = stageOf(target); stage && index >= 0 && index < stage->parameterCount)
        glProgramLocalParameter4fvARB(toGL(target), index, value.data());
}

// Environment parameters are shared by the programs of one target and outlast a change of program.
void GLDevice::setProgramEnv(ProgramTarget target, int index, const vector4& value) {
    if (const ProgramStage* stage = stageOf(target); stage && index >= 0 && index < stage->parameterCount)
        glProgramEnvParameter4fvARB(toGL(target), index, value.data());
}

// Builds the framebuffer while it is bound, then returns to the surface in use. Zero means that
// the device has no render targets or that the driver found the combination incomplete. The
// depthBits count only for a depth surface and alpha only for a colour one.
unsigned GLDevice::createSurface(int width, int height, PBufferTexture buffer, unsigned depthBits, bool alpha) {
    if (!supports(RenderFeature::RenderTargets))
        return 0;
    GLuint id = 0;
    glGenFramebuffers(1, &id);
    glBindFramebuffer(GL_FRAMEBUFFER, id);
    Surface& surface = m_surfaces[id] = {.buffer = buffer, .texture = createTexture()};

    if (buffer == PBufferTexture::Depth) {
        // What lies outside a shadow map is lit.
        constexpr vector4 Farthest(1, 1, 1, 1);
        constexpr TextureWrap Border = TextureWrap::Border;
        // This also binds the new texture, which the border colour and the storage below then
        // apply to.
        setSampling(surface.texture, TextureKind::Flat, {.wrap = {Border, Border, Border}});
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, Farthest.data());
        // Anything other than 16 gets 24 bits.
        glTexImage2D(GL_TEXTURE_2D, 0, depthBits == 16 ? GL_DEPTH_COMPONENT16 : GL_DEPTH_COMPONENT24, width, height, 0,
                     GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, surface.texture, 0);
        // There is no colour attachment, and a framebuffer that still names one to draw or read
        // can be reported as incomplete.
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
    } else {
        constexpr TextureWrap Clamp = TextureWrap::Clamp;
        setSampling(surface.texture, TextureKind::Flat, {.wrap = {Clamp, Clamp, Clamp}});
        glTexImage2D(GL_TEXTURE_2D, 0, alpha ? GL_RGBA8 : GL_RGB8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     nullptr);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface.texture, 0);
        // A colour surface gets depth and stencil in a renderbuffer, which can be drawn against
        // but not sampled.
        glGenRenderbuffers(1, &surface.depthStorage);
        glBindRenderbuffer(GL_RENDERBUFFER, surface.depthStorage);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, surface.depthStorage);
    }

    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    // Comes after the check, which looks at the bound framebuffer, and before deleteSurface, so
    // that a failed one is no longer bound when it goes.
    glBindFramebuffer(GL_FRAMEBUFFER, m_currentSurface);
    if (!complete)
        deleteSurface(id);
    return complete ? id : 0;
}

// The id must be one from createSurface that is not yet deleted, because the entry is taken out of
// the map and read without a test. A depth surface has zero for depthStorage, which OpenGL
// ignores.
void GLDevice::deleteSurface(unsigned id) {
    const Surface surface = m_surfaces.extract(id).mapped();
    glDeleteFramebuffers(1, &id);
    glDeleteRenderbuffers(1, &surface.depthStorage);
    deleteTexture(surface.texture);
}

// Zero is the window's own framebuffer. The viewport is left as it is.
void GLDevice::drawToSurface(unsigned id) {
    if (std::exchange(m_currentSurface, id) != id)
        glBindFramebuffer(GL_FRAMEBUFFER, id);
}

// For a depth surface this also chooses how it is sampled: raw gives the stored depth, otherwise a
// lookup compares it with the third texture coordinate. The mode belongs to the texture, so the
// latest call holds for every use of it. An unknown id throws.
unsigned GLDevice::surfaceTexture(unsigned id, bool raw) {
    const Surface& surface = m_surfaces.at(id);
    if (surface.buffer == PBufferTexture::Depth) {
        m_state.bindForEditing(TextureKind::Flat, surface.texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, raw ? GL_NONE : GL_COMPARE_R_TO_TEXTURE);
    }
    return surface.texture;
}
