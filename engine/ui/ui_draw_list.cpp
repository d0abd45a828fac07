#include "engine/ui/ui_draw_list.h"

#include "engine/scene.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"

namespace nl {

std::vector<UiQuad> BuildUiDrawList(Scene& scene) {
    auto items = CollectUiWidgets(scene);
    std::vector<UiQuad> quads;
    // A glyph atlas cleared or grown mid-build leaves earlier text quads pointing at stale cells: build
    // again.
    for (int attempt = 0; attempt < 2; ++attempt) {
        Font* font = Font::Default();
        unsigned generation = font ? font->generation() : 0;
        quads.clear();
        for (auto& item : items)
            if (item.frame.alpha > 0.001f) item.widget->AppendQuads(item.frame, quads);
        if (!font || font->generation() == generation) break;
    }
    return quads;
}

}  // namespace nl
