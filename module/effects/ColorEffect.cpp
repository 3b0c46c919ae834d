/*
 * Tints one target or whole lists of targets with a colour that jumps on the beat and drifts back
 * afterwards. OnStart settles what to tint, OnBeat picks a colour and starts the MoveToColor
 * coroutine, and OnUpdate pulls towards defaultColor while no beat is in progress. The two sides
 * share m_IsBeat: the drift waits while it is set. In list mode _ParticleSystem must be filled
 * before OnStart, since the renderers are looked up only there.
 */
#include "module/effects/ColorEffect.h"

#include "engine/particles/Light.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/particles/ParticleSystemRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace pulsereel {

namespace {
constexpr const char* kTint = "_TintColor";
}

Color AudioSyncWithColor::GetColor() {
    if (colors.empty()) return Color::White();
    // The size is passed as the upper bound, so Range has to exclude it: three colours need an
    // index of 0, 1 or 2.
    return colors[static_cast<std::size_t>(Picks().Range(0, static_cast<int>(colors.size())))];
}

// The search stops at the first match, in the order image, text, particles, light. An object with
// both a ParticleSystem and a Light therefore tints the particles and leaves the light alone.
void AudioSyncWithColor::OnStart() {
    img = GetComponent<Image>();
    if (!img) txt = GetComponent<Text>();
    if (!img && !txt) {
        if (GetComponent<ParticleSystem>())
            mat = GetComponent<ParticleSystemRenderer>();
        else
            light = GetComponent<Light>();
    }
    // A system that is missing still adds an empty handle, because the loops pair _ParticleSystem
    // and _MaterialList by index.
    if (!shouldChangeParticleMatColor) return;
    for (const Handle<ParticleSystem>& system : _ParticleSystem)
        _MaterialList.push_back(system ? system->GetComponent<ParticleSystemRenderer>()
                                       : Handle<ParticleSystemRenderer>());
}

void AudioSyncWithColor::OnBeat() {
    AudioSpecturmBase::OnBeat();
    const Color target = GetColor();
    // A beat that lands during a fade replaces it; otherwise two coroutines would write the same
    // colours.
    StopCoroutine("MoveToColor");
    StartCoroutine("MoveToColor", MoveToColor(target));
}

void AudioSyncWithColor::OnUpdate() {
    AudioSpecturmBase::OnUpdate();
    if (m_IsBeat) return;
    // The factor is a share of the remaining distance, not of the whole: TotalTimeT 5 and a 0.02 s
    // frame give 0.1, so the drift slows as it nears defaultColor.
    const float factor = TotalTimeT * Time::DeltaTime();
    if (shouldChangeParticleMatColor)
        RestLists(factor);
    else
        RestOwnTarget(factor);
}

void AudioSyncWithColor::RestOwnTarget(float factor) {
    if (img) {
        img->color = Lerp(img->color, defaultColor, factor);
    } else if (txt) {
        txt->color = Lerp(txt->color, defaultColor, factor);
    } else if (mat) {
        Material& material = mat->material();
        material.SetColor(kTint, Lerp(material.GetColor(kTint), defaultColor, factor));
    } else if (light) {
        light->color = Lerp(light->color, defaultColor, factor);
    }
}

void AudioSyncWithColor::RestLists(float factor) {
    for (const Handle<Image>& image : _ImageList)
        if (image) image->color = Lerp(image->color, defaultColor, factor);
    for (const Handle<Text>& text : _TextList)
        if (text) text->color = Lerp(text->color, defaultColor, factor);
    for (std::size_t i = 0; i < _ParticleSystem.size() && i < _MaterialList.size(); ++i) {
        if (!_MaterialList[i]) continue;
        Material& material = _MaterialList[i]->material();
        material.SetColor(kTint, Lerp(material.GetColor(kTint), defaultColor, factor));
    }
    for (const Handle<Light>& listed : _Lights)
        if (listed) listed->color = Lerp(listed->color, defaultColor, factor);
}

// This is a plain function that hands back another routine, so the light's colour is set during
// the call itself, before any ramp step.
Routine AudioSyncWithColor::MoveToColor(Color _target) {
    if (shouldChangeParticleMatColor) return FadeListsTo(_target);
    // A ramp whose start already equals the target ends in its first step: that is
    // how the light (set at once) and a missing or vanished target end the beat.
    const auto nothingLeft = [_target] { return _target; };
    if (img)
        return BeatRamp(
            _target, [this] { return img->color; }, [this](Color c) { if (img) img->color = c; });
    if (txt)
        return BeatRamp(
            _target, [this] { return txt->color; }, [this](Color c) { if (txt) txt->color = c; });
    if (mat)
        return BeatRamp(
            _target, [this] { return mat->material().GetColor(kTint); },
            [this](Color c) { if (mat) mat->material().SetColor(kTint, c); });
    if (light) light->color = _target;
    return BeatRamp(_target, nothingLeft, [](Color) {});
}

// Images and texts switch at once, then the particle materials fade one after
// another, then the lights switch; the beat phase lasts until the last fade.
Routine AudioSyncWithColor::FadeListsTo(Color target) {
    for (const Handle<Image>& image : _ImageList)
        if (image) image->color = target;
    for (const Handle<Text>& text : _TextList)
        if (text) text->color = target;
    // Fades run in turn, so three systems hold the beat phase for about three fades. A material
    // already at the target costs no frame.
    for (std::size_t k = 0; k < _ParticleSystem.size() && k < _MaterialList.size(); ++k) {
        if (!_MaterialList[k]) continue;
        Color value = _MaterialList[k]->material().GetColor(kTint);
        const Color start = value;
        float t = 0;
        while (!beat::Reached(value, target)) {
            // With timeToBeat 0.1 and 0.02 s frames the shares are 0, 0.2, 0.4 and so on; the
            // first write repeats the start colour.
            value = Lerp(start, target, t / timeToBeat);
            t += Time::DeltaTime();
            // The renderer may vanish between frames, so it is checked again; the local value
            // keeps advancing and the loop still ends.
            if (_MaterialList[k]) _MaterialList[k]->material().SetColor(kTint, value);
            co_await NextFrame();
        }
    }
    for (const Handle<Light>& listed : _Lights)
        if (listed) listed->color = target;
    // Only now may OnUpdate start the drift back. A fade stopped by a new beat never gets here,
    // and its successor clears the flag instead.
    m_IsBeat = false;
}

void AudioSyncWithColor::Describe(FieldList<AudioSyncWithColor>& f) {
    f.Inherit<AudioSpecturmBase>();
    f.Field("shouldChangeParticleMatColor", &AudioSyncWithColor::shouldChangeParticleMatColor);
    f.Field("colors", &AudioSyncWithColor::colors);
    f.Field("defaultColor", &AudioSyncWithColor::defaultColor);
    f.Field("_ImageList", &AudioSyncWithColor::_ImageList);
    f.Field("_TextList", &AudioSyncWithColor::_TextList);
    f.Field("_ParticleSystem", &AudioSyncWithColor::_ParticleSystem);
    f.Field("_Lights", &AudioSyncWithColor::_Lights);
    f.Field("_IsAffectedToUserSetting", &AudioSyncWithColor::_IsAffectedToUserSetting);
}

}  // namespace pulsereel
