/*
 * Flattens the scene's UI quads into one vertex array, streams it to the GPU in a single upload
 * and draws it in list order. Init must run once before Draw, since it creates the vertex array
 * and buffer that Draw streams into. Quads are never sorted by texture, because later ones blend
 * over earlier ones.
 */
#include "engine/render/ui_pass.h"

#include <vector>

#include "engine/render/gl_functions.h"
#include "engine/ui/ui_draw_list.h"

namespace nl {

namespace {

struct UiVertex {
    float x, y, u, v;
    std::uint8_t c[4];
};

}  // namespace

void UiPass::Init(GlContext& gl) {
    gl::GenVertexArrays(1, &vao_);
    gl::BindVertexArray(vao_);
    gl::GenBuffers(1, &vbo_);
    gl::BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl::EnableVertexAttribArray(0);
    gl::VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), nullptr);
    gl::EnableVertexAttribArray(2);
    // The offsets follow UiVertex: position takes bytes 0 to 7, texture coordinates 8 to 15 and
    // colour 16 to 19. Reordering its fields means changing these too.
    gl::VertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(8));
    gl::EnableVertexAttribArray(3);
    gl::VertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex), reinterpret_cast<void*>(16));
    gl::BindVertexArray(0);
    // The binding calls above went round GlState, so its remembered vertex array no longer holds.
    gl.state.ForgetVao();
}

void UiPass::Draw(GlContext& gl, Scene& scene, int w, int h) {
    const std::vector<UiQuad> quads = BuildUiDrawList(scene);
    if (quads.empty()) return;
    std::vector<UiVertex> verts;
    verts.reserve(quads.size() * 6);
    for (const auto& q : quads) {
        const std::uint8_t c[4] = {ColorByte(q.color.r), ColorByte(q.color.g), ColorByte(q.color.b),
                                   ColorByte(q.color.a)};
        // Corners counter-clockwise from the bottom left, on the quad's own axes.
        Vec2 p[4] = {q.min, {q.max.x, q.min.y}, q.max, {q.min.x, q.max.y}};
        // A turned quad keeps its centre and size, and its half extents are laid along its own
        // axes. With min (10, 20), max (30, 40), right (0, 1) and up (-1, 0), the first corner
        // becomes (30, 20).
        if (!q.axisAligned()) {
            const Vec2 mid = (q.min + q.max) * 0.5f, half = (q.max - q.min) * 0.5f;
            const Vec2 rx = q.right * half.x, uy = q.up * half.y;
            p[0] = mid - rx - uy, p[1] = mid + rx - uy, p[2] = mid + rx + uy, p[3] = mid - rx + uy;
        }
        UiVertex a{p[0].x, p[0].y, q.uvMin.x, q.uvMin.y, {c[0], c[1], c[2], c[3]}};
        UiVertex b{p[1].x, p[1].y, q.uvMax.x, q.uvMin.y, {c[0], c[1], c[2], c[3]}};
        UiVertex cc{p[2].x, p[2].y, q.uvMax.x, q.uvMax.y, {c[0], c[1], c[2], c[3]}};
        UiVertex d{p[3].x, p[3].y, q.uvMin.x, q.uvMax.y, {c[0], c[1], c[2], c[3]}};
        verts.insert(verts.end(), {a, b, cc, a, cc, d});
    }
    GlState& st = gl.state;
    GlProgram& ui = gl.programs.Get(kUiSlot);
    st.Use(ui);
    gl::Uniform2f(ui.U("uScreen"), static_cast<float>(w), static_cast<float>(h));
    st.SetBlend(Blend::Alpha);
    st.DepthTest(false);
    st.DepthWrite(false);
    st.Cull(false);
    gl.store.Stream(vao_, vbo_, capacity_, verts.data(), verts.size() * sizeof(UiVertex));
    // One draw per run of quads that share a texture.
    size_t start = 0;
    // The loop goes one past the end so that the last run is drawn too. For textures A, A, B, i =
    // 2 draws vertices 0 to 11 and i = 3 draws 12 to 17.
    for (size_t i = 1; i <= quads.size(); ++i) {
        if (i < quads.size() && quads[i].texture == quads[start].texture) continue;
        st.BindTex0(gl.store.TextureId(quads[start].texture));
        gl::DrawArrays(GL_TRIANGLES, static_cast<int>(start * 6), static_cast<int>((i - start) * 6));
        ++st.draws;
        start = i;
    }
    // Depth writing stays off and blending stays Alpha; a later pass sets those itself, as
    // ShadowPass::Draw does.
    st.DepthTest(true);
    st.Cull(true);
}

}  // namespace nl
