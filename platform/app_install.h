#pragma once

namespace platform {

// Installing the game as an app of the device, where the platform offers it (a browser that
// has fired its install prompt). The offer comes and goes: it is asked for each time it shows.
class AppInstall {
  public:
    virtual ~AppInstall() = default;
    virtual bool Offered() const = 0;
    // Shows the platform's own install dialog; the offer is used up by it.
    virtual void Install() = 0;
};

}  // namespace platform
