/*
 * Builds flat, transparent ground geometry for a MeshRenderer on the same object: growing strips
 * of tyre marks and a fixed dark quad under a car. Skid marks live in a ring of sections, each
 * linked by lastIndex to the one before it; section i owns vertices i * 4 to i * 4 + 3, which hold
 * the quad back to its predecessor. addSkidMark updates the ring, then writeQuad copies the
 * section into the mesh and rebuilds the index list.
 */
#include "engine/render/SkidMarks.h"

#include "engine/core/GameObject.h"
#include "engine/render/BuiltinTextures.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

void SkidMarks::awake() {
    ensureMesh();
}

// Does its work once; addSkidMark calls it too, so marks can come before awake. The buffers get
// their size here, so maxMarks must not change afterwards.
void SkidMarks::ensureMesh() {
    if (mesh_) return;
    // The ring takes remainders by maxMarks, so zero is not allowed.
    if (maxMarks < 1) maxMarks = 1;
    sections_.assign(maxMarks, Section{});
    mesh_ = std::make_shared<Mesh>();
    mesh_->name = "Skidmarks";
    mesh_->positions.assign(maxMarks * 4, vec3(0));
    mesh_->normals.assign(maxMarks * 4, vec3(0, 1, 0));
    mesh_->uvs.resize(maxMarks * 4);
    mesh_->colors.assign(maxMarks * 4, vec4(color.r, color.g, color.b, 0));
    mesh_->subMeshes.resize(1);
    for (int i = 0; i < maxMarks; ++i) {
        mesh_->uvs[i * 4 + 0] = vec2(0, 0);
        mesh_->uvs[i * 4 + 1] = vec2(1, 0);
        mesh_->uvs[i * 4 + 2] = vec2(0, 1);
        mesh_->uvs[i * 4 + 3] = vec2(1, 1);
    }
    material_ = std::make_shared<Material>("Skidmarks", shaders::Transparent);
    material_->color = vec4(1);
    material_->renderQueue = Material::QueueTransparent;
    auto* r = getComponent<MeshRenderer>();
    if (!r) r = gameObject().addComponent<MeshRenderer>();
    r->mesh = mesh_;
    r->materials = {material_};
    r->castShadows = false;
}

// Wheels must start again from -1 afterwards, because an index from before now names a blank
// section.
void SkidMarks::clearMarks() {
    if (!mesh_) return;
    next_ = count_ = 0;
    sections_.assign(maxMarks, Section{});
    mesh_->subMeshes[0].indices.clear();
    for (auto& c : mesh_->colors) c.a = 0;
    ++mesh_->version;
}

int SkidMarks::addSkidMark(const vec3& position, const vec3& normal, float intensity, int lastIndex) {
    ensureMesh();
    intensity = math::clamp01(intensity);
    // An index past the ring starts a new strip instead of reading beyond sections_.
    if (lastIndex >= maxMarks) lastIndex = -1;
    // Too short a step adds nothing, and the caller keeps its index. The distance therefore grows
    // over several calls until it reaches minDistance.
    if (lastIndex >= 0 && glm::length(position - sections_[lastIndex].position) < minDistance)
        return lastIndex;

    const int index = next_;
    next_ = (next_ + 1) % maxMarks;
    // Counts sections, including the first of a strip, which has no quad; it stays at maxMarks
    // once the ring is full.
    if (count_ < maxMarks) ++count_;
    // a section overwritten by the ring cannot be the start of a quad any more
    for (auto& s : sections_)
        if (s.lastIndex == index) s.lastIndex = -1;
    Section& s = sections_[index];
    s.position = position + normal * groundOffset;
    s.normal = normal;
    s.intensity = intensity;
    s.lastIndex = lastIndex;
    if (lastIndex >= 0) {
        const Section& prev = sections_[lastIndex];
        vec3 dir = s.position - prev.position;
        // Points across the direction of travel, in the road plane. Moving along +z on level
        // ground gives -x, so with markWidth 0.3 posLeft lies 0.15 towards -x.
        vec3 side = glm::cross(dir, normal);
        float len = glm::length(side);
        // Moving straight along the normal, or not at all, gives no direction; the x axis stands
        // in to avoid dividing by zero.
        side = len > 1e-6f ? side / len * (markWidth * 0.5f) : vec3(markWidth * 0.5f, 0, 0);
        s.posLeft = s.position + side;
        s.posRight = s.position - side;
        if (prev.lastIndex < 0) {  // first quad of a strip: give the start section its width too
            sections_[lastIndex].posLeft = prev.position + side;
            sections_[lastIndex].posRight = prev.position - side;
        }
    }
    writeQuad(index);
    return index;
}

void SkidMarks::writeQuad(int index) {
    const Section& cur = sections_[index];
    const int base = index * 4;
    if (cur.lastIndex < 0) {
        for (int k = 0; k < 4; ++k) mesh_->colors[base + k].a = 0;
    } else {
        const Section& prev = sections_[cur.lastIndex];
        // Sharing the predecessor's edge points is what joins the quads without gaps.
        mesh_->positions[base + 0] = prev.posLeft;
        mesh_->positions[base + 1] = prev.posRight;
        mesh_->positions[base + 2] = cur.posLeft;
        mesh_->positions[base + 3] = cur.posRight;
        for (int k = 0; k < 4; ++k) mesh_->normals[base + k] = cur.normal;
        const vec3 rgb(color);
        // Alpha runs from the previous intensity to this one, so a mark fades along its length.
        mesh_->colors[base + 0] = mesh_->colors[base + 1] = vec4(rgb, prev.intensity * color.a);
        mesh_->colors[base + 2] = mesh_->colors[base + 3] = vec4(rgb, cur.intensity * color.a);
    }
    // indices for every section that has a predecessor (clockwise seen from above)
    auto& idx = mesh_->subMeshes[0].indices;
    // Rebuilt whole, since overwriting a section may have unlinked another one. Section 2 gives 8,
    // 10, 9, 10, 11, 9.
    idx.clear();
    for (int i = 0; i < maxMarks; ++i) {
        if (sections_[i].lastIndex < 0) continue;
        std::uint32_t b = i * 4;
        idx.insert(idx.end(), {b + 0, b + 2, b + 1, b + 2, b + 3, b + 1});
    }
    ++mesh_->version;
}

// A mesh or material already on the renderer is kept. size, height and opacity are read only while
// building here, so later changes to them do not show.
void BlobShadow::awake() {
    auto* r = getComponent<MeshRenderer>();
    if (!r) r = gameObject().addComponent<MeshRenderer>();
    if (!r->mesh) {
        auto m = std::make_shared<Mesh>();
        m->name = "BlobShadow";
        float hx = size.x * 0.5f, hz = size.y * 0.5f;
        m->positions = {{-hx, height, -hz}, {hx, height, -hz}, {-hx, height, hz}, {hx, height, hz}};
        m->normals.assign(4, vec3(0, 1, 0));
        m->uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
        m->subMeshes = {{{0, 2, 1, 2, 3, 1}}};
        r->mesh = m;
    }
    if (r->materials.empty()) {
        auto mat = std::make_shared<Material>("BlobShadow", shaders::Transparent);
        mat->color = vec4(0, 0, 0, opacity);
        mat->mainTexture = builtin::blobTexture();
        mat->renderQueue = Material::QueueTransparent;
        r->materials = {mat};
    }
    r->castShadows = false;
    r->receiveShadows = false;
}

}  // namespace engine
