// The engine's node trees made from content templates: scenes and instantiated resources.
#include <algorithm>

#include "engine/engine.h"

namespace engine {

void Engine::LoadSceneNow(const std::string& name) {
    scenes.requested_ = name;
    SwitchScene();
}

// requested_ must hold a name, as it is read without a check.
void Engine::SwitchScene() {
    std::string name = *scenes.requested_;
    // Cleared before the build, so a scene change asked for by an Awake below stays requested for
    // the next FinishWork.
    scenes.requested_.reset();
    // Fetched before the old scene goes, so if this throws the old scene still stands.
    const NodeTemplate& tmpl = resources.Template("scenes/" + name);
    if (scenes.sceneRoot_) DestroyNow(*scenes.sceneRoot_);
    scenes.sceneRoot_ = std::make_unique<Node>(*this, name);
    scenes.sceneName_ = name;
    // The scene file's root holds the scene's top-level nodes as its children.
    Node* root = Create(tmpl, *scenes.sceneRoot_, {}, {}, true);
    std::vector<std::unique_ptr<Node>> top;
    // Taking the front child each time keeps the order of the file.
    while (!root->children_.empty())
        top.push_back(root->DetachChild(root->children_.front().get()));
    for (auto& child : top) scenes.sceneRoot_->AddChild(std::move(child));
    std::vector<std::unique_ptr<Component>> rootComponents = std::move(root->components_);
    for (auto& c : rootComponents) {
        // Pointed at the scene root, since the node these components were built on is freed at the
        // end.
        c->node_ = scenes.sceneRoot_.get();
        scenes.sceneRoot_->components_.push_back(std::move(c));
    }
    scenes.sceneRoot_->DetachChild(root);
}

// The given position and rotation replace those of the template's root, while its scale stays. A
// null parent needs a loaded scene.
Node* Engine::Instantiate(const std::string& resource, Node* parent, Vec3 position, Quat rotation) {
    return Create(resources.Template(resource), parent ? *parent : *scenes.sceneRoot_, position,
                  rotation, false);
}

namespace {
struct Counts {
    size_t components = 0, setters = 0;
};

void Count(const NodeTemplate& tmpl, Counts& counts) {
    counts.components += tmpl.components.size();
    for (auto& ct : tmpl.components) counts.setters += ct.setters.size();
    for (auto& child : tmpl.children) Count(child, counts);
}
}  // namespace

// What building a node tree collects for the steps after it, sized from the template first so
// that nothing grows while a truck is made.
struct Engine::Building {
    struct Setter {
        Component* component;
        // Points into the template, which must outlive the building.
        const ScopedSetter* setter;
        Node* root;  // where the setter's references start
    };
    std::vector<Setter> setters;
    std::vector<Component*> created;  // in scene order, parents before children
    std::vector<Node*> roots;         // the template roots open above the node being built

    // Starting with the parent keeps roots from being empty, so the subtraction of 1 in Build
    // can't wrap.
    Building(const NodeTemplate& tmpl, Node& parent) : roots{&parent} {
        Counts counts;
        Count(tmpl, counts);
        setters.reserve(counts.setters);
        created.reserve(counts.components);
    }
};

std::unique_ptr<Node> Engine::Build(const NodeTemplate& tmpl, Building& building) {
    auto node = std::make_unique<Node>(*this, tmpl.name);
    node->tag = tmpl.tag;
    node->layer = tmpl.layer;
    node->activeSelf_ = tmpl.active;
    node->localPosition = tmpl.position;
    node->localRotation = tmpl.rotation;
    node->localScale = tmpl.scale;
    std::vector<Node*>& roots = building.roots;
    // Pushed before the components are made, so the node's own setters see it as their nearest
    // root.
    if (tmpl.linkRoot) roots.push_back(node.get());
    node->components_.reserve(tmpl.components.size());
    for (auto& ct : tmpl.components) {
        Component* c = node->AddComponent(registry.Create(*ct.type));
        building.created.push_back(c);
        for (auto& setter : ct.setters) {
            // With roots {parent, A, B}, scopeUp 0 gives B and 1 gives A; 5 is cut to 2 and gives
            // the parent.
            size_t depth = std::min<size_t>(setter.scopeUp, roots.size() - 1);
            building.setters.push_back({c, &setter, roots[roots.size() - 1 - depth]});
        }
    }
    node->children_.reserve(tmpl.children.size());
    for (auto& childTemplate : tmpl.children) {
        auto child = Build(childTemplate, building);
        child->parent_ = node.get();
        node->children_.push_back(std::move(child));
    }
    if (tmpl.linkRoot) roots.pop_back();
    return node;
}

// The order matters: the tree is attached, then references are linked, labels translated, Awake
// called and Starts queued. An Awake can therefore rely on every reference and label in its tree.
Node* Engine::Create(const NodeTemplate& tmpl, Node& parent, Vec3 position, Quat rotation,
                     bool keepTransform) {
    Building building(tmpl, parent);
    std::unique_ptr<Node> built = Build(tmpl, building);
    if (!keepTransform) {
        built->localPosition = position;
        built->localRotation = rotation;
    }
    built->InitActiveInHierarchy(parent.ActiveInHierarchy());
    Node* node = parent.AddChild(std::move(built));
    for (auto& [component, setter, root] : building.setters) {
        LinkContext context(*root);
        setter->apply(*component, context);
    }
    for (Component* c : building.created)
        if (auto* label = Node::As<Label>(c)) {
            // The content's own text is kept so that UseLanguage can translate from it again.
            label->source = label->text;
            label->text = texts.OfContent(label->source);
        }
    // An earlier Awake may have destroyed this node. Destroy only marks it until FinishWork, so
    // the pointer still holds.
    for (Component* c : building.created)
        if (!c->node().destroyed()) c->Awake();
    // Checked after every Awake, as one may have changed which nodes are active.
    for (Component* c : building.created)
        if (c->node().ActiveInHierarchy()) QueueStart(*c);
    return node;
}

}  // namespace engine
