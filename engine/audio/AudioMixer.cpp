/*
 * Keeps named volume groups and turns their decibel settings into linear gains. SetFloat and
 * GetFloat find a group by its exposed parameter, and a write ends in SetVolumeDb, which updates
 * decibels and gain together. Groups are held by shared pointer, so a caller's handle sees later
 * volume changes.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace pulsereel {

AudioMixerGroup::AudioMixerGroup(std::string name, std::string exposedVolume)
    : name_(std::move(name)), exposedVolume_(std::move(exposedVolume)) {}

void AudioMixerGroup::SetVolumeDb(float db) {
    if (std::isnan(db)) return;
    volumeDb_ = std::clamp(db, kMixerSilenceDb, kMixerMaxGainDb);
    // -6 dB gives 10^(-0.3), about 0.5, and the 20 dB ceiling gives 10. The floor is a separate
    // case because the formula would still leave 0.0001 at -80 dB.
    gain_ = volumeDb_ <= kMixerSilenceDb ? 0.0f : std::pow(10.0f, volumeDb_ / 20.0f);
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}

AudioMixerGroupPtr AudioMixer::AddGroup(std::string name, std::string exposedVolume) {
    return groups_.emplace_back(std::make_shared<AudioMixerGroup>(std::move(name), std::move(exposedVolume)));
}

AudioMixerGroupPtr AudioMixer::FindGroup(std::string_view name) const {
    const auto it = std::find_if(groups_.begin(), groups_.end(), [&](const auto& g) { return g->name() == name; });
    return it == groups_.end() ? nullptr : *it;
}

AudioMixerGroup* AudioMixer::FindExposed(std::string_view parameter) const {
    // Unexposed groups carry an empty parameter name, so an empty lookup would otherwise match the
    // first of them.
    if (parameter.empty()) return nullptr;
    const auto it = std::find_if(groups_.begin(), groups_.end(),
                                 [&](const auto& g) { return g->exposedVolume() == parameter; });
    return it == groups_.end() ? nullptr : it->get();
}

bool AudioMixer::SetFloat(std::string_view parameter, float value) {
    AudioMixerGroup* group = FindExposed(parameter);
    if (group) group->SetVolumeDb(value);
    return group != nullptr;
}

bool AudioMixer::GetFloat(std::string_view parameter, float& value) const {
    const AudioMixerGroup* group = FindExposed(parameter);
    if (group) value = group->volumeDb();
    return group != nullptr;
}

AudioMixerPtr MakeMusicMixer() {
    auto mixer = std::make_shared<AudioMixer>("MasterMixer");
    mixer->AddGroup("Music", "musicVol");
    return mixer;
}

}  // namespace pulsereel
