#pragma once
// The OpenGL functions the renderer calls, looked up by name when the device
// manager takes its first reference: all of them or none. Nothing in the
// renderer links against OpenGL; every call goes through this table.

#include <GL/gl.h>

#include <cstdint>

namespace ogl {

// The functions, in ascending order of their names.
#define ULMARA_GL_FUNCTIONS(X) \
  X(AlphaFunc)                 \
  X(Begin)                     \
  X(BindTexture)               \
  X(BlendFunc)                 \
  X(Clear)                     \
  X(ClearColor)                \
  X(ClearDepth)                \
  X(Color3f)                   \
  X(Color4f)                   \
  X(Color4fv)                  \
  X(ColorPointer)              \
  X(DeleteTextures)            \
  X(DepthFunc)                 \
  X(DepthMask)                 \
  X(Disable)                   \
  X(DisableClientState)        \
  X(DrawArrays)                \
  X(Enable)                    \
  X(EnableClientState)         \
  X(End)                       \
  X(Finish)                    \
  X(Fogfv)                     \
  X(Fogi)                      \
  X(FrontFace)                 \
  X(GenTextures)               \
  X(GetString)                 \
  X(Hint)                      \
  X(LoadIdentity)              \
  X(MatrixMode)                \
  X(PixelStorei)               \
  X(ReadBuffer)                \
  X(ReadPixels)                \
  X(Scalef)                    \
  X(TexCoord2f)                \
  X(TexCoord2fv)               \
  X(TexCoordPointer)           \
  X(TexEnvi)                   \
  X(TexImage2D)                \
  X(TexParameteri)             \
  X(TexSubImage2D)             \
  X(Translatef)                \
  X(Vertex2f)                  \
  X(Vertex3f)                  \
  X(Vertex3fv)                 \
  X(Vertex4fv)                 \
  X(VertexPointer)             \
  X(Viewport)

struct EntryPoints {
#define ULMARA_GL_POINTER(name) decltype(&::gl##name) name = nullptr;
  ULMARA_GL_FUNCTIONS(ULMARA_GL_POINTER)
#undef ULMARA_GL_POINTER
};

inline constexpr int32_t kEntryPointCount = 47;

// Answers the address of a function by its full name ("glBegin"), null when
// there is none.
using NameLookup = void* (*)(const char* name);

// Looks every function up through `lookup`. When one is missing the table
// stays empty and the result is false.
bool bindEntryPoints(NameLookup lookup);
void clearEntryPoints();
// An extension's function through the same look-up, null when unbound or
// when it answers nothing. Whether the driver offers the extension is for
// its extensions text to say.
void* extensionFunction(const char* name);
// The table; every pointer is set while openGLAvailable() is true. Each call
// through it first draws the polygons a batch holds back (see
// setPendingDraw), so that every other call finds them drawn, in order.
const EntryPoints& gl();
// The functions themselves, for the batch's own drawing.
const EntryPoints& rawGl();
// While set, the next call through gl() runs this first (it draws what is
// held back and clears itself).
void setPendingDraw(void (*draw)());
// Draws what is held back now: before a call that does not go through gl()
// (an extension's function).
void drawPending();

// The device manager's calls at its first and last reference: the platform's
// OpenGL library is loaded and the table filled, or freed again.
void bindOpenGL();
void unbindOpenGL();
// The last binding succeeded: the OpenGL device is offered.
bool openGLAvailable();

}  // namespace ogl
