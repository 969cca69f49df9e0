#include "engine/render/ui_renderer.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/object_id.h"
#include "engine/core/transform.h"
#include "engine/graphics/material.h"
#include "engine/log/log.h"
#include "engine/render/gl.h"
#include "engine/render/gl_check.h"
#include "engine/render/gl_program.h"
#include "engine/render/pipeline_state.h"
#include "engine/render/texture_cache.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/mask.h"
#include "engine/ui/maskable_graphic.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {
namespace {

// Positions arrive already transformed to the screen, so aPosition is also what the clip rect is
// compared with. vClip can be flat because Prepare gives all vertices of a graphic the same rect.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aClip;
uniform mat4 uProjection;
out vec4 vColor;
out vec2 vUv;
out vec2 vPosition;
flat out vec4 vClip;
void main() {
  gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);
  vColor = aColor;
  vUv = aUv;
  vPosition = aPosition;
  vClip = aClip;
}
)";

// Built in variants: a software rasteriser pays for every sample and test per pixel, and most
// of the interface is untextured panels outside any scroll view.
constexpr const char* kFragment = R"(
in vec4 vColor;
in vec2 vUv;
in vec2 vPosition;
flat in vec4 vClip;
uniform sampler2D uTexture;
uniform vec4 uTint;
uniform float uAlphaClip;
out vec4 fragColor;
void main() {
#ifdef CLIPPED
  if (vPosition.x < vClip.x || vPosition.y < vClip.y || vPosition.x > vClip.z ||
      vPosition.y > vClip.w)
    discard;
#endif
#ifdef TEXTURED
  vec4 color = texture(uTexture, vUv) * vColor * uTint;
#else
  vec4 color = vColor * uTint;
#endif
#ifdef CLIPPED
  // Masks write the stencil only where their graphic shows.
  if (color.a <= uAlphaClip) discard;
#endif
  fragColor = color;
}
)";

/// What a batch's pixels need: a texture to sample, a clip rect or a mask's alpha test.
enum Variant : uint8_t { kTextured = 1, kClipped = 2, kVariants = 4 };

struct UiProgram {
  GlProgram gl;
  int projection = -1, texture = -1, tint = -1, alphaClip = -1;

  bool Build(int variant, std::string* error) {
    std::string fragment = "#version 330 core\n";
    if (variant & kTextured) fragment += "#define TEXTURED\n";
    if (variant & kClipped) fragment += "#define CLIPPED\n";
    if (!gl.Build(kVertex, fragment + kFragment, error)) return false;
    projection = gl.Uniform("uProjection");
    texture = gl.Uniform("uTexture");
    tint = gl.Uniform("uTint");
    alphaClip = gl.Uniform("uAlphaClip");
    return true;
  }
};

// Stands for an unlimited clip edge, and is finite so that min, max and comparisons work on it as
// on other bounds.
constexpr float kNoClip = 1e30f;

// The vertex layout read by the attribute pointers in Upload: 8 bytes of position, 4 of colour, 8
// of uv and 16 of clip make 36. A field added here needs the shader inputs and those pointers
// changed with it.
struct GpuVertex {
  float x, y;
  uint8_t r, g, b, a;
  float u, v;
  float clip[4];
};
static_assert(sizeof(GpuVertex) == 36);

// MaskPush raises the stencil by one where the mask's graphic shows, and MaskPop lowers it again
// over the same pixels once the descendants are drawn. The values are also packed into the layout
// hash in Draw.
enum class Op : uint8_t { Draw, MaskPush, MaskPop };

/// A graphic's mesh on the screen, kept until what it was made from changes.
struct CachedGraphic {
  uint64_t meshVersion = std::numeric_limits<uint64_t>::max();
  Matrix4x4 world;
  Color tint;
  Vector4 clip;
  std::vector<GpuVertex> vertices;
  const std::vector<uint32_t>* indices = nullptr;  // the graphic's own, valid while it lives
  float minX = 0, minY = 0, maxX = 0, maxY = 0;
  uint64_t revision = 0;
  uint64_t indexHash = 0;
  bool transparent = false;  // every vertex at alpha 0: a draw would change no pixel
  bool clipped = false;      // inside a rect mask
  int64_t seenFrame = 0;
};

// One drawing step in hierarchy order. A masking graphic produces two, a push before its children
// and a pop after them, both sharing one cache.
struct Entry {
  ui::Graphic* graphic;
  CachedGraphic* cache;
  Texture* texture;
  Material* material;
  int stencil;  // the stencil level the graphic is tested against
  Op op;
  bool colorWrite;
};

