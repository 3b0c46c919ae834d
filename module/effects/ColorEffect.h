#pragma once
// The beat colour effect: on each beat images, texts, particle materials and
// lights switch to a beat colour picked at random, and drift back to a rest
// colour between beats. Either the first suitable component of its own object,
// or (list mode) everything in its lists.

#include <vector>

#include "module/effects/AudioSpecturmBase.h"

namespace pulsereel {

class Image;
class Text;
class ParticleSystem;
class ParticleSystemRenderer;
class Light;

class AudioSyncWithColor final : public AudioSpecturmBase {
public:
    bool shouldChangeParticleMatColor = false;  ///< false: own object's first target; true: the lists
    std::vector<Color> colors;                  ///< beat colours, one picked per beat; empty: white
    Color defaultColor = Color::Clear();        ///< rest colour, default transparent black
    std::vector<Handle<Image>> _ImageList;      ///< list mode targets
    std::vector<Handle<Text>> _TextList;        ///< list mode targets
    std::vector<Handle<ParticleSystem>> _ParticleSystem;  ///< list mode targets (their renderers' materials)
    std::vector<Handle<Light>> _Lights;         ///< list mode targets
    bool _IsAffectedToUserSetting = false;

    /// The beat colour for the next beat.
    Color GetColor();

    void OnStart() override;
    void OnBeat() override;
    void OnUpdate() override;
    static void Describe(FieldList<AudioSyncWithColor>& f);

private:
    Routine MoveToColor(Color _target);
    Routine FadeListsTo(Color target);
    void RestOwnTarget(float factor);
    void RestLists(float factor);

    // One renderer per entry of _ParticleSystem, same order; its own material is
    // the one tinted (held by renderer so a destroyed one is seen as missing).
    std::vector<Handle<ParticleSystemRenderer>> _MaterialList;
    Handle<Image> img;
    Handle<Text> txt;
    Handle<ParticleSystemRenderer> mat;
    Handle<Light> light;
};

}  // namespace pulsereel
