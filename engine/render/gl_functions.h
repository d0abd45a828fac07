/*
 * Keeps one list of OpenGL entry points and turns each row into a function pointer in nl::gl, so
 * the declarations here and the definitions and lookups in LoadFunctions' file come from the same
 * rows and cannot drift apart. Callers write gl::Clear(...) as if it were a function, but it is a
 * call through the pointer. The pointers start as null, so LoadFunctions must have returned true,
 * with a context current, before the first call. They are plain globals shared by the whole
 * process: a second context on another thread calls through the same addresses and therefore has
 * to be of the same kind.
 */
#pragma once
// The OpenGL functions the renderer uses, loaded at run time through SDL_GL_GetProcAddress. Only
// calls that OpenGL ES 3.0 also has are listed, so the same renderer runs on a GLES 3 context.
#include <GL/glcorearb.h>

#include <string>

// X receives the name without its gl prefix and the matching pointer type from glcorearb.h. The
// row X(Clear, PFNGLCLEARPROC) thus gives an extern pointer Clear, its null definition and a
// lookup of "glClear". The type must belong to the name: the loader casts whatever address it
// gets, so a mismatched pair can compile and then call with the wrong signature. Every row is
// required, as one missing function makes LoadFunctions fail; an optional extension does not fit
// here. Row order only decides which missing name is reported. Each line but the last needs its
// backslash as the very last character.
#define NL_GL_FUNCTIONS(X)                                         \
    X(Viewport, PFNGLVIEWPORTPROC)                                 \
    X(Clear, PFNGLCLEARPROC)                                       \
    X(ClearColor, PFNGLCLEARCOLORPROC)                             \
    X(Enable, PFNGLENABLEPROC)                                     \
    X(Disable, PFNGLDISABLEPROC)                                   \
    X(BlendFunc, PFNGLBLENDFUNCPROC)                               \
    X(BlendFuncSeparate, PFNGLBLENDFUNCSEPARATEPROC)               \
    X(DepthMask, PFNGLDEPTHMASKPROC)                               \
    X(DepthFunc, PFNGLDEPTHFUNCPROC)                               \
    X(CullFace, PFNGLCULLFACEPROC)                                 \
    X(FrontFace, PFNGLFRONTFACEPROC)                               \
    X(PolygonOffset, PFNGLPOLYGONOFFSETPROC)                       \
    X(ReadPixels, PFNGLREADPIXELSPROC)                             \
    X(GetError, PFNGLGETERRORPROC)                                 \
    X(GetString, PFNGLGETSTRINGPROC)                               \
    X(GetIntegerv, PFNGLGETINTEGERVPROC)                           \
    X(BindTexture, PFNGLBINDTEXTUREPROC)                           \
    X(GenTextures, PFNGLGENTEXTURESPROC)                           \
    X(DeleteTextures, PFNGLDELETETEXTURESPROC)                     \
    X(TexImage2D, PFNGLTEXIMAGE2DPROC)                             \
    X(TexSubImage2D, PFNGLTEXSUBIMAGE2DPROC)                       \
    X(TexParameteri, PFNGLTEXPARAMETERIPROC)                       \
    X(DrawElements, PFNGLDRAWELEMENTSPROC)                         \
    X(DrawArrays, PFNGLDRAWARRAYSPROC)                             \
    X(PixelStorei, PFNGLPIXELSTOREIPROC)                           \
    X(ColorMask, PFNGLCOLORMASKPROC)                               \
    X(ActiveTexture, PFNGLACTIVETEXTUREPROC)                       \
    X(GenBuffers, PFNGLGENBUFFERSPROC)                             \
    X(BindBuffer, PFNGLBINDBUFFERPROC)                             \
    X(BufferData, PFNGLBUFFERDATAPROC)                             \
    X(BufferSubData, PFNGLBUFFERSUBDATAPROC)                       \
    X(DeleteBuffers, PFNGLDELETEBUFFERSPROC)                       \
    X(GenVertexArrays, PFNGLGENVERTEXARRAYSPROC)                   \
    X(BindVertexArray, PFNGLBINDVERTEXARRAYPROC)                   \
    X(DeleteVertexArrays, PFNGLDELETEVERTEXARRAYSPROC)             \
    X(VertexAttribPointer, PFNGLVERTEXATTRIBPOINTERPROC)           \
    X(EnableVertexAttribArray, PFNGLENABLEVERTEXATTRIBARRAYPROC)   \
    X(DisableVertexAttribArray, PFNGLDISABLEVERTEXATTRIBARRAYPROC) \
    X(VertexAttrib4f, PFNGLVERTEXATTRIB4FPROC)                     \
    X(CreateShader, PFNGLCREATESHADERPROC)                         \
    X(ShaderSource, PFNGLSHADERSOURCEPROC)                         \
    X(CompileShader, PFNGLCOMPILESHADERPROC)                       \
    X(GetShaderiv, PFNGLGETSHADERIVPROC)                           \
    X(GetShaderInfoLog, PFNGLGETSHADERINFOLOGPROC)                 \
    X(CreateProgram, PFNGLCREATEPROGRAMPROC)                       \
    X(AttachShader, PFNGLATTACHSHADERPROC)                         \
    X(DetachShader, PFNGLDETACHSHADERPROC)                         \
    X(LinkProgram, PFNGLLINKPROGRAMPROC)                           \
    X(GetProgramiv, PFNGLGETPROGRAMIVPROC)                         \
    X(GetProgramInfoLog, PFNGLGETPROGRAMINFOLOGPROC)               \
    X(DeleteShader, PFNGLDELETESHADERPROC)                         \
    X(DeleteProgram, PFNGLDELETEPROGRAMPROC)                       \
    X(UseProgram, PFNGLUSEPROGRAMPROC)                             \
    X(GetUniformLocation, PFNGLGETUNIFORMLOCATIONPROC)             \
    X(Uniform1i, PFNGLUNIFORM1IPROC)                               \
    X(Uniform1f, PFNGLUNIFORM1FPROC)                               \
    X(Uniform2f, PFNGLUNIFORM2FPROC)                               \
    X(Uniform3f, PFNGLUNIFORM3FPROC)                               \
    X(Uniform4f, PFNGLUNIFORM4FPROC)                               \
    X(Uniform3fv, PFNGLUNIFORM3FVPROC)                             \
    X(Uniform4fv, PFNGLUNIFORM4FVPROC)                             \
    X(UniformMatrix4fv, PFNGLUNIFORMMATRIX4FVPROC)                 \
    X(BindAttribLocation, PFNGLBINDATTRIBLOCATIONPROC)             \
    X(GenFramebuffers, PFNGLGENFRAMEBUFFERSPROC)                   \
    X(BindFramebuffer, PFNGLBINDFRAMEBUFFERPROC)                   \
    X(FramebufferTexture2D, PFNGLFRAMEBUFFERTEXTURE2DPROC)         \
    X(CheckFramebufferStatus, PFNGLCHECKFRAMEBUFFERSTATUSPROC)     \
    X(DeleteFramebuffers, PFNGLDELETEFRAMEBUFFERSPROC)             \
    X(GenRenderbuffers, PFNGLGENRENDERBUFFERSPROC)                 \
    X(BindRenderbuffer, PFNGLBINDRENDERBUFFERPROC)                 \
    X(RenderbufferStorage, PFNGLRENDERBUFFERSTORAGEPROC)           \
    X(FramebufferRenderbuffer, PFNGLFRAMEBUFFERRENDERBUFFERPROC)   \
    X(DeleteRenderbuffers, PFNGLDELETERENDERBUFFERSPROC)           \
    X(BlitFramebuffer, PFNGLBLITFRAMEBUFFERPROC)                   \
    X(GenerateMipmap, PFNGLGENERATEMIPMAPPROC)                     \
    X(ReadBuffer, PFNGLREADBUFFERPROC)                             \
    X(Finish, PFNGLFINISHPROC)                                     \
    X(Scissor, PFNGLSCISSORPROC)

namespace nl::gl {

// The extern matters: without it every source file that includes this header would define the
// pointers itself, and linking would fail on the duplicates. Their storage is defined once, beside
// LoadFunctions. This helper macro is dropped right after use, while NL_GL_FUNCTIONS stays defined
// because that other file expands it twice more, once to define and once to load.
#define NL_GL_DECLARE(name, type) extern type name;
// The first row becomes "extern PFNGLVIEWPORTPROC Viewport;", and so on down the list.
NL_GL_FUNCTIONS(NL_GL_DECLARE)
#undef NL_GL_DECLARE

// Loads every function of the current context; false with the first missing name in error.
bool LoadFunctions(std::string& error);

}  // namespace nl::gl