struct Batch {
  Texture* texture;
  Material* material;
  int stencil;
  Op op;
  bool colorWrite;
  float minX, minY, maxX, maxY;
  std::vector<const CachedGraphic*> members;
  bool clipped = false;  // a member inside a rect mask
  uint32_t firstIndex = 0, indexCount = 0;
  uint32_t firstVertex = 0, vertexCount = 0;

  bool Takes(const Entry& e) const {
    return op == Op::Draw && e.op == Op::Draw && texture == e.texture && material == e.material &&
           stencil == e.stencil && colorWrite == e.colorWrite;
  }
  // Strict comparisons let graphics that merely share an edge count as apart, so tiles laid side
  // by side can still be merged.
  bool Overlaps(const CachedGraphic& g) const {
    return g.minX < maxX && g.maxX > minX && g.minY < maxY && g.maxY > minY;
  }
};

/// Where a graphic's vertices sit in a pass's buffer, and which of its revisions is there.
struct Placed {
  const CachedGraphic* graphic;
  uint64_t revision;
  uint32_t firstVertex;
};

// The GL buffers of one pass key along with what they were built from. Each pass holds its own
// copy of the vertices, so it tracks revisions itself even when another pass caused the rebuild.
struct Pass {
  uint64_t layout = 0;   // what decides batches, buffer sizes and indices
  uint64_t content = 0;  // the revisions of the graphics' vertices
  std::vector<Batch> batches;
  std::vector<Placed> placed;
  GLuint vao = 0, vbo = 0, ibo = 0;
};

// The result depends on the order of the calls, so the same graphics drawn in another order give
// another hash.
uint64_t Mix(uint64_t h, uint64_t v) {
  h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
  return h;
}

// Clips are stored as min x, min y, max x, max y. Rects that do not meet give an inverted result:
// x from 0 to 100 with 150 to 200 becomes 150 to 100, and the shader then discards every fragment,
// since each x is below 150 or above 100.
Vector4 Intersect(const Vector4& a, const Rect& r) {
  return {std::max(a.x, r.xMin()), std::max(a.y, r.yMin()), std::min(a.z, r.xMax()),
          std::min(a.w, r.yMax())};
}

}  // namespace

struct UiRenderer::Impl {
  TextureCache& textures;
  PipelineCache& pipelines;
  UiProgram programs[kVariants];
  bool built = true;
  // Entries and batches keep pointers to these values while Walk is still inserting; unordered_map
  // leaves its elements in place when it grows, which a vector would not.
  std::unordered_map<ObjectId, CachedGraphic> graphics;
  std::unordered_map<uint64_t, Pass> passes;
  // These three are scratch space, cleared and refilled so their capacity is reused from one call
  // to the next.
  std::vector<Entry> entries;
  std::vector<GpuVertex> vertices;
  std::vector<uint32_t> indices;
  // Counts calls of Draw that get past its early return, not screen frames, so it advances several
  // times per screen frame when there are several passes.
  int64_t frame = 0;
  RenderStats* stats = nullptr;

  Impl(TextureCache& t, PipelineCache& p) : textures(t), pipelines(p) {
    for (int v = 0; v < kVariants && built; ++v) {
      std::string error;
      built = programs[v].Build(v, &error);
      if (!built) Log::Error("The UI program did not build: " + error);
    }
  }

  ~Impl() {
    for (auto& [key, pass] : passes) {
      glDeleteVertexArrays(1, &pass.vao);
      glDeleteBuffers(1, &pass.vbo);
      glDeleteBuffers(1, &pass.ibo);
    }
  }

