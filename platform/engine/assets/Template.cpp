/*
 * Turns a JSON object template into a checked tree of nodes, and that tree into live objects in a
 * world. Parse first reads the whole document into nodes, then tries each component's fields on a
 * throwaway instance, so that bad data fails at load. Build makes the copy in three passes,
 * objects, then components, then field values, because a field may refer to anything in the tree.
 * References are followed by one path walk at both stages, over nodes when checking and over
 * transforms when copying. World::Instantiate wraps Build, then names, places and activates the
 * copy.
 */
#include "engine/assets/Template.h"

#include <nlohmann/json.hpp>

#include "engine/assets/JsonFieldReader.h"
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

using nlohmann::json;

// Walks a path from a node; "." and "" stay, "/" restarts at the root.
template <class Tree, class Step>
Tree* Walk(Tree* root, Tree* from, std::string_view path, Step child) {
  // For "/A/B" the walk restarts at the root and steps to "A", then "B"; "/" alone leaves nothing
  // to step through and gives the root. A missing child ends the loop with null, so `child` is
  // never called on null.
  Tree* at = from;
  if (path.starts_with('/')) {
    at = root;
    path.remove_prefix(1);
  }
  while (!path.empty() && at) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    if (part != ".") at = child(at, part);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return at;
}

// An empty parent adds no slash, so nested places read like "children[1]/components[0]".
std::string NodeWhere(const std::string& parent, const std::string& name) {
  return parent.empty() ? name : parent + "/" + name;
}

bool HasComponent(const Template::Node& node, const TypeInfo& wanted) {
  for (const auto& c : node.components)
    if (c.type->IsA(wanted)) return true;
  return false;
}

// At load: a reference must name a node that has what the field holds. The
// component created for checking is a stand-in, so the answer is a placeholder.
class NodeChecker final : public ObjectResolver {
 public:
  NodeChecker(const Template::Node& root, const Template::Node& at) : root_(root), at_(at) {}
  Object* Resolve(std::string_view path, ObjectRefSlot& slot, std::string& problem) override {
    // Children are tried in file order, so the first of several with the same name wins.
    const Template::Node* node = Walk(&root_, &at_, path, [](const Template::Node* n, std::string_view part) {
      for (const auto& c : n->children)
        if (c.name == part) return &c;
      // The cast gives both returns the same type, which the lambda's deduced return type needs.
      return static_cast<const Template::Node*>(nullptr);
    });
    if (!node) {
      problem = "no object at \"" + std::string(path) + "\" in this template";
      return nullptr;
    }
    // Any node will do for these two kinds: a built object is itself the one and has the other
    // without listing it as a component.
    if (slot.wanted != typeid(SceneObject) && slot.wanted != typeid(Transform)) {
      const TypeInfo* wanted = Types::Find(std::type_index(slot.wanted));
      if (!wanted || !HasComponent(*node, *wanted)) {
        problem = "the object at \"" + std::string(path) + "\" has no component of the field's kind";
        return nullptr;
      }
    }
    // The same placeholder answers every valid reference. It is a bare Object, not of the wanted
    // kind, so nothing may use it as such.
    return &placeholder_;
  }

 private:
  struct Placeholder : Object {};
  const Template::Node& root_;
  const Template::Node& at_;
  Placeholder placeholder_;
};

// At instantiation: references lead to the copy's own objects.
class CopyResolver final : public ObjectResolver {
 public:
  CopyResolver(SceneObject& root, SceneObject& at) : root_(root), at_(at) {}
  Object* Resolve(std::string_view path, ObjectRefSlot& slot, std::string& problem) override {
    // Walks the live transforms, so the whole tree of objects must exist before the first
    // reference is resolved.
    SceneObject* object = Walk(&root_, &at_, path, [](SceneObject* o, std::string_view part) -> SceneObject* {
      Transform* child = o->transform().Find(part);
      return child ? &child->sceneObject() : nullptr;
    });
    // The slot picks what its field holds from the object found, so that object's components must
    // already be attached.
    Object* target = object ? slot.pick(*object) : nullptr;
    if (!target) problem = "nothing suitable at \"" + std::string(path) + "\"";
    return target;
  }

 private:
  SceneObject& root_;
  SceneObject& at_;
};

