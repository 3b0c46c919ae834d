/*
 * Computes a rectangle's size and local position from its parent's rectangle, its anchors and its
 * pivot. Layout works from the parents down and writes the local position, and WorldCorners runs
 * it before reading the matrix. While a LayoutPass is open, rect() and Layout stamp their results
 * with the pass number and reuse them until the outermost pass closes.
 */
#include "engine/ui/RectTransform.h"

namespace pulsereel {
namespace {

Vector2 Mix(Vector2 a, Vector2 b, Vector2 t) { return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y}; }
Vector2 Times(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

int openLayoutPasses = 0;
// Raised before its first use, so the stamps' initial 0 matches no pass.
std::uint64_t currentLayoutPass = 0;  // meaningful while openLayoutPasses > 0

bool InLayoutPass(std::uint64_t stamp) { return openLayoutPasses > 0 && stamp == currentLayoutPass; }

}  // namespace

RectTransform::LayoutPass::LayoutPass() {
    // Only the outermost scope takes a new number; nested ones share its results.
    if (openLayoutPasses++ == 0) ++currentLayoutPass;
}

RectTransform::LayoutPass::~LayoutPass() { --openLayoutPasses; }

Handle<GameObject> RectTransform::CreateObject(std::string name, Transform* parent) {
    return GameObject::Create(std::move(name), parent, std::make_unique<RectTransform>());
}

RectF RectTransform::ParentRect() const {
    const auto* parentRect = dynamic_cast<const RectTransform*>(parent());
    return parentRect != nullptr ? parentRect->rect() : RectF{};
}

RectF RectTransform::rect() const {
    if (InLayoutPass(rectPass_)) return rectInPass_;
    const RectF p = ParentRect();
    const Vector2 span = Times(anchorMax - anchorMin, {p.Width(), p.Height()});
    // With a parent 800 wide, anchors 0.25 to 0.75 and a sizeDelta of 100, the width is 500; a
    // centred pivot puts it at -250 to 250.
    const Vector2 s = span + sizeDelta;
    const RectF r{-pivot.x * s.x, -pivot.y * s.y, (1.0f - pivot.x) * s.x, (1.0f - pivot.y) * s.y};
    if (openLayoutPasses > 0) {
        rectPass_ = currentLayoutPass;
        rectInPass_ = r;
    }
    return r;
}

Vector2 RectTransform::AnchorReference() const {
    const RectF p = ParentRect();
    // Stretched anchors are measured from the point the pivot's fraction between them.
    const Vector2 anchor = Mix(anchorMin, anchorMax, pivot);
    return {p.xMin + p.Width() * anchor.x, p.yMin + p.Height() * anchor.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Times(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const { return anchoredPosition + Times(sizeDelta, Vector2{1, 1} - pivot); }

void RectTransform::SetOffsetMin(Vector2 value) {
    const Vector2 change = value - offsetMin();
    sizeDelta = sizeDelta - change;
    // Keeps the opposite corner still: with a centred pivot, a change of 10 shrinks the size by 10
    // and moves the position by 5, so offsetMax is unchanged.
    anchoredPosition = anchoredPosition + Times(change, Vector2{1, 1} - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    const Vector2 change = value - offsetMax();
    sizeDelta = sizeDelta + change;
    anchoredPosition = anchoredPosition + Times(change, pivot);
}

void RectTransform::SetSize(Vector2 wanted) {
    const RectF p = ParentRect();
    sizeDelta = wanted - Times(anchorMax - anchorMin, {p.Width(), p.Height()});
}

void RectTransform::Layout() {
    if (InLayoutPass(laidOutInPass_)) return;
    if (openLayoutPasses > 0) laidOutInPass_ = currentLayoutPass;
    // The parent goes first, so that its own position is current before this one is used.
    if (auto* parentRect = dynamic_cast<RectTransform*>(parent())) parentRect->Layout();
    const Vector2 local{localPosition.x, localPosition.y};
    // A local position that differs from the last one written was set directly. With reference 400
    // and anchored 50 the layout wrote 450; a later 470 becomes anchored 70. The old reference is
    // used, so this must run before it is replaced.
    if (laidOut_ && !(local == appliedLocal_)) anchoredPosition = local - appliedReference_;
    laidOut_ = true;
    appliedReference_ = AnchorReference();
    appliedLocal_ = appliedReference_ + anchoredPosition;
    localPosition.x = appliedLocal_.x;
    localPosition.y = appliedLocal_.y;
}

std::array<Vector2, 4> RectTransform::WorldCorners() {
    Layout();
    const RectF r = rect();
    const Matrix4x4 m = LocalToWorldMatrix();
    auto at = [&](float x, float y) {
        const Vector3 p = m.MultiplyPoint({x, y, 0});
        return Vector2{p.x, p.y};
    };
    // Callers rely on this order: corners 0 and 2 are opposite, so their average is the centre.
    return {at(r.xMin, r.yMin), at(r.xMin, r.yMax), at(r.xMax, r.yMax), at(r.xMax, r.yMin)};
}

void RectTransform::Describe(FieldList<RectTransform>& f) {
    f.Field("localPosition", &RectTransform::localPosition);
    f.Field("localRotation", &RectTransform::localRotation);
    f.Field("localScale", &RectTransform::localScale);
    f.Field("anchorMin", &RectTransform::anchorMin);
    f.Field("anchorMax", &RectTransform::anchorMax);
    f.Field("pivot", &RectTransform::pivot);
    f.Field("anchoredPosition", &RectTransform::anchoredPosition);
    f.Field("sizeDelta", &RectTransform::sizeDelta);
}

}  // namespace pulsereel