  CachedGraphic& Prepare(ui::Graphic& g, const Vector4& clip, float alpha) {
    CachedGraphic& c = graphics[g.id()];
    c.seenFrame = frame;
    const Matrix4x4& world = g.transform().localToWorldMatrix();
    const Color tint = g.crossFadeColor() * Color{1, 1, 1, alpha};
    if (c.meshVersion == g.meshVersion() && c.world == world && c.tint == tint && c.clip == clip)
      return c;
    c.meshVersion = g.meshVersion();
    c.world = world;
    c.tint = tint;
    c.clip = clip;
    c.clipped = clip.x > -kNoClip || clip.y > -kNoClip || clip.z < kNoClip || clip.w < kNoClip;
    ++c.revision;
    ++stats->uiGraphicsPrepared;
    const ui::UIMesh& mesh = g.mesh();
    c.indices = &mesh.indices;
    c.indexHash = mesh.indices.size();
    for (uint32_t i : mesh.indices)
      c.indexHash = Mix(c.indexHash, i);
    c.vertices.resize(mesh.vertices.size());
    c.minX = c.minY = kNoClip;
    c.maxX = c.maxY = -kNoClip;
    c.transparent = true;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
      const ui::UIVertex& v = mesh.vertices[i];
      const Vector3 p = world.MultiplyPoint3x4(v.position);
      GpuVertex& out = c.vertices[i];
      out.x = p.x;
      out.y = p.y;
      out.r = static_cast<uint8_t>(v.color.r * tint.r + 0.5f);
      out.g = static_cast<uint8_t>(v.color.g * tint.g + 0.5f);
      out.b = static_cast<uint8_t>(v.color.b * tint.b + 0.5f);
      out.a = static_cast<uint8_t>(v.color.a * std::clamp(tint.a, 0.0f, 1.0f) + 0.5f);
      c.transparent = c.transparent && out.a == 0;
      out.u = v.uv0.x;
      out.v = v.uv0.y;
      out.clip[0] = clip.x;
      out.clip[1] = clip.y;
      out.clip[2] = clip.z;
      out.clip[3] = clip.w;
      c.minX = std::min(c.minX, p.x);
      c.minY = std::min(c.minY, p.y);
      c.maxX = std::max(c.maxX, p.x);
      c.maxY = std::max(c.maxY, p.y);
    }
    // What the clip cuts away overlaps nothing.
    c.minX = std::max(c.minX, clip.x);
    c.minY = std::max(c.minY, clip.y);
    c.maxX = std::min(c.maxX, clip.z);
    c.maxY = std::min(c.maxY, clip.w);
    return c;
  }

  void Add(ui::Graphic& g, const Vector4& clip, float alpha, int stencil, Op op, bool colorWrite) {
    if (g.mesh().indices.empty()) return;
    CachedGraphic& c = Prepare(g, clip, alpha);
    if (op == Op::Draw && c.minX >= c.maxX && c.minY >= c.maxY) return;  // clipped away
    // An invisible raycast target (a panel that only takes touches) costs a full blend of its
    // area on a software rasteriser. The tint and texture multiply, so alpha 0 stays 0.
    if (op == Op::Draw && c.transparent) return;
    entries.push_back({&g, &c, g.mainTexture(), g.materialForRendering(), stencil, op, colorWrite});
  }

  /// The graphics under `go` in drawing order, nested canvases left to their own turn. `alpha`
  /// is the canvas groups' above `go`.
  void Walk(GameObject& go, const GameObject& canvasObject, Vector4 clip, int stencil,
            float alpha) {
    // The object's own flag is enough: Draw has checked the canvas's ancestors, and the walk never
    // goes below an inactive object.
    if (!go.activeSelf()) return;
    // One look at the object's components finds everything the drawing depends on.
    ui::Graphic* g = nullptr;
    ui::Mask* mask = nullptr;
    ui::RectMask2D* rectMask = nullptr;
    for (const auto& component : go.components()) {
      Component* c = component.get();
      const TypeInfo& type = c->GetType();
      if (!type.IsA(ui::UIBehaviour::StaticType())) continue;
      if (type.IsA(ui::Graphic::StaticType())) {
        if (!g) g = static_cast<ui::Graphic*>(c);
      } else if (type.IsA(ui::Canvas::StaticType())) {
        // Nothing has been added for this object yet, so returning here leaves out the nested
        // canvas together with its whole subtree.
        if (&go != &canvasObject && static_cast<ui::Canvas*>(c)->isActiveAndEnabled()) return;
      } else if (type.IsA(ui::CanvasGroup::StaticType())) {
        auto* group = static_cast<ui::CanvasGroup*>(c);
        // The canvas object's own group is skipped because Draw obtained the starting alpha for
        // that same object. Below it, a group of 0.5 under an alpha of 0.5 gives 0.25, or 0.5 when
        // it ignores its parents.
        if (&go != &canvasObject && group->isActiveAndEnabled())
          alpha = group->ignoreParentGroups() ? group->alpha() : alpha * group->alpha();
      } else if (type.IsA(ui::Mask::StaticType())) {
        mask = static_cast<ui::Mask*>(c);
      } else if (type.IsA(ui::RectMask2D::StaticType())) {
        rectMask = static_cast<ui::RectMask2D*>(c);
      }
    }
    if (g && !g->isActiveAndEnabled()) g = nullptr;
    // Only a MaskableGraphic with maskable off escapes the masks; it gets an unlimited clip and
    // stencil level 0. Its children still inherit the surrounding clip, since inner starts from
    // the parameter and not from own.
    const bool clipped = !g || !g->GetType().IsA(ui::MaskableGraphic::StaticType()) ||
                         static_cast<ui::MaskableGraphic*>(g)->maskable();
    const Vector4 own = clipped ? clip : Vector4{-kNoClip, -kNoClip, kNoClip, kNoClip};
    const int ownStencil = clipped ? stencil : 0;
    // A RectMask2D narrows the clip of the children alone; the graphic on the same object keeps
    // the clip it came with.
    Vector4 inner = clip;
    if (rectMask && rectMask->isActiveAndEnabled())
      inner = Intersect(inner, rectMask->canvasRect());
    const bool masking = g && mask && mask->MaskEnabled();
    if (masking)
      Add(*g, own, alpha, ownStencil, Op::MaskPush, mask->showMaskGraphic());
    else if (g)
      Add(*g, own, alpha, ownStencil, Op::Draw, true);
    // Nested masks count upwards: children of a mask at level 0 are tested against 1, and those of
    // a mask inside it against 2.
    const int childStencil = masking ? ownStencil + 1 : stencil;
    const Transform& t = go.transform();
    for (size_t i = 0; i < t.childCount(); ++i)
      Walk(t.GetChild(i).gameObject(), canvasObject, inner, childStencil, alpha);
    // The pop has to follow all the children, as it takes away the stencil they are tested
    // against; without it, later siblings would meet the raised value.
    if (masking) Add(*g, own, alpha, ownStencil, Op::MaskPop, false);
  }

  /// The clip of RectMask2Ds above a nested canvas.
  static Vector4 ClipAbove(const GameObject& canvasObject) {
    Vector4 clip{-kNoClip, -kNoClip, kNoClip, kNoClip};
    for (const GameObject* p = canvasObject.parent(); p; p = p->parent())
      if (auto* r = p->GetComponent<ui::RectMask2D>(); r && r->IsActive())
        clip = Intersect(clip, r->canvasRect());
    return clip;
  }

  void MakeBatches(std::vector<engine::Batch>& batches) {
    batches.clear();
    size_t barrier = 0;
    for (const Entry& e : entries) {
      const CachedGraphic& c = *e.cache;
      if (e.op == Op::Draw) {
        size_t from = barrier;
        for (size_t b = batches.size(); b-- > barrier;)
          if (batches[b].Overlaps(c)) {
            from = b;
            break;
          }
        bool merged = false;
        for (size_t b = from; b < batches.size() && !merged; ++b)
          if (batches[b].Takes(e)) {
            engine::Batch& into = batches[b];
            into.members.push_back(&c);
            into.minX = std::min(into.minX, c.minX);
            into.minY = std::min(into.minY, c.minY);
            into.maxX = std::max(into.maxX, c.maxX);
            into.maxY = std::max(into.maxY, c.maxY);
            into.clipped = into.clipped || c.clipped;
            merged = true;
          }
        if (merged) continue;
      }
      batches.push_back({e.texture,
                         e.material,
                         e.stencil,
                         e.op,
                         e.colorWrite,
                         c.minX,
                         c.minY,
                         c.maxX,
                         c.maxY,
                         {&c},
                         c.clipped});
      // Nothing moves across a change of the stencil.
      if (e.op != Op::Draw) barrier = batches.size();
    }
  }

  void Upload(Pass& pass) {
    vertices.clear();
    indices.clear();
    pass.placed.clear();
    for (engine::Batch& b : pass.batches) {
      b.firstIndex = static_cast<uint32_t>(indices.size());
      b.firstVertex = static_cast<uint32_t>(vertices.size());
      for (const CachedGraphic* c : b.members) {
        // Mesh indices count from 0 within their own graphic, so they are shifted by its place in
        // the shared buffer: index 2 of a graphic placed after 8 vertices becomes 10.
        const uint32_t base = static_cast<uint32_t>(vertices.size());
        pass.placed.push_back({c, c->revision, base});
        vertices.insert(vertices.end(), c->vertices.begin(), c->vertices.end());
        for (uint32_t i : *c->indices)
          indices.push_back(base + i);
      }
      b.indexCount = static_cast<uint32_t>(indices.size()) - b.firstIndex;
      b.vertexCount = static_cast<uint32_t>(vertices.size()) - b.firstVertex;
    }
    if (!pass.vao) {
      glGenVertexArrays(1, &pass.vao);
      glGenBuffers(1, &pass.vbo);
      glGenBuffers(1, &pass.ibo);
      glBindVertexArray(pass.vao);
      glBindBuffer(GL_ARRAY_BUFFER, pass.vbo);
      // This binding is recorded in the vertex array object, so the index upload below needs only
      // the VAO bound.
      glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, pass.ibo);
      const GLsizei stride = sizeof(GpuVertex);
      glEnableVertexAttribArray(0);
      glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, x)));
      glEnableVertexAttribArray(1);
      glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, r)));
      glEnableVertexAttribArray(2);
      glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, u)));
      glEnableVertexAttribArray(3);
      glVertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                            reinterpret_cast<void*>(offsetof(GpuVertex, clip)));
    }
    glBindVertexArray(pass.vao);
    // The array buffer binding is not part of the VAO, so it has to be set again before each
    // upload.
    glBindBuffer(GL_ARRAY_BUFFER, pass.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(GpuVertex)),
                 vertices.data(), GL_DYNAMIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_DYNAMIC_DRAW);
    ++stats->uiUploads;
  }

  /// Writes again only the vertices of graphics that changed; the layout is the same.
  void UploadChanged(Pass& pass) {
    glBindBuffer(GL_ARRAY_BUFFER, pass.vbo);
    for (Placed& p : pass.placed) {
      // An equal layout hash stands for the same vertex counts, so the new data fits the old
      // place. A mask's graphic is placed twice, for push and pop, and each copy is checked and
      // rewritten on its own.
      if (p.revision == p.graphic->revision) continue;
      glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(p.firstVertex * sizeof(GpuVertex)),
                      static_cast<GLsizeiptr>(p.graphic->vertices.size() * sizeof(GpuVertex)),
                      p.graphic->vertices.data());
      p.revision = p.graphic->revision;
      ++stats->uiPartialUploads;
    }
  }

  void Submit(const Pass& pass, int width, int height) {
    const float projection[16] = {2.0f / static_cast<float>(width),
                                  0,
                                  0,
                                  0,
                                  0,
                                  2.0f / static_cast<float>(height),
                                  0,
                                  0,
                                  0,
                                  0,
                                  -1,
                                  0,
                                  -1,
                                  -1,
                                  0,
                                  1};
    const UiProgram* used = nullptr;
    // Stencil and colour writes change per batch below: the state is applied whole again.
    pipelines.Begin();
    pipelines.Apply(pipelines.Get({.depthTest = false,
                                   .depthWrite = false,
                                   .blend = BlendState::AlphaCoverage,
                                   .cull = CullMode::None}));
    bool stencilUsed = false;
    for (const engine::Batch& b : pass.batches)
      stencilUsed = stencilUsed || b.op != Op::Draw;
    if (stencilUsed) {
      glStencilMask(0xFF);
      glClearStencil(0);
      glClear(GL_STENCIL_BUFFER_BIT);
    }
    glBindVertexArray(pass.vao);
    for (const engine::Batch& b : pass.batches) {
      if (b.indexCount == 0) continue;
      if (b.op == Op::Draw && b.stencil == 0) {
        glDisable(GL_STENCIL_TEST);
      } else {
        glEnable(GL_STENCIL_TEST);
        const int ref = b.op == Op::MaskPop ? b.stencil + 1 : b.stencil;
        glStencilFunc(GL_EQUAL, ref, 0xFF);
        const GLenum pass_ =
            b.op == Op::MaskPush ? GL_INCR : (b.op == Op::MaskPop ? GL_DECR : GL_KEEP);
        glStencilOp(GL_KEEP, GL_KEEP, pass_);
      }
      // A mask tests its graphic's alpha, which the clipped variant does.
      const int variant =
          (b.texture ? kTextured : 0) | (b.clipped || b.op != Op::Draw ? kClipped : 0);
      const UiProgram& program = programs[variant];
      if (&program != used) {
        used = &program;
        program.gl.Use();
        glUniformMatrix4fv(program.projection, 1, GL_FALSE, projection);
        glUniform1i(program.texture, 0);
      }
      const GLboolean write = b.colorWrite ? GL_TRUE : GL_FALSE;
      glColorMask(write, write, write, write);
      Color tint = Color::white;
      if (b.material && b.material->HasProperty(Material::ColorID())) tint = b.material->color();
      glUniform4f(program.tint, tint.r, tint.g, tint.b, tint.a);
      if (variant & kClipped) glUniform1f(program.alphaClip, b.op == Op::Draw ? -1.0f : 0.01f);
      if (variant & kTextured) TextureCache::Bind(textures.Get(b.texture), 0);
      // The range spares the driver a scan of the indices for the vertices they use.
      glDrawRangeElements(GL_TRIANGLES, b.firstVertex, b.firstVertex + b.vertexCount - 1,
                          static_cast<GLsizei>(b.indexCount), GL_UNSIGNED_INT,
                          reinterpret_cast<void*>(static_cast<uintptr_t>(b.firstIndex) * 4));
      ++stats->drawCalls;
      ++stats->uiDrawCalls;
    }
    pipelines.Begin();
    glBindVertexArray(0);
  }
};