// Fills one node and recurses for its children. The code after each check relies on Fail raising
// rather than returning.
void ParseNode(const json& in, Template::Node& node, const std::string& file, const std::string& where,
               bool isRoot) {
  auto fail = [&](const std::string& field, std::string_view problem) {
    JsonFieldReader::Fail(file, NodeWhere(where, field), problem);
  };
  if (!in.is_object()) fail("(object)", "expected an object");
  for (const auto& [key, value] : in.items()) {
    // In a child the same key runs on to "no such field".
    if (key == "type" && isRoot) continue;
    if (key == "name") {
      if (!value.is_string()) fail(key, "expected a text");
      node.name = value.get<std::string>();
    } else if (key == "tag") {
      if (!value.is_string()) fail(key, "expected a text");
      node.tag = value.get<std::string>();
    } else if (key == "layer") {
      if (value.is_string()) {
        node.layer = Layers::NameToLayer(value.get<std::string>());
        if (node.layer < 0) fail(key, "unknown layer \"" + value.get<std::string>() + "\"");
      } else if (value.is_number_integer() && value.get<int>() >= 0 && value.get<int>() < Layers::kCount) {
        // 5 is taken as it stands, while -1 and 2.5 fail.
        node.layer = value.get<int>();
      } else {
        fail(key, "expected a layer name or a number from 0 to 31");
      }
    } else if (key == "active" || key == "static") {
      if (!value.is_boolean()) fail(key, "expected true or false");
      (key == "active" ? node.active : node.isStatic) = value.get<bool>();
    } else if (key == "position" || key == "rotation" || key == "scale") {
      // The reader takes fields by name from an object, so the value is wrapped as a one-member
      // object such as {"position": ...}.
      json wrapper = {{key, value}};
      JsonFieldReader reader(wrapper, file, where);
      if (key == "position") reader.Field(key, node.position);
      else if (key == "rotation") reader.Field(key, node.rotation);
      else reader.Field(key, node.scale);
    } else if (key == "components") {
      if (!value.is_array()) fail(key, "expected a list of components");
      for (std::size_t i = 0; i < value.size(); ++i) {
        const json& c = value[i];
        std::string at = NodeWhere(where, "components[" + std::to_string(i) + "]");
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
          JsonFieldReader::Fail(file, at, "expected an object with a \"type\"");
        Template::ComponentNode component;
        std::string typeName = c["type"].get<std::string>();
        component.type = Types::Find(typeName);
        if (!component.type || !component.type->create)
          JsonFieldReader::Fail(file, at, "unknown component type \"" + typeName + "\"");
        // Works on a copy because the document is const. "type" and "enabled" are taken out here,
        // leaving the component's own Fields call only what belongs to it.
        json fields = c;
        fields.erase("type");
        if (auto enabled = fields.find("enabled"); enabled != fields.end()) {
          if (!enabled->is_boolean()) JsonFieldReader::Fail(file, at + ".enabled", "expected true or false");
          component.enabled = enabled->get<bool>();
          fields.erase(enabled);
        }
        component.fields = std::make_shared<const json>(std::move(fields));
        node.components.push_back(std::move(component));
      }
    } else if (key == "children") {
      if (!value.is_array()) fail(key, "expected a list of objects");
      for (std::size_t i = 0; i < value.size(); ++i) {
        Template::Node child;
        ParseNode(value[i], child, file, NodeWhere(where, "children[" + std::to_string(i) + "]"), false);
        node.children.push_back(std::move(child));
      }
    } else {
      fail(key, "no such field");
    }
  }
}

std::string ComponentWhere(const std::string& where, std::size_t index, const TypeInfo& type) {
  return NodeWhere(where, "components[" + std::to_string(index) + "]") + " (" + type.name + ")";
}

// Needs the finished tree, since a reference may lead to a node that comes later in the file.
void CheckFields(const Template::Node& root, const Template::Node& node, const std::string& file,
                 const std::string& where) {
  for (std::size_t i = 0; i < node.components.size(); ++i) {
    const auto& c = node.components[i];
    // What a base type requires binds the derived type too, so the chain of bases is followed. The
    // required component may stand before or after this one in the list.
    for (const TypeInfo* type = c.type; type; type = type->base)
      for (const TypeInfo* required : type->requiredComponents)
        if (!HasComponent(node, *required))
          JsonFieldReader::Fail(file, ComponentWhere(where, i, *c.type),
                                "a " + c.type->name + " needs a " + required->name + " on the same object");
    std::unique_ptr<Object> probe = c.type->create();
    auto* component = dynamic_cast<Component*>(probe.get());
    if (!component)
      JsonFieldReader::Fail(file, ComponentWhere(where, i, *c.type), "\"" + c.type->name + "\" is not a component");
    NodeChecker checker(root, node);
    JsonFieldReader reader(*c.fields, file, ComponentWhere(where, i, *c.type), &checker);
    component->Fields(reader);
    // Build reads the same fields again without calling Finish, so whatever Finish checks is
    // checked only here.
    reader.Finish();
  }
  for (std::size_t i = 0; i < node.children.size(); ++i)
    CheckFields(root, node.children[i], file, NodeWhere(where, "children[" + std::to_string(i) + "]"));
}

