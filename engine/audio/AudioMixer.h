#pragma once
// A mixer: named groups that sources are routed through, each with a volume in
// decibels that can be exposed under a parameter name (e.g. "musicVol").

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pulsereel {

/// The mixer's silence: at or below this a group is muted outright.
inline constexpr float kMixerSilenceDb = -80.0f;
/// Highest gain a group accepts, so a typo in content cannot blow up the output.
inline constexpr float kMixerMaxGainDb = 20.0f;

class AudioMixerGroup {
public:
    AudioMixerGroup(std::string name, std::string exposedVolume);

    const std::string& name() const { return name_; }
    /// Name under which the volume is exposed; empty when it is not.
    const std::string& exposedVolume() const { return exposedVolume_; }
    /// Volume in dB, clamped to kMixerSilenceDb..kMixerMaxGainDb (default 0); NaN is ignored.
    void SetVolumeDb(float db);
    float volumeDb() const { return volumeDb_; }
    /// Linear gain of the volume; exactly 0 at the mixer's silence.
    float gain() const { return gain_; }

private:
    std::string name_;
    std::string exposedVolume_;
    float volumeDb_ = 0.0f;
    float gain_ = 1.0f;
};

using AudioMixerGroupPtr = std::shared_ptr<AudioMixerGroup>;

class AudioMixer {
public:
    explicit AudioMixer(std::string name = "Mixer");

    const std::string& name() const { return name_; }
    /// Adds a group; `exposedVolume` names its volume parameter (empty: not exposed).
    AudioMixerGroupPtr AddGroup(std::string name, std::string exposedVolume = {});
    /// The first group of that name, or null.
    AudioMixerGroupPtr FindGroup(std::string_view name) const;

    /// Sets an exposed parameter (dB); false when no group exposes it.
    bool SetFloat(std::string_view parameter, float value);
    /// Reads an exposed parameter (dB) into `value`; false (value untouched) when missing.
    bool GetFloat(std::string_view parameter, float& value) const;

private:
    AudioMixerGroup* FindExposed(std::string_view parameter) const;

    std::string name_;
    std::vector<AudioMixerGroupPtr> groups_;
};

using AudioMixerPtr = std::shared_ptr<AudioMixer>;

/// The mixer every screen uses: one "Music" group whose volume is exposed as "musicVol".
AudioMixerPtr MakeMusicMixer();

}  // namespace pulsereel
