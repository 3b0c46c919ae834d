/*
 * Works out world placement from local values by walking up the parents, and keeps the ordered
 * hierarchy lists. World values are not cached, so each read costs a walk to the root and reflects
 * the current local values. A transform with a parent is listed in that parent's children_; one
 * without has its GameObject in the scene's roots_. SetParent and SetSiblingIndex edit these lists
 * and report the change through StructureChanged.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace pulsereel {

Matrix4x4 Transform::LocalToWorldMatrix() const {
    const Matrix4x4 local = Matrix4x4::TRS(localPosition, localRotation, localScale);
    // The parent's matrix stands on the left, so a point goes through the local transform first
    // and the ancestors' after it.
    return parent_ != nullptr ? parent_->LocalToWorldMatrix() * local : local;
}

Vector3 Transform::position() const {
    // An object's own rotation and scale do not move its origin, so the parent's matrix applied to
    // localPosition is enough.
    return parent_ != nullptr ? parent_->LocalToWorldMatrix().MultiplyPoint(localPosition) : localPosition;
}

Quaternion Transform::rotation() const {
    return parent_ != nullptr ? parent_->rotation() * localRotation : localRotation;
}

void Transform::SetRotation(Quaternion worldRotation) {
    // Cancels the parent's rotation in advance, so that rotation(), which multiplies it back in,
    // gives worldRotation.
    localRotation = parent_ != nullptr ? parent_->rotation().Inverse() * worldRotation : worldRotation;
}

void Transform::SetPosition(Vector3 worldPosition) {
    if (parent_ == nullptr) {
        localPosition = worldPosition;
        return;
    }
    // Undo the parent's translation, rotation and scale, in that order.
    const Vector3 relative = parent_->rotation().Inverse().Rotate(worldPosition - parent_->position());
    Vector3 scale = Vector3::One();
    // Scales multiply up the chain: a parent of 2 under a grandparent of 3 gives 6. For a single
    // unrotated parent at x 10 with scale 2, world x 16 becomes local (16 - 10) / 2 = 3.
    for (const Transform* t = parent_; t != nullptr; t = t->parent_) scale = Vector3::Scale(scale, t->localScale);
    // On an axis scaled to zero the local coordinate becomes 0 instead of infinity or NaN.
    auto divide = [](float v, float s) { return s != 0.0f ? v / s : 0.0f; };
    localPosition = {divide(relative.x, scale.x), divide(relative.y, scale.y), divide(relative.z, scale.z)};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // Setting the same parent again does nothing, so the sibling order is kept too.
    if (parent == parent_ || parent == this) return;
    if (parent != nullptr && parent->IsChildOf(*this)) return;  // would make a cycle
    // Both values depend on parent_, so they are read before the links change.
    const Vector3 worldPosition = position();
    const Quaternion worldRotation = rotation();
    GameObject& object = gameObject();

    if (parent_ != nullptr) {
        auto& siblings = parent_->children_;
        // The result of find is not checked: this relies on the transform being in exactly the
        // list that parent_ implies.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    } else {
        auto& roots = object.scene().roots_;
        roots.erase(std::find(roots.begin(), roots.end(), &object));
    }
    parent_ = parent;
    Engine::Current().StructureChanged();
    if (parent != nullptr) {
        parent->children_.push_back(this);
        object.MoveToScene(parent->gameObject().scene());
    } else {
        // A detached object becomes the last root of the scene it is already in.
        object.scene().roots_.push_back(&object);
    }
    // localScale is left alone, so the world size can change with the new parent. Without this
    // step the local values stay and the object moves with its new frame of reference.
    if (worldPositionStays) {
        SetPosition(worldPosition);
        SetRotation(worldRotation);
    }
    object.HierarchyChanged();
}

Transform& Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount())
        throw std::out_of_range("Transform child " + std::to_string(index) + " out of bounds of '" + gameObject().name +
                                "'");
    return *children_[static_cast<std::size_t>(index)];
}

Handle<Transform> Transform::Find(std::string_view path) const {
    const Transform* current = this;
    // Each turn resolves one part among the direct children of current, without searching deeper.
    while (!path.empty()) {
        const auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        // "name#N": the N-th child of that name, for lists whose entries share one.
        std::size_t wanted = 1;
        if (const auto hash = part.rfind('#'); hash != std::string_view::npos && hash + 1 < part.size()) {
            const std::string_view digits = part.substr(hash + 1);
            std::size_t index = 0;
            // "Item#2" becomes the name "Item" with wanted 2. The whole suffix must be a number
            // above 0; "Item#0" and "Item#2x" are looked up as literal names.
            if (std::from_chars(digits.data(), digits.data() + digits.size(), index).ptr == digits.data() + digits.size() &&
                index > 0) {
                wanted = index;
                part = part.substr(0, hash);
            }
        }
        const Transform* next = nullptr;
        // wanted drops only on a name match, so for "Item#2" the first Item lowers it to 1 and the
        // second reaches 0 and is taken.
        for (const Transform* child : current->children_)
            if (child->gameObject().name == part && --wanted == 0) {
                next = child;
                break;
            }
        if (next == nullptr) return nullptr;
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    // An empty path never leaves this transform and gives null.
    return current == this ? nullptr : Handle<Transform>(const_cast<Transform*>(current));
}

// The walk starts at this transform, so it counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t != nullptr; t = t->parent_)
        if (t == &ancestor) return true;
    return false;
}

int Transform::GetSiblingIndex() const {
    if (parent_ != nullptr) {
        const auto& siblings = parent_->children_;
        return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
    }
    const auto& roots = gameObject().scene().roots_;
    return static_cast<int>(std::find(roots.begin(), roots.end(), &gameObject()) - roots.begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        list.erase(std::find(list.begin(), list.end(), item));
        // The index is clamped after the item is removed, so it is a place among the others:
        // moving A to 1 in A, B, C gives B, A, C.
        const auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(list.size())));
        list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), item);
    };
    Engine::Current().StructureChanged();
    if (parent_ != nullptr)
        move(parent_->children_, this);
    else
        move(gameObject().scene().roots_, &gameObject());
}

void Transform::SetAsLastSibling() {
    // The count includes this object and is one too high; the clamp corrects it, so with 4
    // siblings index 4 becomes 3.
    SetSiblingIndex(parent_ != nullptr ? parent_->childCount() : static_cast<int>(gameObject().scene().roots_.size()));
}

}  // namespace pulsereel
