#pragma once
#include <string>
#include <vector>

namespace platform {

// Opens an address in the browser or the store app of the device.
class LinkOpener {
  public:
    virtual ~LinkOpener() = default;
    virtual void Open(const std::string& url) = 0;
};

// The system's opener: a spawned xdg-open with the address as its one argument on the
// desktop (never a shell), window.open in the browser. Only http(s) and market addresses go.
class SystemLinkOpener : public LinkOpener {
  public:
    void Open(const std::string& url) override;
};

// Headless runs: remembers the addresses instead of opening them.
class RecordingLinkOpener : public LinkOpener {
  public:
    void Open(const std::string& url) override { opened.push_back(url); }
    std::vector<std::string> opened;
};

// Whether `url` is an address the opener hands on: http, https or market, and no control
// characters.
bool IsOpenableLink(const std::string& url);

}  // namespace platform
