#pragma once
// The board's two programs: the pixel pipeline (texture units, colour and
// alpha combines, chroma key, fog, the w-buffer's depth) and the swap's
// scaling of the front buffer into the window with the gamma.

namespace glidelayer {

extern const char* const kPipelineVertexShader;
extern const char* const kPipelineFragmentShader;
extern const char* const kPresentVertexShader;
extern const char* const kPresentFragmentShader;

}  // namespace glidelayer
