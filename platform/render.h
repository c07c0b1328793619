#pragma once
// World drawing as components see it: sprites, sprite renderers, the orthographic camera.
#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/game_object.h"

namespace farm {

/// A picture the renderer can draw: a region of a texture the art layer made at start-up.
/// Shared by value-like handles; an empty SpriteRef is "no sprite".
struct Sprite {
    std::string name;
    int width = 0, height = 0;  ///< pixels
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};  ///< 0..1 of the size
    int texture = -1;        ///< renderer texture id; -1 when nothing is drawn (headless)
    /// Pixels at each edge that a sliced image keeps at their size while the middle stretches
    /// (rounded frames: their corners stay round at any size).
    struct Border {
        int left = 0, bottom = 0, right = 0, top = 0;
        bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    } border;
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};
using SpriteRef = std::shared_ptr<const Sprite>;

/// Sprites by name, filled by the art layer at start-up (or with blank sizes when headless).
class SpriteLibrary {
  public:
    /// nullptr for a name no sprite has; the name is noted in missing().
    SpriteRef Get(const std::string& name) const {
        auto it = sprites_.find(name);
        if (it != sprites_.end()) return it->second;
        if (std::find(missing_.begin(), missing_.end(), name) == missing_.end())
            missing_.push_back(name);
        return nullptr;
    }
    void Put(SpriteRef sprite) { sprites_[sprite->name] = std::move(sprite); }
    const std::unordered_map<std::string, SpriteRef>& all() const { return sprites_; }
    /// Names asked for that no sprite had, each once, in the order first asked.
    const std::vector<std::string>& missing() const { return missing_; }

  private:
    std::unordered_map<std::string, SpriteRef> sprites_;
    mutable std::vector<std::string> missing_;
};

struct Vec4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vec4&) const = default;
};

/// How a renderer draws a graphic, with named float and vector properties its shader reads.
/// Each user that changes properties keeps its own copy (a template is shared read-only).
class Material {
  public:
    enum class Shader {
        Default,
        /// The graphic's rectangle in its colour everywhere outside a circle: "_HoleCenter"
        /// (x, y: screen pixels), "_HoleRadius" (pixels) and "_HoleSoftness" (pixels over which
        /// the colour fades in outside the circle).
        HoleOverlay,
    };

    Shader shader = Shader::Default;

    /// A property name's identifier (the same for the same name in every run).
    static int PropertyToID(std::string_view name);
    void SetFloat(int id, float value) { Slot(id).value = {value, 0, 0, 0}; }
    void SetVector(int id, Vec4 value) { Slot(id).value = value; }
    /// The property, or `fallback` when it was never set.
    float GetFloat(int id, float fallback = 0) const {
        const Property* p = Find(id);
        return p ? p->value.x : fallback;
    }
    Vec4 GetVector(int id, Vec4 fallback = {}) const {
        const Property* p = Find(id);
        return p ? p->value : fallback;
    }
    bool HasProperty(int id) const { return Find(id) != nullptr; }

  private:
    struct Property {
        int id;
        Vec4 value;
    };
    const Property* Find(int id) const {
        for (const Property& p : properties_)
            if (p.id == id) return &p;
        return nullptr;
    }
    Property& Slot(int id) {
        for (Property& p : properties_)
            if (p.id == id) return p;
        return properties_.emplace_back(Property{id, {}});
    }
    std::vector<Property> properties_;
};
using MaterialRef = std::shared_ptr<Material>;

/// Sorting layers by name, drawn in ascending index.
class SortingLayers {
  public:
    SortingLayers() { names_["Default"] = 0; }
    void Define(const std::string& name, int index) { names_[name] = index; }
    int IndexOf(const std::string& name) const {
        auto it = names_.find(name);
        return it == names_.end() ? 0 : it->second;
    }

  private:
    std::unordered_map<std::string, int> names_;
};

class SpriteRenderer : public Component {
  public:
    static constexpr const char* kTypeName = "SpriteRenderer";
    static void Declare(Declaration<SpriteRenderer>& d);
    SpriteRef sprite;
    Color color;
    bool flipX = false;
    bool flipY = false;
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    /// Draw size in world units when set (x, y > 0); else the sprite's own size.
    Vec2 drawSize{0, 0};
    /// World-space bounding box of what is drawn (centre and half extents folded into a Rect).
    Rect WorldBounds() const;
};

class Camera : public Component {
  public:
    static constexpr const char* kTypeName = "Camera";
    bool orthographic = true;
    float orthographicSize = 5;  ///< half the view height in world units
    Color backgroundColor{0.35f, 0.6f, 0.3f, 1};
    /// Width / height of the screen.
    float aspect() const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;  ///< screen pixels, origin bottom-left
    Vec3 WorldToScreenPoint(Vec3 world) const;
    /// The first enabled camera tagged "MainCamera", else the first camera.
    static Camera* Main(Engine& engine);
};

/// The drawable surface's size in pixels; the window keeps it current, headless is 1280 × 720.
struct Screen {
    int width = 1280;
    int height = 720;
    bool touchScreen = false;  ///< a touch screen is present (on-screen controls show)
};

}  // namespace farm
