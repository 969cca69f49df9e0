#include "engine/render/pipeline_state.h"

#include "engine/render/gl.h"

namespace engine {

const PipelineCache::State& PipelineCache::Get(const PipelineDesc& desc) {
  for (const State& state : states_)
    if (state.desc == desc) return state;
  return states_.emplace_back(State{desc});
}

void PipelineCache::Apply(const State& state) {
  if (applied_ == &state) return;
  applied_ = &state;
  const PipelineDesc& d = state.desc;
  if (d.depthTest)
    glEnable(GL_DEPTH_TEST);
  else
    glDisable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(d.depthWrite ? GL_TRUE : GL_FALSE);
  switch (d.blend) {
    case BlendState::Off:
      glDisable(GL_BLEND);
      break;
    case BlendState::Alpha:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
      break;
    case BlendState::Additive:
      glEnable(GL_BLEND);
      glBlendFunc(GL_SRC_ALPHA, GL_ONE);
      break;
    case BlendState::AlphaCoverage:
      glEnable(GL_BLEND);
      glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
      break;
  }
  if (d.cull == CullMode::None) {
    glDisable(GL_CULL_FACE);
  } else {
    glEnable(GL_CULL_FACE);
    glCullFace(d.cull == CullMode::Back ? GL_BACK : GL_FRONT);
  }
  glFrontFace(d.frontFace == Winding::Clockwise ? GL_CW : GL_CCW);
  // Passes that mask (the UI's stencil) change these per draw after applying their state.
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glDisable(GL_STENCIL_TEST);
}

}  // namespace engine
