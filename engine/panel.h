#pragma once
#include <vector>

#include "engine/field_set.h"
#include "engine/ui.h"

namespace engine {

class Node;

// A panel or popup: while it is the top of the panel stack it covers the whole screen, takes
// every hit that misses its own widgets and holds world input off. It is drawn above the rest
// of the interface, in the order the panels were opened, over a dimmed backdrop.
class Panel : public Widget {
  public:
    Panel() {
        raycastTarget = true;
        stretch = true;
    }
    Panel* AsPanel() override { return this; }
    bool dim = true;                  // darkens what lies behind the panel
    bool modal = true;                // false: drawn above the rest, but takes no hits (a toast)
    std::vector<MethodCall> onShown;  // called each time the panel opens
    std::vector<MethodCall> onBack;   // the back key: how this panel closes, if it may
    double openedAt = 0;              // game time of the last opening, for its motion
    void OnDestroy() override;
    static void Describe(FieldSet<Panel>& f);
};

// The open panels, oldest first. A panel is open while its node is active in the hierarchy,
// so showing or hiding a panel's node opens or closes it; Open and Close say so explicitly.
class PanelStack {
  public:
    void Open(Node& panelNode);
    void Close(Node& panelNode);
    // The modal panel on top, which takes the hits and the back key, or null.
    Panel* Top() const;
    bool AnyOpen() const { return Top() != nullptr; }
    bool IsOpen(const Panel& panel) const;
    const std::vector<Panel*>& Panels() const { return open_; }
    // The back key closes the top panel the way its own close button would.
    void Back();
    // A panel's node became shown or hidden.
    void Track(Panel& panel, bool shown);

  private:
    std::vector<Panel*> open_;
};

}  // namespace engine
