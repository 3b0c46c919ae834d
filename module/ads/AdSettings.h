#pragma once
// The ad settings the host does not send: the AdMob application id and the two
// test devices named in banner and interstitial requests. The ad unit ids are not
// settings; the host sends them at launch. Defaults suit the simulated network;
// a scene or the desktop program sets real values on the ad façade.

#include <array>
#include <string>

#include "engine/data/Reflection.h"

namespace pulsereel {

struct AdSettings {
    /// AdMob application id; default a placeholder in the id's format.
    std::string appId = "ca-app-pub-0000000000000000~0000000000";
    /// Devices served test ads; default two ids the simulated network accepts like any other.
    std::array<std::string, 2> testDevices{"pulsereel-test-device-1", "pulsereel-test-device-2"};

    static void Describe(FieldList<AdSettings>& f) {
        f.Field("appId", &AdSettings::appId);
        f.Field("testDevices", &AdSettings::testDevices);
    }
};

}  // namespace pulsereel