UiRenderer::UiRenderer(TextureCache& textures, PipelineCache& pipelines)
    : impl_(std::make_unique<Impl>(textures, pipelines)) {}

UiRenderer::~UiRenderer() = default;

void UiRenderer::Draw(const std::vector<ui::Canvas*>& canvases, int width, int height,
                      uint64_t passKey, RenderStats& stats) {
  Impl& impl = *impl_;
  // If the shader failed to build, which the constructor logged, the UI is simply not drawn. A
  // size of zero would divide by zero in the projection.
  if (!impl.built || width <= 0 || height <= 0) return;
  impl.stats = &stats;
  ++impl.frame;
  impl.entries.clear();
  for (ui::Canvas* canvas : canvases) {
    const GameObject& object = canvas->gameObject();
    if (!object.activeInHierarchy()) continue;
    impl.Walk(const_cast<GameObject&>(object), object, Impl::ClipAbove(object), 0,
              ui::CanvasGroup::GroupAlpha(object));
  }
  stats.uiGraphics += static_cast<int32_t>(impl.entries.size());
  // Batches, buffer sizes and indices follow from the entries and their bounds; a graphic that
  // only changed colour or moved within its overlaps rewrites its own vertices alone.
  uint64_t layout = Mix(static_cast<uint64_t>(width), static_cast<uint64_t>(height));
  uint64_t content = 0;
  for (const Entry& e : impl.entries) {
    const CachedGraphic& c = *e.cache;
    layout = Mix(layout, e.graphic->id().Value());
    layout = Mix(layout, e.texture ? e.texture->id().Value() : 0);
    layout = Mix(layout, e.material ? e.material->id().Value() : 0);
    // Packs the three into separate bits: stencil 1 with a MaskPush that writes colour is 256 + 2
    // + 1 = 259.
    layout = Mix(layout, (static_cast<uint64_t>(e.stencil) << 8) |
                             (static_cast<uint64_t>(e.op) << 1) | e.colorWrite);
    layout = Mix(layout, (uint64_t{c.vertices.size()} << 32) ^ c.indexHash);
    // MakeBatches decides by these bounds, so they are hashed bit for bit. A new tint leaves them
    // alone and takes the partial path, while changed bounds lead to a full rebuild.
    for (float bound : {c.minX, c.minY, c.maxX, c.maxY}) {
      uint32_t bits = 0;
      std::memcpy(&bits, &bound, sizeof bits);
      layout = Mix(layout, bits);
    }
    content = Mix(content, c.revision);
  }
  Pass& pass = impl.passes[passKey];
  // A key used for the first time has no VAO yet, which forces the full upload whatever the hash
  // is.
  if (pass.layout != layout || !pass.vao) {
    impl.MakeBatches(pass.batches);
    impl.Upload(pass);
  } else if (pass.content != content) {
    impl.UploadChanged(pass);
  }
  pass.layout = layout;
  pass.content = content;
  stats.uiBatches += static_cast<int32_t>(pass.batches.size());
  if (!pass.batches.empty()) impl.Submit(pass, width, height);
  CheckGl("drawing the UI");
}

void UiRenderer::EvictFreed() {
  // Graphics not drawn for a while are dropped; a freed one is never drawn again.
  const int64_t frame = impl_->frame;
  std::erase_if(impl_->graphics, [frame](const auto& item) {
    // The limit is counted in Draw calls: with three passes per screen frame, 600 is about 200
    // screen frames. A graphic dropped while alive is prepared afresh when next drawn.
    return !ObjectTable::Find(item.first) || frame - item.second.seenFrame > 600;
  });
}

}  // namespace engine
