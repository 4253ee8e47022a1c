/*
 * Keeps the list of open panels in step with node activity: a node whose activity changes reports
 * its panels to Track, which adds or removes them.
 */
#include "engine/panel.h"

#include <algorithm>

#include "engine/engine.h"

namespace engine {

// The stack holds plain pointers, so a panel must leave it before its memory goes.
void Panel::OnDestroy() {
    engine().panels.Track(*this, false);
}

void Panel::Describe(FieldSet<Panel>& f) {
    DescribeWidget(f);
    f.Optional("dim", &Panel::dim);
    f.Optional("modal", &Panel::modal);
    f.Optional("onShown", &Panel::onShown);
    f.Optional("onBack", &Panel::onBack);
    f.State("openedAt", &Panel::openedAt);
}

void PanelStack::Open(Node& panelNode) {
    if (auto* panel = panelNode.GetComponent<Panel>()) Track(*panel, false);
    panelNode.SetActive(true);
}

void PanelStack::Close(Node& panelNode) {
    panelNode.SetActive(false);
}

Panel* PanelStack::Top() const {
    for (auto it = open_.rbegin(); it != open_.rend(); ++it)
        if ((*it)->modal) return *it;
    return nullptr;
}

bool PanelStack::IsOpen(const Panel& panel) const {
    return std::find(open_.begin(), open_.end(), &panel) != open_.end();
}

void PanelStack::Back() {
    if (Panel* top = Top()) InvokeAll(top->onBack);
}

// Erasing first means a panel is listed at most once. One that was already open moves to the top
// but keeps its openedAt and does not run onShown again.
void PanelStack::Track(Panel& panel, bool shown) {
    bool wasOpen = IsOpen(panel);
    std::erase(open_, &panel);
    if (!shown) return;
    open_.push_back(&panel);
    if (wasOpen) return;
    panel.openedAt = panel.engine().time;
    InvokeAll(panel.onShown);
}

}  // namespace engine
