// Editor interface sprites: selection borders, the category button faces, the lock,
// the download mark, the "new" badge and the layer icons.

#include "tools/content/sprites/SpriteGroups.h"

namespace pulsereel::sprites {

namespace {

constexpr int kButton = 128;  // a thumbnail button's border, drawn over a 128 px thumbnail
constexpr Rgba kAccent{1.0f, 0.27f, 0.52f, 1.0f};
constexpr Rgba kShadow{0.0f, 0.0f, 0.0f, 0.45f};

void Borders(const SpriteWriter& write) {
    SpriteCanvas selected(kButton, kButton);
    const Vec2 o = selected.Centre();
    selected.Paint(Times(Halo(BoxOutline(o, {58.0f, 58.0f}, 14.0f, 3.0f), 4.0f), 0.5f), kAccent);
    selected.Paint(Solid(BoxOutline(o, {58.0f, 58.0f}, 14.0f, 3.5f)), kAccent);
    write("border_selected", selected);
    SpriteCanvas unselected(kButton, kButton);
    unselected.Paint(Solid(BoxOutline(o, {59.0f, 59.0f}, 14.0f, 1.0f)), {1.0f, 1.0f, 1.0f, 0.55f});
    write("border_unselected", unselected);
}

/// A category button's face in the strip: the raised ground, with the accent ring while its category is chosen.
void CategoryFaces(const SpriteWriter& write) {
    constexpr Rgba kRaised{0.153f, 0.169f, 0.216f, 1.0f};
    for (const bool selected : {true, false}) {
        SpriteCanvas c(kButton, kButton);
        const Vec2 o = c.Centre();
        c.Paint(Solid(Box(o, {60.0f, 60.0f}, 28.0f)), kRaised);
        if (selected) c.Paint(Solid(BoxOutline(o, {58.0f, 58.0f}, 26.0f, 3.5f)), kAccent);
        write(selected ? "category_selected" : "category_unselected", c);
    }
}

void Lock(const SpriteWriter& write) {
    SpriteCanvas c(64, 64);
    const Vec2 o = c.Centre();
    c.Paint(Solid(Circle(o, 30.0f)), kShadow);
    const Distance shackle =
        Subtract(Ring(o + Vec2{0.0f, -6.0f}, 10.0f, 3.0f), Box(o + Vec2{0.0f, 4.0f}, {16.0f, 8.0f}, 0.0f));
    c.Paint(Solid(Union(shackle, Segment(o + Vec2{-10.0f, -6.0f}, o + Vec2{-10.0f, 2.0f}, 3.0f))), kWhite);
    c.Paint(Solid(Segment(o + Vec2{10.0f, -6.0f}, o + Vec2{10.0f, 2.0f}, 3.0f)), kWhite);
    c.Paint(Solid(Box(o + Vec2{0.0f, 9.0f}, {15.0f, 11.0f}, 3.0f)), kWhite);
    c.Paint(Solid(Segment(o + Vec2{0.0f, 6.0f}, o + Vec2{0.0f, 12.0f}, 2.5f)), {0.15f, 0.15f, 0.2f, 1.0f});
    write("lock", c);
}

/// Over a store template that is listed but not on the device yet: an arrow into a tray.
void DownloadMark(const SpriteWriter& write) {
    SpriteCanvas c(64, 64);
    const Vec2 o = c.Centre();
    c.Paint(Solid(Circle(o, 30.0f)), kShadow);
    c.Paint(Solid(Segment(o + Vec2{0.0f, -15.0f}, o + Vec2{0.0f, 4.0f}, 3.0f)), kWhite);
    c.Paint(Solid(Polygon({o + Vec2{-10.0f, 0.0f}, o + Vec2{10.0f, 0.0f}, o + Vec2{0.0f, 11.0f}})), kWhite);
    const Distance tray = Union(Segment(o + Vec2{-14.0f, 9.0f}, o + Vec2{-14.0f, 15.0f}, 2.5f),
                                Union(Segment(o + Vec2{-14.0f, 15.0f}, o + Vec2{14.0f, 15.0f}, 2.5f),
                                      Segment(o + Vec2{14.0f, 15.0f}, o + Vec2{14.0f, 9.0f}, 2.5f)));
    c.Paint(Solid(tray), kWhite);
    write("download", c);
}

void NewBadge(const SpriteWriter& write) {
    SpriteCanvas c(96, 40);
    c.Paint(Solid(Box(c.Centre(), {46.0f, 18.0f}, 18.0f)), kAccent);
    DrawText(c, "NEW", 22, c.Centre(), kWhite);
    write("new_badge", c);
}

void LayerIcons(const SpriteWriter& write) {
    // Two stacked sheets: filled when an overlay layer is on, outlined when off.
    for (const bool on : {true, false}) {
        SpriteCanvas c(64, 64);
        const Vec2 o = c.Centre();
        c.Paint(Solid(Circle(o, 30.0f)), on ? kAccent : kShadow);
        for (const float dy : {6.0f, -6.0f}) {
            const Distance sheet = Box(o + Vec2{0.0f, dy}, {15.0f, 7.0f}, 2.0f, 0.0f);
            if (on) {
                c.Paint(Solid(sheet), dy > 0.0f ? Rgba{1.0f, 1.0f, 1.0f, 0.7f} : kWhite);
            } else {
                c.Paint(Solid(BoxOutline(o + Vec2{0.0f, dy}, {15.0f, 7.0f}, 2.0f, 1.3f)), kWhite);
            }
        }
        write(on ? "layer_select" : "layer_unselect", c);
    }
}

const bool kRegistered = RegisterSpriteGroup("ui", [](const SpriteWriter& write) {
    Borders(write);
    CategoryFaces(write);
    Lock(write);
    DownloadMark(write);
    NewBadge(write);
    LayerIcons(write);
});

}  // namespace

}  // namespace pulsereel::sprites