// Makes a single object without its children or components and records it with its node for the
// later passes. The recorded node pointers need the template to stay alive and unchanged during
// Build.
SceneObject& BuildNode(World& world, const Template::Node& node, Transform* parent,
                       std::vector<std::pair<SceneObject*, const Template::Node*>>& built) {
  SceneObject& object = world.CreateObject(node.name, parent);
  object.tag(node.tag);
  object.layer(node.layer);
  object.isStatic(node.isStatic);
  object.transform().localPosition(node.position);
  object.transform().localRotation(node.rotation);
  object.transform().localScale(node.scale);
  built.emplace_back(&object, &node);
  return object;
}

}  // namespace

// Never finds "type" or "enabled", which ParseNode has removed from the fields.
std::optional<std::string> Template::ComponentNode::Text(std::string_view field) const {
  auto found = fields->find(field);
  if (found == fields->end() || !found->is_string()) return std::nullopt;
  return found->get<std::string>();
}

std::unique_ptr<Template> Template::Parse(const json& document, const std::string& file, const std::string& where) {
  auto parsed = std::make_unique<Template>();
  parsed->file_ = file;
  ParseNode(document, parsed->root_, file, where, true);
  CheckFields(parsed->root_, parsed->root_, file, where);
  return parsed;
}

SceneObject& Template::Build(World& world, Transform* parent) const {
  std::vector<std::pair<SceneObject*, const Node*>> built;
  // The root stays inactive while the tree is put together, so no creation step
  // runs before every field is set.
  SceneObject& root = BuildNode(world, root_, parent, built);
  root.SetActive(false);
  // BuildNode appends to `built` during this loop, so it goes by index and copies each pair; an
  // iterator or reference could dangle when the vector grows. With children A and B under the root
  // and C under A, the order becomes root, A, B, C.
  for (std::size_t i = 0; i < built.size(); ++i) {
    auto [object, node] = built[i];
    for (const Node& child : node->children) {
      SceneObject& made = BuildNode(world, child, &object->transform(), built);
      made.SetActive(child.active);
    }
  }
  for (auto [object, node] : built)
    for (const ComponentNode& c : node->components) {
      std::unique_ptr<Object> created = c.type->create();
      auto* component = dynamic_cast<Component*>(created.get());
      // CheckFields has refused types that do not create a Component, so the cast holds and
      // ownership passes to the pointer given to AddComponent.
      created.release();
      object->AddComponent(std::unique_ptr<Component>(component)).enabled(c.enabled);
    }
  // Runs after all components are attached, since a field may refer to one further on in the tree.
  for (auto [object, node] : built)
    for (std::size_t i = 0; i < node->components.size(); ++i) {
      // Index i must mean the same component in both lists, so the pass above has to add them in
      // node order with nothing in between.
      Component& component = *object->components()[i];
      CopyResolver resolver(root, *object);
      JsonFieldReader reader(*node->components[i].fields, file_, "", &resolver);
      component.Fields(reader);
    }
  return root;
}

SceneObject& World::Instantiate(const Template& prototype, const Vector3& position, const Quaternion& rotation,
                                Transform* parent) {
  Scope scope(*this);
  SceneObject& copy = prototype.Build(*this, parent);
  // The asset's name comes before the root node's: "Door" gives "Door(Clone)".
  copy.name((prototype.name().empty() ? prototype.root().name : prototype.name()) + "(Clone)");
  // These replace the root's position and rotation from the template; its scale stays.
  copy.transform().position(position);
  copy.transform().rotation(rotation);
  // Activation comes last, so creation steps see the final name, place and fields. A template
  // whose root is inactive gives an inactive copy.
  copy.SetActive(prototype.root().active);
  return copy;
}

}  // namespace engine
