// The engine's node trees made from content templates: scenes and instantiated resources.
#include <algorithm>

#include "engine/engine.h"
#include "engine/node_walk.h"

namespace engine {

void Engine::LoadSceneNow(const std::string& name) {
    scenes.requested_ = name;
    SwitchScene();
}

void Engine::SwitchScene() {
    std::string name = *scenes.requested_;
    scenes.requested_.reset();
    const NodeTemplate& tmpl = resources.Template("scenes/" + name);
    if (scenes.sceneRoot_) DestroyNow(*scenes.sceneRoot_);
    scenes.sceneRoot_ = std::make_unique<Node>(*this, name);
    scenes.sceneName_ = name;
    // The scene file's root holds the scene's top-level nodes as its children.
    Node* root = Create(tmpl, *scenes.sceneRoot_, {}, {}, true);
    std::vector<std::unique_ptr<Node>> top;
    while (!root->children_.empty())
        top.push_back(root->DetachChild(root->children_.front().get()));
    for (auto& child : top) scenes.sceneRoot_->AddChild(std::move(child));
    std::vector<std::unique_ptr<Component>> rootComponents = std::move(root->components_);
    for (auto& c : rootComponents) {
        c->node_ = scenes.sceneRoot_.get();
        scenes.sceneRoot_->components_.push_back(std::move(c));
    }
    scenes.sceneRoot_->DetachChild(root);
}

Node* Engine::Instantiate(const std::string& resource, Node* parent, Vec3 position, Quat rotation) {
    return Create(resources.Template(resource), parent ? *parent : *scenes.sceneRoot_, position,
                  rotation, false);
}

std::unique_ptr<Node> Engine::Build(
    const NodeTemplate& tmpl, std::vector<std::pair<Component*, const ScopedSetter*>>& setters,
    std::vector<Node*>& roots, std::vector<std::pair<Component*, Node*>>& links) {
    auto node = std::make_unique<Node>(*this, tmpl.name);
    node->tag = tmpl.tag;
    node->layer = tmpl.layer;
    node->activeSelf_ = tmpl.active;
    node->localPosition = tmpl.position;
    node->localRotation = tmpl.rotation;
    node->localScale = tmpl.scale;
    if (tmpl.linkRoot) roots.push_back(node.get());
    for (auto& ct : tmpl.components) {
        Component* c = node->AddComponent(registry.Create(*ct.type));
        for (auto& setter : ct.setters) {
            size_t depth = std::min<size_t>(setter.scopeUp, roots.size() - 1);
            setters.push_back({c, &setter});
            links.push_back({c, roots[roots.size() - 1 - depth]});
        }
    }
    for (auto& childTemplate : tmpl.children) {
        auto child = Build(childTemplate, setters, roots, links);
        child->parent_ = node.get();
        node->children_.push_back(std::move(child));
    }
    if (tmpl.linkRoot) roots.pop_back();
    return node;
}

Node* Engine::Create(const NodeTemplate& tmpl, Node& parent, Vec3 position, Quat rotation,
                     bool keepTransform) {
    std::vector<std::pair<Component*, const ScopedSetter*>> setters;
    std::vector<std::pair<Component*, Node*>> links;
    std::vector<Node*> roots{&parent};
    std::unique_ptr<Node> built = Build(tmpl, setters, roots, links);
    if (!keepTransform) {
        built->localPosition = position;
        built->localRotation = rotation;
    }
    built->InitActiveInHierarchy(parent.ActiveInHierarchy());
    Node* node = parent.AddChild(std::move(built));
    for (size_t i = 0; i < setters.size(); ++i) {
        LinkContext context(*links[i].second);
        setters[i].second->apply(*setters[i].first, context);
    }
    std::vector<Component*> created;
    ForEachComponent(*node, [&](Component& c) { created.push_back(&c); });
    for (Component* c : created)
        if (auto* label = Node::As<Label>(c)) {
            label->source = label->text;
            label->text = texts.OfContent(label->source);
        }
    for (Component* c : created)
        if (!c->node().destroyed()) c->Awake();
    for (Component* c : created)
        if (c->node().ActiveInHierarchy()) QueueStart(*c);
    return node;
}

}  // namespace engine
