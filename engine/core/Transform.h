#pragma once
// Position, rotation and scale of a scene object, and its place in the
// hierarchy: parent, ordered children, sibling index.

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace pulsereel {

class Transform : public Component {
public:
    Vector3 localPosition;                           ///< relative to the parent
    Quaternion localRotation = Quaternion::Identity();
    Vector3 localScale = Vector3::One();

    Vector3 localEulerAngles() const { return localRotation.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 degrees) { localRotation = Quaternion::Euler(degrees); }

    Matrix4x4 LocalToWorldMatrix() const;
    Vector3 position() const;
    void SetPosition(Vector3 worldPosition);
    Quaternion rotation() const;
    void SetRotation(Quaternion worldRotation);

    Transform* parent() const { return parent_; }
    /// Moves under `parent` (null: a root of the object's scene) as its last child.
    /// With worldPositionStays the world position and rotation are kept.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    /// Throws std::out_of_range for an index outside 0..childCount-1.
    Transform& GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    /// A descendant by name or by "a/b/c" path; a part "name#N" is the N-th child (from 1)
    /// of that name. Null when there is none.
    Handle<Transform> Find(std::string_view path) const;
    bool IsChildOf(const Transform& ancestor) const;

    /// Position among the siblings (or among the scene's roots).
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class GameObject;
    friend class Engine;

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace pulsereel
