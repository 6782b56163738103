#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/DrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class GameObject;
}

namespace engine::ui {

class Canvas;

// Appends triangles to a DrawList, starting a new command only when the texture or clip changes.
class DrawListBuilder {
  public:
    explicit DrawListBuilder(DrawList& list) : list_(list) {}
    // Plain shapes (no texture) drawn from `texture` at `uv` instead, so they batch with text.
    void setWhiteTexel(std::string texture, vec2 uv) {
        white_ = std::move(texture);
        whiteUv_ = uv;
    }
    void setClip(bool clipped, const ClipRect& clip) {
        clipped_ = clipped;
        clip_ = clip;
    }
    // p and uv in order lower-left, upper-left, upper-right, lower-right (any winding is drawn).
    void addQuad(const std::string& texture, const vec2 p[4], const vec2 uv[4], const vec4& color);
    void addTriangle(const std::string& texture, const vec2 p[3], const vec2 uv[3], const vec4& color);
    // Triangles over vertices with their own colours (indices into `v`, three per triangle).
    void addMesh(const std::string& texture, const DrawVertex* v, std::size_t vertexCount,
                 const std::uint32_t* indices, std::size_t indexCount);

  private:
    DrawCommand& command(const std::string& texture);
    DrawList& list_;
    std::string white_;
    vec2 whiteUv_{0};
    bool clipped_ = false;
    ClipRect clip_;
};

// What the walk knows at a node: own space -> screen, own rect, the canvas-group state above and
// the clip from masks above.
struct NodeContext {
    Affine toScreen{1.0f};
    Rect rect;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false;
    ClipRect clip;
    float canvasScale = 1.0f;
};

// Root canvases that are active, lowest sorting order first (ties in scene order).
std::vector<Canvas*> rootCanvasesInDrawOrder();
// Depth-first over the active objects of every root canvas in draw order; fn returns false to
// skip an object's children.
void walkCanvases(const std::function<bool(GameObject&, const NodeContext&)>& fn);

}  // namespace engine::ui
